/*
 * Tests how MAME.CFG is parsed, edited, saved and turned into per-game options. Raw bytes go
 * through MameCfg::parse to lookups and edits on the parsed text; readMameCfg and changeMameCfg do
 * the same on a file in a temporary DOS folder; gameOptions and setGameOption translate a game's
 * section to and from the rows of optionTable. Edits are checked mainly as whole byte strings, so
 * a stray change in spacing, letter case or line ends fails a test. A value that cannot be set
 * must raise Failure and leave the bytes as they were. A game's options are indexed by position in
 * optionTable, which is why the tests reach them through indexOf.
 */
#include "platform/failure.h"
#include "settings/mamecfg.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

// Returns a reference into the table itself, not to a copy, because indexOf subtracts addresses to
// get a position.
const OptionRow &row(const char *keyword)
{
    for (const OptionRow &r : optionTable()) {
        if (r.keyword == QLatin1StringView(keyword))
            return r;
    }
    // ADD_FAILURE records the error but does not leave the function, so a row still has to be
    // returned. The first one keeps the reference valid; the test is already marked as failed by
    // then.
    ADD_FAILURE() << "no option " << keyword;
    return optionTable().front();
}

// Gives the option's position as the distance of its row from the table's first element. This
// holds only while optionTable() returns the same contiguous storage on both calls. An unknown
// keyword yields 0, along with the failure recorded by row().
std::size_t indexOf(const char *keyword)
{
    return std::size_t(&row(keyword) - optionTable().data());
}

} // namespace

TEST(MameCfgRead, LooksUpKeysAsTheEmulatorsReaderDoes)
{
    // One file with every odd thing the reader meets: sections and keys in any letter case, a
    // second section of the same name, duplicates, comments, keys without values, "#" in a value,
    // CR LF beside LF and CR alone.
    const QByteArray file = "# MAME.CFG\r\n"
                            "[config]\r\n"
                            "vsync = no\r\n"
                            "resolution = auto\r\n"
                            "\r\n"
                            "[PacMan]\r\n"
                            "  VSync=yes  \r\n"
                            "resolution\r\n"    // a key without a value, first: it hides the later one
                            "# beam = 2\r\n"    // a comment
                            "cheatfile = a#b\n" // "#" inside a value is part of it
                            "resolution = 640x480\r"
                            "[galaga]\r\n"
                            "vsync = no\r\n"
                            "[PACMAN]\r\n" // the same section again adds to the first
                            "vsync = no\r\n"
                            "flipx = yes";
    // The lone CR after "640x480" has to end its line, or the [galaga] header would be swallowed
    // by the value and both the galaga lookup and the section list below would fail. The last line
    // has no line end at all and must still be read.
    const MameCfg cfg = MameCfg::parse(file);
    struct Case {
        const char *section;
        const char *key;
        std::optional<QString> value;
    };
    // An empty optional means the key counts as not given. For "resolution" in [PacMan] the bare
    // key comes first and hides the later 640x480, so the lookup gives nothing rather than falling
    // through to the second line.
    const Case cases[] = {
        {"config", "vsync", u"no"_s},
        {"pacman", "vsync", u"yes"_s}, // the first line wins, whatever the letter case
        {"PACMAN", "VSYNC", u"yes"_s}, // names are compared without regard to case
        {"pacman", "resolution", {}},  // an empty value first: not given
        {"pacman", "beam", {}},        // only in a comment
        {"pacman", "cheatfile", u"a#b"_s},
        {"pacman", "flipx", u"yes"_s}, // from the second [PACMAN]
        {"galaga", "vsync", u"no"_s},
        {"galaga", "flipx", {}},
        {"dkong", "vsync", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cfg.value(c.section, c.key), c.value) << c.section << ' ' << c.key;
    EXPECT_TRUE(cfg.hasSection("Galaga"));
    EXPECT_FALSE(cfg.hasSection("dkong"));
    // Names come in file order, each in the spelling of its first header. [PACMAN] adds no entry,
    // since it continues [PacMan].
    EXPECT_EQ(cfg.sectionNames(), (QList<QByteArray>{"config", "PacMan", "galaga"}));
}

TEST(MameCfgRead, ARoundTripKeepsEveryByte)
{
    // Parsing must not normalise anything, because an edit writes the whole file back and would
    // otherwise alter lines the user never touched. The cases cover mixed and missing line ends,
    // trailing blanks and bytes above 0x7F.
    const QByteArray files[] = {
        "",
        "\r\n",
        "[config]\r\nvsync = no",            // no line end at the end
        "a=1\n\rb=2\r\r\nc\n\n",             // LF CR is one end, CR CR LF two
        "  # only a comment \t\r\n",         // spaces kept
        "[pacman]\r\nvsync=yes\x82\xE9\r\n", // code page 437 bytes kept as they are
    };
    for (const QByteArray &bytes : files)
        EXPECT_EQ(MameCfg::parse(bytes).bytes(), bytes) << bytes.toStdString();
}

TEST(MameCfgRead, TheFileTheRealEmulatorWritesIsReadAndEditedAsItReadsIt)
{
    // 0.37b16 writes a line before any section ("emulate_three = no"): no game's and not
    // [config]'s, and kept as it is through an edit.
    QFile real(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/dos-0.37b16/output/MAME.CFG.as-created"));
    // The fixture lies outside the project folder, so a checkout without it skips this test
    // instead of failing it.
    if (!real.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the real emulator's answers are not beside the project: " << real.fileName().toStdString();
    const QByteArray bytes = real.readAll();
    // A fatal check: the later expectations depend on this file starting with a key before its
    // first section header.
    ASSERT_TRUE(bytes.startsWith("emulate_three = no\r\n[directory]\r\n"));
    MameCfg cfg = MameCfg::parse(bytes);
    EXPECT_EQ(cfg.bytes(), bytes);
    EXPECT_EQ(cfg.value("config", "vsync"), u"no"_s);
    EXPECT_EQ(cfg.value("directory", "cfg"), u"CFG"_s);
    // The value is an optional, so this checks that the key is absent from [config], not that it
    // is set to "no".
    EXPECT_FALSE(cfg.value("config", "emulate_three")) << "the line before the sections is no [config] line";
    EXPECT_EQ(ownOptionCounts(cfg), (QHash<QString, int>{})) << "no game has options of its own yet";
    const OptionRow &vsync = optionTable()[indexOf("vsync")];
    // The pair is the checked state and the field's text. A check box has no text, so only the
    // state is given, and it is written as "vsync = yes".
    ASSERT_TRUE(setGameOption(cfg, u"robby"_s, vsync, {true, {}}));
    const QByteArray edited = cfg.bytes();
    EXPECT_TRUE(edited.startsWith(bytes)) << "every byte of the file kept, the game's section added at its end";
    EXPECT_TRUE(edited.endsWith("[robby]\r\nvsync = yes\r\n"));
    EXPECT_EQ(ownOptionCounts(cfg), (QHash<QString, int>{{u"robby"_s, 1}}));
}

TEST(MameCfgEdit, AnEditTouchesOnlyItsLine)
{
    // Each case applies one edit to a freshly parsed text and compares the entire result. The
    // edit's return value says whether anything changed, which must be false when the bytes stay
    // equal.
    struct Case {
        const char *name;
        QByteArray before;
        std::function<bool(MameCfg &)> edit;
        QByteArray after;
        bool changed = true;
    };
    // Stands in front of most cases to show that a comment, a key Kivrel does not know and a blank
    // line come through edits elsewhere in the file untouched.
    const QByteArray config = "# keep me\r\n[config]\r\nvsync = no\r\nunknownkey = 7\r\n\r\n";
    // Added lines end in CR LF even where the file uses LF alone, and existing line ends are left
    // as they are. When a key is added to a section that ends the file without a line end, the CR
    // LF goes between the old last line and the new one: "vsync = no" becomes "vsync = no\r\nflipx
    // = yes", still without a final end. A whole new section, by contrast, does end with CR LF and
    // has a blank line before it unless the file was empty.
    const Case cases[] = {
        {"a value changes in place, its spacing and letter case kept", config + "[PacMan]\r\nVSYNC=no   \r\n",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); }, config + "[PacMan]\r\nVSYNC=yes   \r\n"},
        {"the same value changes nothing", config + "[pacman]\r\nvsync = yes\r\n",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); }, config + "[pacman]\r\nvsync = yes\r\n", false},
        {"a key without a value gets one", config + "[pacman]\r\nvsync\r\n",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); }, config + "[pacman]\r\nvsync = yes\r\n"},
        {"only the first of two lines changes: the one that wins",
         config + "[pacman]\r\nvsync = no\r\n[pacman]\r\nvsync = no\r\n",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); },
         config + "[pacman]\r\nvsync = yes\r\n[pacman]\r\nvsync = no\r\n"},
        {"a new key goes after the section's last entry, before its blank line and comment",
         config + "[pacman]\n# mine\nvsync = no\n\n# next\n[galaga]\n",
         [](MameCfg &c) { return c.set("pacman", "samplerate", u"22050"_s); },
         config + "[pacman]\n# mine\nvsync = no\nsamplerate = 22050\r\n\n# next\n[galaga]\n"},
        {"into a section that ends the file without a line end", config + "[pacman]\r\nvsync = no",
         [](MameCfg &c) { return c.set("pacman", "flipx", u"yes"_s); },
         config + "[pacman]\r\nvsync = no\r\nflipx = yes"},
        {"a missing section is added at the end, CR LF", "[config]\nvsync = no",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); },
         "[config]\nvsync = no\r\n\r\n[pacman]\r\nvsync = yes\r\n"},
        {"into an empty file", "", [](MameCfg &c) { return c.set("pacman", "vsync", u"yes"_s); },
         "[pacman]\r\nvsync = yes\r\n"},
        {"removing drops every line of the key in every section of the name",
         config + "[pacman]\r\nvsync = no\r\nflipx = yes\r\n[galaga]\r\nvsync = no\r\n[PACMAN]\r\nVsync=yes\r\n",
         [](MameCfg &c) { return c.remove("pacman", "vsync"); },
         config + "[pacman]\r\nflipx = yes\r\n[galaga]\r\nvsync = no\r\n[PACMAN]\r\n"},
        {"removing a key that is not there changes nothing", config,
         [](MameCfg &c) { return c.remove("pacman", "vsync"); }, config, false},
        {"an empty value removes", config + "[pacman]\r\nvsync = no\r\n",
         [](MameCfg &c) { return c.set("pacman", "vsync", u"  "_s); }, config + "[pacman]\r\n"},
        {"removing the file's last line keeps its missing line end", "[pacman]\r\nflipx = yes\r\nvsync = no",
         [](MameCfg &c) { return c.remove("pacman", "vsync"); }, "[pacman]\r\nflipx = yes"},
    };
    for (const Case &c : cases) {
        MameCfg cfg = MameCfg::parse(c.before);
        EXPECT_EQ(c.edit(cfg), c.changed) << c.name;
        EXPECT_EQ(cfg.bytes(), c.after) << c.name;
    }
}

// The first value would smuggle a second "vsync = yes" line into the section through its line
// break; the second has no byte in code page 437. The check must come before the edit, so the
// section is still empty after both.
TEST(MameCfgEdit, AValueDosCannotHoldIsRefused)
{
    MameCfg cfg = MameCfg::parse("[pacman]\r\n");
    EXPECT_THROW(cfg.set("pacman", "cheatfile", u"a\r\nvsync = yes"_s), Failure);
    EXPECT_THROW(cfg.set("pacman", "cheatfile", u"€"_s), Failure);
    EXPECT_EQ(cfg.bytes(), "[pacman]\r\n");
}

TEST(MameCfgFileTest, MissingFileReadsEmptyAndIsMadeOnTheFirstChange)
{
    TempDosDir dir;
    const QString path = dir.dos(u"MAME.CFG"_s);
    const MameCfgFile read = readMameCfg(path);
    EXPECT_FALSE(read.exists);
    EXPECT_EQ(read.cfg.bytes(), QByteArray());
    // The function gets an empty MameCfg when there is no file, so callers need no separate path
    // for creating one.
    const MameCfgFile written = changeMameCfg(path, [](MameCfg &cfg) { return cfg.set("pacman", "vsync", u"yes"_s); });
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(dir.read(u"MAME.CFG"_s), "[pacman]\r\nvsync = yes\r\n");
}

TEST(MameCfgFileTest, TheFoundFileIsEditedInWhicheverLetterCaseItHas)
{
    TempDosDir dir;
    dir.write(u"mame.cfg"_s, "[config]\nvsync = no\n");
    changeMameCfg(dir.dos(u"MAME.CFG"_s), [](MameCfg &cfg) { return cfg.set("pacman", "vsync", u"yes"_s); });
    // Needs a host file system that tells letter cases apart: writing to the name as asked would
    // leave two files there that are one name to DOS.
    EXPECT_FALSE(dir.exists(u"MAME.CFG"_s));
    EXPECT_EQ(dir.read(u"mame.cfg"_s), QByteArray("[config]\nvsync = no\n\r\n[pacman]\r\nvsync = yes\r\n"));
}

TEST(MameCfgFileTest, FilesKivrelMustNotEditAreRefusedAndLeftAsTheyAre)
{
    const auto set = [](MameCfg &cfg) { return cfg.set("pacman", "vsync", u"yes"_s); };
    const QByteArray text = "[config]\r\nvsync = no\r\n";

    {
        SCOPED_TRACE("a read-only file");
        TempDosDir dir;
        dir.write(u"MAME.CFG"_s, text);
        // Takes away the write permission only, so reading still has to work and just the change
        // may be refused.
        QFile::setPermissions(dir.host(u"MAME.CFG"_s), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        EXPECT_EQ(readMameCfg(dir.dos(u"MAME.CFG"_s)).cfg.value("config", "vsync"), u"no"_s);
        // EXPECT_THROW would check only the exception's type. The try block lets the test look at
        // the message as well, and ADD_FAILURE is reached only if no exception came.
        try {
            changeMameCfg(dir.dos(u"MAME.CFG"_s), set);
            ADD_FAILURE() << "a read-only file was written";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(u"read-only"_s)) << failure.text().toStdString();
        }
        EXPECT_EQ(dir.read(u"MAME.CFG"_s), text);
    }
    {
        SCOPED_TRACE("a symbolic link");
        TempDosDir dir;
        dir.write(u"real.cfg"_s, text);
        ASSERT_TRUE(QFile::link(dir.host(u"real.cfg"_s), dir.host(u"MAME.CFG"_s)));
        // The emulator reads what it leads to, and so does Kivrel.
        EXPECT_EQ(readMameCfg(dir.dos(u"MAME.CFG"_s)).cfg.value("config", "vsync"), u"no"_s);
        try {
            changeMameCfg(dir.dos(u"MAME.CFG"_s), set);
            ADD_FAILURE() << "a link was written through or replaced";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(u"symbolic link"_s)) << failure.text().toStdString();
        }
        // Replacing a file by renaming a new one over it would turn the link into a plain file,
        // and writing through it would alter real.cfg. This line and the next rule out both.
        EXPECT_TRUE(QFileInfo(dir.host(u"MAME.CFG"_s)).isSymLink());
        EXPECT_EQ(dir.read(u"real.cfg"_s), text);
    }
    struct Damaged {
        const char *name;
        std::function<void(const TempDosDir &)> make;
        QString reason;
    };
    // Each of these must be refused on reading already, with a message that names the reason, and
    // a change must fail in the same way without touching what is there.
    const Damaged damaged[] = {
        {"a huge file",
         [](const TempDosDir &dir) {
             // The header line adds 10 bytes to kMaxMameCfgBytes, so the file is just over the
             // limit.
             dir.write(u"MAME.CFG"_s, "[config]\r\n" + QByteArray(int(kMaxMameCfgBytes), '#'));
         },
         u"MiB"_s},
        {"not text", [](const TempDosDir &dir) { dir.write(u"MAME.CFG"_s, QByteArray("[pacman]\r\n\0\x01", 12)); },
         u"NUL"_s},
        {"a folder", [](const TempDosDir &dir) { dir.mkdir(u"MAME.CFG"_s); }, u"folder"_s},
    };
    for (const Damaged &d : damaged) {
        SCOPED_TRACE(d.name);
        TempDosDir dir;
        d.make(dir);
        const QFileInfo before(dir.host(u"MAME.CFG"_s));
        // A folder has no bytes to compare. For it the test checks only that it is still a folder
        // afterwards.
        const QByteArray bytes = before.isFile() ? dir.read(u"MAME.CFG"_s) : QByteArray();
        try {
            readMameCfg(dir.dos(u"MAME.CFG"_s));
            ADD_FAILURE() << "read";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(d.reason)) << failure.text().toStdString();
        }
        EXPECT_THROW(changeMameCfg(dir.dos(u"MAME.CFG"_s), set), Failure);
        const QFileInfo after(dir.host(u"MAME.CFG"_s));
        EXPECT_EQ(after.isDir(), before.isDir());
        if (before.isFile()) {
            EXPECT_EQ(dir.read(u"MAME.CFG"_s), bytes);
        }
    }
}

TEST(MameCfgFileTest, AFileChangedBehindKivrelsBackIsReadAgainNotOverwritten)
{
    TempDosDir dir;
    dir.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\n");
    const MameCfgFile seen = readMameCfg(dir.dos(u"MAME.CFG"_s));
    // Someone else (the emulator, filling in its defaults) writes after Kivrel read the file…
    dir.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\nscanlines = yes\r\n");
    // …and again while Kivrel works on its change.
    int calls = 0;
    // The function given to changeMameCfg can run more than once, each time on a freshly read
    // MameCfg, so it must be repeatable. Here the first run itself rewrites the file after it was
    // read; that result is dropped, and the second run sees the new [galaga] section. Two calls
    // are therefore expected, and the final text holds both programs' changes.
    changeMameCfg(dir.dos(u"MAME.CFG"_s), [&](MameCfg &cfg) {
        if (++calls == 1)
            dir.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\nscanlines = yes\r\n[galaga]\r\nflipx = yes\r\n");
        return cfg.set("pacman", "vsync", u"yes"_s);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(
        dir.read(u"MAME.CFG"_s),
        "[config]\r\nvsync = no\r\nscanlines = yes\r\n[galaga]\r\nflipx = yes\r\n\r\n[pacman]\r\nvsync = yes\r\n");
    EXPECT_FALSE(seen.cfg.hasSection("galaga")); // what was read before stays what it was

    // Another program puts a whole new file in its place while Kivrel works: that file is the one
    // changed.
    calls = 0;
    changeMameCfg(dir.dos(u"MAME.CFG"_s), [&](MameCfg &cfg) {
        if (++calls == 1) {
            dir.write(u"NEW.CFG"_s, "[config]\r\nvsync = yes\r\n");
            // The rename puts a different file under the same name rather than new bytes into the
            // old one. "vsync = yes" in the final text shows that the new file was the base of the
            // change.
            EXPECT_EQ(std::rename(QFile::encodeName(dir.host(u"NEW.CFG"_s)).constData(),
                                  QFile::encodeName(dir.host(u"MAME.CFG"_s)).constData()),
                      0);
        }
        return cfg.set("pacman", "flipx", u"yes"_s);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dir.read(u"MAME.CFG"_s), "[config]\r\nvsync = yes\r\n\r\n[pacman]\r\nflipx = yes\r\n");
}

TEST(MameCfgFileTest, AProgramAppendingWhileKivrelReplacesTheFileLosesNoLine)
{
    // Another program appends a line each time Kivrel begins the file that is to replace MAME.CFG
    // (its new file appears beside it), as a program writing a log into it while the player clicks
    // would: each line lands in the file Kivrel read and is about to replace, or in the new one.
    TempDosDir dir;
    dir.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\n");
    const QByteArray cfgPath = QFile::encodeName(dir.host(u"MAME.CFG"_s));
    // Non-blocking, so that a read with nothing waiting returns at once instead of holding the
    // thread past the end of the test.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Set up before the thread and the first change, so that the creation of the first replacement
    // file is not missed.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.host()).constData(), IN_CREATE), 0);
    std::atomic<bool> done{false};
    std::atomic<int> appended{0};
    constexpr int kClicks = 20;
    std::thread appender([&] {
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        alignas(struct inotify_event) char events[4096];
        while (!done) {
            pollfd ready{watch, POLLIN, 0};
            // Waits at most 20 ms at a time, so the thread soon notices "done" even when no event
            // arrives.
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t got = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
                // Events vary in length: a fixed header followed by "len" bytes of name. Stepping
                // on before the name is tested lets "continue" skip an event without looping on it
                // forever.
                at += ssize_t(sizeof(struct inotify_event) + event->len);
                // The nine characters include the dot after CFG, so only files named MAME.CFG plus
                // a suffix count, and not MAME.CFG itself.
                if (event->len == 0 || std::strncmp(event->name, "MAME.CFG.", 9) != 0)
                    continue;
                // The number goes up only after a complete write. The lines that landed are thus
                // numbered from 0 without gaps, which the check at the end relies on. Starting
                // with "#" makes each one a comment that changes no option.
                const QByteArray line = "# appended " + QByteArray::number(appended.load()) + "\r\n";
                // Without O_CREAT the open fails if the name is missing for a moment, instead of
                // making a stray new file. O_APPEND puts each write at the file's current end.
                const int fd = ::open(cfgPath.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
                if (fd >= 0 && ::write(fd, line.constData(), size_t(line.size())) == line.size())
                    ++appended;
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    {
        // The order matters: the flag lets the loop finish, join waits for it, and only then may
        // the descriptor it polls be closed. The guard does this on every way out of the block,
        // since destroying a thread that is still joinable ends the program.
        const auto stop = qScopeGuard([&] {
            done = true;
            appender.join();
            ::close(watch);
        });
        for (int i = 0; i < kClicks; ++i) {
            EXPECT_NO_THROW(changeMameCfg(dir.dos(u"MAME.CFG"_s), [i](MameCfg &cfg) {
                // A different value each time, 11025 up to 11044, so that every click is a real
                // change and not a set() that finds the same value there.
                return cfg.set("pacman", "samplerate", QString::number(11025 + i));
            }));
        }
    }

    const QByteArray text = dir.read(u"MAME.CFG"_s);
    // With nothing appended the loop below would check nothing and pass.
    ASSERT_GT(appended.load(), 0) << "the other program never wrote";
    for (int n = 0; n < appended.load(); ++n)
        EXPECT_TRUE(text.contains(QByteArray("# appended " + QByteArray::number(n) + "\r\n")))
            << "line " << n << " lost";
    EXPECT_EQ(MameCfg::parse(text).value("pacman", "samplerate"), QString::number(11025 + kClicks - 1));
    EXPECT_TRUE(text.startsWith("[config]\r\nvsync = no\r\n"));
}

TEST(GameOptionsTest, AGamesSectionReadsIntoTheOptionsOwnValues)
{
    const MameCfg cfg = MameCfg::parse("[config]\r\nvsync = yes\r\n"
                                       "[PacMan]\r\n"
                                       "vsync = no\r\n"         // a check box set off for the game
                                       "scanlines = no\r\n"     // a \"no…\" option: -noscanlines on
                                       "samplerate = 22050\r\n" // the key differs from the keyword
                                       "joystick = none\r\n"    // the emulator's default: not checked
                                       "soundcard = 1\r\n"
                                       "frameskip = 2\r\n" // a key no option has, kept aside
                                       "ntsc = yes\r\n");  // an option MAME.CFG cannot hold
    const GameOptions own = gameOptions(cfg, u"pacman"_s);
    // The five are vsync, noscanlines, sr, joy and soundcard. "frameskip" and "ntsc" match no
    // option that has a key in MAME.CFG, so they do not count.
    EXPECT_EQ(ownOptionCount(own), 5);
    ASSERT_TRUE(own[indexOf("vsync")]);
    EXPECT_FALSE(own[indexOf("vsync")]->checked);
    ASSERT_TRUE(own[indexOf("noscanlines")]);
    EXPECT_TRUE(own[indexOf("noscanlines")]->checked);
    ASSERT_TRUE(own[indexOf("sr")]);
    EXPECT_TRUE(own[indexOf("sr")]->checked);
    EXPECT_EQ(own[indexOf("sr")]->field, u"22050"_s);
    // An entry that is present but not checked differs from a missing one: the game has its own
    // setting here, and that setting is "off".
    ASSERT_TRUE(own[indexOf("joy")]);
    EXPECT_FALSE(own[indexOf("joy")]->checked);
    ASSERT_TRUE(own[indexOf("soundcard")]);
    EXPECT_EQ(own[indexOf("soundcard")]->field, u"1-Sound Blaster"_s);
    EXPECT_FALSE(own[indexOf("ntsc")]);
    EXPECT_EQ(ownOptionCount(gameOptions(cfg, u"galaga"_s)), 0);
    // [config] holds for every game: it is no game's own section.
    EXPECT_EQ(ownOptionCounts(cfg), (QHash<QString, int>{{u"pacman"_s, 5}}));
}

TEST(GameOptionsTest, ASetWhoseNameCannotBeItsOwnSectionHasNoOwnOptions)
{
    // An empty "why" marks a set that may have its own section; otherwise it is the piece of text
    // the refusal must contain.
    struct Case {
        QString set;
        const char *why; // a word of the reason; empty: the set has a section of its own
    };
    const Case cases[] = {
        {u"pacman"_s, ""},
        {u"99lstwar"_s, ""},
        {u"z\u2591"_s, ""}, // a letter of code page 437 (0xB0)
        {u"config"_s, "every game"},
        {u"CONFIG"_s, "every game"},
        {u"directory"_s, "emulator's own"},
        {u"tweaked"_s, "emulator's own"},
        {u"pac=man"_s, "\"=\""},
        {u"pac#man"_s, "\"#\""},
        {u"[pac"_s, "\"[\""},
        {u"pac]"_s, "\"]\""},
        {u"pac man"_s, "a space"},
        {u"pac\tman"_s, "a control character"},
        {u"pac\u20acman"_s, "code page 437"},
    };
    // The file does hold a [pac=man] section and a filled [config], so the refused names "pac=man"
    // and "config" would find options here if gameOptions looked them up without checking the name
    // first.
    const MameCfg untouched =
        MameCfg::parse("[config]\r\nvsync = yes\r\nsamplerate = 22050\r\n[pac=man]\r\nvsync = no\r\n");
    const OptionRow &vsync = optionTable()[std::size_t(indexOf("vsync"))];
    for (const Case &c : cases) {
        const QString refusal = ownSectionRefusal(c.set);
        if (*c.why == 0) {
            EXPECT_TRUE(refusal.isEmpty()) << c.set.toStdString() << ": " << refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.why))) << c.set.toStdString() << ": " << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(c.set)) << "names the set: " << refusal.toStdString();
        // Nothing is read as its own, nothing is written, and a reset drops nothing of another's.
        MameCfg cfg = untouched;
        EXPECT_EQ(ownOptionCount(gameOptions(cfg, c.set)), 0) << c.set.toStdString();
        // Writing a refused set throws, while removing from it just reports that nothing changed.
        // Both must leave the bytes as they were.
        EXPECT_THROW(setGameOption(cfg, c.set, vsync, {false, {}}), Failure) << c.set.toStdString();
        EXPECT_FALSE(removeGameOption(cfg, c.set, vsync)) << c.set.toStdString();
        EXPECT_EQ(cfg.bytes(), untouched.bytes()) << c.set.toStdString();
    }
}

// The two names differ only in their last character, stored as the single bytes 0xB0 and 0xB1. The
// options get opposite values, so that mixing up the sections would show in the reads below.
TEST(GameOptionsTest, SetsOutsideAsciiHaveSectionsOfTheirOwnInCodePage437)
{
    MameCfg cfg = MameCfg::parse("[config]\r\nvsync = yes\r\n");
    const OptionRow &vsync = optionTable()[std::size_t(indexOf("vsync"))];
    ASSERT_TRUE(setGameOption(cfg, u"z\u2591"_s, vsync, {false, {}}));
    ASSERT_TRUE(setGameOption(cfg, u"z\u2592"_s, vsync, {true, {}}));
    EXPECT_EQ(cfg.bytes(),
              QByteArray("[config]\r\nvsync = yes\r\n\r\n[z\xb0]\r\nvsync = no\r\n\r\n[z\xb1]\r\nvsync = yes\r\n"));
    EXPECT_FALSE(gameOptions(cfg, u"z\u2591"_s)[std::size_t(indexOf("vsync"))]->checked);
    EXPECT_TRUE(gameOptions(cfg, u"z\u2592"_s)[std::size_t(indexOf("vsync"))]->checked);
    EXPECT_EQ(ownOptionCounts(cfg), (QHash<QString, int>{{u"z\u2591"_s, 1}, {u"z\u2592"_s, 1}}));
}

TEST(GameOptionsTest, EveryOptionWrittenReadsBackAsItWas)
{
    // Each option in each state the controls can hold, through MAME.CFG and back.
    const auto &table = optionTable();
    for (const OptionRow &r : table) {
        // An option with an empty cfgKey cannot be stored, so it is left out of the round trip;
        // the check makes sure that no option but ntsc drops out this way.
        if (r.cfgKey.isEmpty()) {
            EXPECT_EQ(r.keyword, u"ntsc"_s) << "only -ntsc has no key in MAME.CFG";
            continue;
        }
        // Picks one value the option's control can hold: no text for a plain check box, a free
        // text, or the last entry of a list. The last entry also tests the far end of each list.
        QStringList values;
        if (r.kind == ValueKind::None)
            values = {QString()};
        else if (r.kind == ValueKind::Text)
            values = {u"2"_s};
        else if (r.isNumericList())
            values = {QString::number(r.lastNumber)};
        else
            values = {r.items.last()};
        for (const bool checked : {true, false}) {
            const OptionValue value{checked, checked ? values.front() : QString()};
            MameCfg cfg = MameCfg::parse("[config]\r\n");
            EXPECT_TRUE(setGameOption(cfg, u"pacman"_s, r, value)) << r.keyword.toStdString();
            // The loop variable is a reference into the table, so its distance from the first row
            // is the option's position in the result.
            const std::optional<OptionValue> back = gameOptions(cfg, u"pacman"_s)[std::size_t(&r - table.data())];
            ASSERT_TRUE(back) << r.keyword.toStdString();
            EXPECT_EQ(back->checked, checked) << r.keyword.toStdString() << ' ' << cfg.bytes().toStdString();
            // The field is compared only for a checked option, since an unchecked one was written
            // without a field.
            if (checked) {
                EXPECT_EQ(back->field, value.field) << r.keyword.toStdString();
            }
            EXPECT_TRUE(removeGameOption(cfg, u"pacman"_s, r));
            // Removing the option takes out its line only. The [pacman] header and the blank line
            // that setGameOption put before it stay.
            EXPECT_EQ(cfg.bytes(), "[config]\r\n\r\n[pacman]\r\n");
        }
    }
}

TEST(GameOptionsTest, AGamesOwnSoundCardIsWrittenAndReadInItsBuildsNumbering)
{
    // The emulator reads its MAME.CFG's soundcard as it reads -soundcard: from 0.35 on the card
    // after the Sound Blaster is one further than the list's digit.
    const OptionRow &row = optionTable()[indexOf("soundcard")];
    // With WithAwe32, list digits 0 and 1 are written unchanged and the higher ones tested go up
    // by one: "2-Pro Audio Spectrum" is written as 3, "4-Ultrasound" as 5. With AsListed, 4 stays
    // 4.
    struct Case {
        const char *item;
        SoundCardNumbers numbers;
        const char *written;
    };
    for (const Case &c :
         {Case{"4-Ultrasound", SoundCardNumbers::WithAwe32, "5"}, Case{"4-Ultrasound", SoundCardNumbers::AsListed, "4"},
          Case{"2-Pro Audio Spectrum", SoundCardNumbers::WithAwe32, "3"},
          Case{"6-Ensoniq Soundscape", SoundCardNumbers::WithAwe32, "7"},
          Case{"1-Sound Blaster", SoundCardNumbers::WithAwe32, "1"},
          Case{"0-Silence", SoundCardNumbers::WithAwe32, "0"}}) {
        const QString item = QString::fromLatin1(c.item);
        // Guards the test's own data: an item spelled differently from the list would make the
        // round trip below meaningless.
        ASSERT_TRUE(row.items.contains(item)) << c.item;
        MameCfg cfg = MameCfg::parse("[config]\r\n");
        EXPECT_TRUE(setGameOption(cfg, u"pacman"_s, row, {true, item}, c.numbers));
        EXPECT_EQ(cfg.value("pacman", "soundcard"), QString::fromLatin1(c.written)) << c.item;
        // Must be read with the same numbering it was written in. A 5 written for "4-Ultrasound"
        // comes back as that item only if the shift is undone.
        const std::optional<OptionValue> back = gameOptions(cfg, u"pacman"_s, c.numbers)[indexOf("soundcard")];
        ASSERT_TRUE(back) << c.item;
        EXPECT_EQ(back->field, item) << c.item;
    }
    // A 0.35 file's 2 is the AWE32, which the list has no place for: shown as the file holds it,
    // not as the Pro Audio Spectrum.
    const MameCfg awe = MameCfg::parse("[pacman]\r\nsoundcard = 2\r\n");
    // Under WithAwe32 a stored 1 is list digit 1 and a stored 3 is list digit 2, so no item is
    // left for 2. The raw text comes back as the field instead of the entry being dropped.
    const std::optional<OptionValue> shown =
        gameOptions(awe, u"pacman"_s, SoundCardNumbers::WithAwe32)[indexOf("soundcard")];
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->field, u"2"_s);
}
