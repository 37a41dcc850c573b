#include "platform/dosbox.h"
#include "platform/failure.h"
#include "support/bounds.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;
using kivrel::test::waitForFile;

namespace {

// Stands in for DOSBox: records its arguments, its working folder, what that folder holds, what
// its drive D: holds, its configuration and one variable of its environment; says KIVREL_FAKE_SAY
// on its errors; makes its log a FIFO when
// KIVREL_FAKE_FIFO says so; sleeps as long as KIVREL_FAKE_SLEEP says, then says it is done.
const QByteArray fakeDosBox = "#!/bin/sh\n"
                              "out=\"$KIVREL_FAKE_OUT\"\n"
                              "for a; do case \"$a\" in 'MOUNT D \"'*) d=${a#MOUNT D \\\"}; d=${d%\\\"};; esac; done\n"
                              "printf '%s\\n' \"$@\" > \"$out.args\"\n"
                              "pwd > \"$out.pwd\"\n"
                              "ls -A > \"$out.ls\"\n"
                              "ls -A \"$d\" > \"$out.dos\"\n"
                              "cat \"$d\"/*.BAT > \"$out.script\"\n"
                              "echo \"$SDL_VIDEODRIVER\" > \"$out.env\"\n"
                              "cat ../dosbox.conf > \"$out.conf\" 2>/dev/null\n"
                              "[ -n \"$KIVREL_FAKE_SAY\" ] && echo \"$KIVREL_FAKE_SAY\" >&2\n"
                              "[ -n \"$KIVREL_FAKE_FIFO\" ] && mkfifo \"$d/KVMIRROR.LOG\"\n"
                              "sleep \"${KIVREL_FAKE_SLEEP:-0}\"\n"
                              "echo done > \"$out.done\"\n";

class DosBoxStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        tmp.write(u"fake/dosbox"_s, fakeDosBox);
        QFile::setPermissions(tmp.host(u"fake/dosbox"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        tmp.mkdir(u"out"_s);
        options.program = tmp.host(u"fake/dosbox"_s);
        options.cacheDir = tmp.host(u"cache"_s);
        options.environment.insert(u"KIVREL_FAKE_OUT"_s, out());
        options.environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
    }

    QString out() const { return tmp.host(u"out/run"_s); }
    QString record(const char *what) const
    {
        QFile file(out() + u'.' + QString::fromLatin1(what));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    DosCommand command(const QString &folder, const QString &argument = QString(),
                       const QString &file = u"RUNMAME.BAT"_s) const
    {
        return DosCommand{tmp.dos(folder) + u'\\', file, argument};
    }
    // Starts a batch file in a folder of the temporary folder (made, with the file, when missing)
    // and waits for the fake to end.
    void run(DosBoxProgramStart &start, const QString &folder, const QString &argument, WindowStyle style)
    {
        const QString file = folder + u"/RUNMAME.BAT"_s;
        if (!tmp.exists(file))
            tmp.write(file, "EXIT\r\n");
        QFile::remove(out() + u".done"_s);
        start.start(command(folder, argument), style);
        ASSERT_TRUE(start.waitForLast(10000));
        ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    }
    // Where a tree's link to the folder is.
    QString linkIn(const QString &tree, const QString &folder) const
    {
        return tree + u"/drive/"_s + shortLevels(tmp.dos(folder) + u'\\').join(u'/');
    }
    QStringList trees() const
    {
        return QDir(options.cacheDir + u"/starts"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    TempDosDir tmp;
    DosBoxProgramStart::Options options;
};

// The identity a tree's name carries: the process id and its start time, from /proc.
QString stampOf(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return u"%1-%2"_s.arg(pid).arg(QString::fromLatin1(fields.value(19)));
}

} // namespace

TEST(DosCommandLine, ShortLevelsFollowTheScriptsRule)
{
    EXPECT_EQ(shortLevels(u"C:\\Program Files\\My Games\\mame.0.37b\\"_s),
              (QStringList{u"PROGRA~1"_s, u"MYGAMES"_s, u"MAME.0~1"_s}));
    EXPECT_EQ(shortLevels(u"C:\\Arcade Emulators\\Arcade Games Old\\"_s), (QStringList{u"ARCADE~1"_s, u"ARCADE~1"_s}));
    EXPECT_EQ(shortLevels(u"C:\\Emulator\\"_s), QStringList{u"EMULATOR"_s});
    // DOS cuts what follows the dot to three characters.
    EXPECT_EQ(shortLevels(u"C:\\ab.cdefghij\\abc.defg\\"_s), (QStringList{u"AB.CDE"_s, u"ABC.DEF"_s}));
    EXPECT_TRUE(shortLevels(u"C:\\"_s).isEmpty());
}

TEST_F(DosBoxStart, RunsItsOwnCopyOfTheScriptFromATreeOfItsOwn)
{
    tmp.write(u"emu/Program Files/mame.0.37b/MAME.EXE"_s, "stand-in");
    tmp.write(u"emu/Program Files/mame.0.37b/RUNMAME.BAT"_s, "CD \\\r\nMAME.EXE %1 \r\nEXIT\r\n");
    options.environment.insert(u"KIVREL_FAKE_SLEEP"_s, u"0.5"_s);
    DosBoxProgramStart start(options);
    start.start(command(u"emu/Program Files/mame.0.37b"_s, u"pacman"_s), WindowStyle::MaximizedFocus,
                StartSetup{{u"[cpu]"_s, u"cycles=max"_s}, true});
    const QString tree = start.lastTree();
    ASSERT_TRUE(tree.startsWith(options.cacheDir + u"/starts/"_s)) << tree.toStdString();
    // Its name: this process, then a number.
    EXPECT_TRUE(QFileInfo(tree).fileName().startsWith(stampOf(::getpid()) + u'-')) << tree.toStdString();

    const QStringList expected{u"-conf"_s,       tree + u"/dosbox.conf"_s,
                               u"-noautoexec"_s, u"-fullscreen"_s,
                               u"-c"_s,          u"MOUNT C \"%1/drive\""_s.arg(tree),
                               u"-c"_s,          u"MOUNT D \"%1/dos\""_s.arg(tree),
                               u"-c"_s,          u"C:"_s,
                               u"-c"_s,          u"D:\\KVMIRROR.COM D:\\KVMIRROR.LOG"_s,
                               u"-c"_s,          u"D:\\RUNMAME.BAT pacman"_s,
                               u"-c"_s,          u"EXIT"_s};
    EXPECT_EQ(start.lastArguments(), expected);
    ASSERT_TRUE(waitForFile(out() + u".env"_s, 5000));
    EXPECT_EQ(record("args"), expected.join(u'\n') + u'\n');
    EXPECT_EQ(record("pwd"), tree + u"/work\n"_s);
    EXPECT_EQ(record("ls"), QString()); // nothing in the working folder for DOSBox to read
    EXPECT_EQ(record("env"), u"dummy\n"_s);
    // D: holds the script's copy, byte for byte, and the mirror.
    EXPECT_EQ(record("dos"), u"KVMIRROR.COM\nRUNMAME.BAT\n"_s);
    EXPECT_EQ(record("script"), u"CD \\\r\nMAME.EXE %1 \r\nEXIT\r\n"_s);
    EXPECT_EQ(tmp.read(QString(tree + u"/dosbox.conf"_s).mid(tmp.host().size() + 1)), "[cpu]\r\ncycles=max\r\n");

    // The tree's last level is a link to the real folder, so the script's CD lines reach it.
    const QFileInfo link(linkIn(tree, u"emu/Program Files/mame.0.37b"_s));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_TRUE(QFileInfo::exists(link.filePath() + u"/MAME.EXE"_s));

    // Once DOSBox has ended, the tree goes (not what its link points at), and DOSBox's own
    // messages stay in the cache folder.
    ASSERT_TRUE(start.waitForLast(10000));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
    EXPECT_EQ(tmp.read(u"emu/Program Files/mame.0.37b/MAME.EXE"_s), "stand-in");
    EXPECT_TRUE(QFileInfo::exists(options.cacheDir + u"/dosbox.log"_s));

    // A window start leaves out -fullscreen, one without recording leaves out the mirror, and a
    // script without an argument has none on its line.
    tmp.write(u"emu/Program Files/mame.0.37b/MAKELIST.BAT"_s, "EXIT\r\n");
    QFile::remove(out() + u".done"_s);
    start.start(command(u"emu/Program Files/mame.0.37b"_s, QString(), u"MAKELIST.BAT"_s), WindowStyle::NormalNoFocus);
    ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    EXPECT_FALSE(record("args").contains(u"-fullscreen"_s));
    EXPECT_FALSE(record("args").contains(u"KVMIRROR"_s));
    EXPECT_TRUE(record("args").endsWith(u"\n-c\nC:\n-c\nD:\\MAKELIST.BAT\n-c\nEXIT\n"_s))
        << record("args").toStdString();
    EXPECT_EQ(record("dos"), u"MAKELIST.BAT\n"_s);
}

TEST_F(DosBoxStart, StartsThatOverlapNeverShareOrChangeATree)
{
    // Two folders with one short path, started one after the other while the first still runs,
    // from two program starts (two Kivrels) and from one: each tree keeps its own link.
    tmp.write(u"emu/Mame Collection 1/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"emu/Mame Collection 2/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"emu/Mame Collection 1/keep.txt"_s, "mine");
    ASSERT_EQ(shortLevels(tmp.dos(u"emu/Mame Collection 1"_s)), shortLevels(tmp.dos(u"emu/Mame Collection 2"_s)));
    options.environment.insert(u"KIVREL_FAKE_SLEEP"_s, u"1"_s);
    DosBoxProgramStart first(options);
    DosBoxProgramStart second(options);
    first.start(command(u"emu/Mame Collection 1"_s, u"a"_s), WindowStyle::NormalNoFocus);
    second.start(command(u"emu/Mame Collection 2"_s, u"b"_s), WindowStyle::NormalNoFocus);
    const QString firstTree = first.lastTree();
    first.start(command(u"emu/Mame Collection 2"_s, u"c"_s), WindowStyle::NormalNoFocus);
    EXPECT_EQ(trees().size(), 3);
    EXPECT_NE(firstTree, second.lastTree());
    EXPECT_NE(firstTree, first.lastTree());
    const auto target = [this](const QString &tree) {
        return QFileInfo(linkIn(tree, u"emu/Mame Collection 1"_s)).symLinkTarget();
    };
    EXPECT_EQ(target(firstTree), tmp.host(u"emu/Mame Collection 1"_s));
    EXPECT_EQ(target(second.lastTree()), tmp.host(u"emu/Mame Collection 2"_s));
    EXPECT_EQ(target(first.lastTree()), tmp.host(u"emu/Mame Collection 2"_s));

    // A start's end removes its own trees only (the first's earlier one too, once it has ended).
    ASSERT_TRUE(second.waitForLast(10000));
    EXPECT_FALSE(QFileInfo::exists(second.lastTree()));
    ASSERT_TRUE(first.waitForLast(10000));
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
    EXPECT_EQ(tmp.read(u"emu/Mame Collection 1/keep.txt"_s), "mine");
    EXPECT_TRUE(tmp.exists(u"emu/Mame Collection 2/RUNMAME.BAT"_s));
}

TEST_F(DosBoxStart, RefusesWithAClearMessageAndChangesNothing)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    const DosCommand script = command(u"emu/MAME"_s);
    struct Case {
        const char *name;
        QString program;
        DosCommand command;
        QString says;
    };
    const Case cases[] = {
        {"DOSBox missing", u"kivrel-no-such-dosbox"_s, command(u"emu/MAME"_s, u"pacman"_s),
         u"sudo apt-get install dosbox"_s},
        {"DOSBox path missing", tmp.host(u"nowhere/dosbox"_s), script, u"apt-get install dosbox"_s},
        {"script missing", options.program, command(u"emu/MAME"_s, QString(), u"NOSUCH.BAT"_s), u"does not exist"_s},
        {"argument with a redirection", options.program, command(u"emu/MAME"_s, u"a>b"_s), u"letters, digits and _"_s},
        {"argument with a space", options.program, command(u"emu/MAME"_s, u"a b"_s), u"letters, digits and _"_s},
        {"no folder", options.program, DosCommand{QString(), u"RUNMAME.BAT"_s, u"pacman"_s}, u"full path"_s},
        {"a path for a name", options.program, DosCommand{tmp.dos() + u'\\', u"emu\\MAME\\RUNMAME.BAT"_s, QString()},
         u"full path"_s},
    };
    for (const Case &c : cases) {
        DosBoxProgramStart::Options o = options;
        o.program = c.program;
        DosBoxProgramStart start(o);
        try {
            start.start(c.command, WindowStyle::MaximizedFocus);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(c.says)) << c.name << ": " << failure.text().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(options.cacheDir)) << c.name;
        EXPECT_TRUE(start.waitForLast(0)) << c.name; // nothing was started
    }
    EXPECT_FALSE(QFileInfo::exists(out() + u".args"_s));
}

TEST_F(DosBoxStart, ACacheThatCannotHoldTheTreeSaysWhatIsInTheWay)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"elsewhere/keep.txt"_s, "mine");
    struct Case {
        const char *name;
        std::function<void()> make;
        QString says;
    };
    const QString cache = options.cacheDir;
    const Case cases[] = {
        {"a file where the starts folder goes", [&] { tmp.write(u"cache/starts"_s, "stray"); },
         u"something that is not a folder is in the way"_s},
        {"a file where the cache folder goes", [&] { tmp.write(u"cache"_s, "stray"); },
         u"something that is not a folder is in the way"_s},
        {"a link where the starts folder goes",
         [&] {
             QDir().mkpath(cache);
             QFile::link(tmp.host(u"elsewhere"_s), cache + u"/starts"_s);
         },
         u"symbolic link"_s},
    };
    for (const Case &c : cases) {
        c.make();
        DosBoxProgramStart start(options);
        try {
            start.start(command(u"emu/MAME"_s, u"a"_s), WindowStyle::NormalNoFocus);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(c.says)) << c.name << ": " << failure.text().toStdString();
            EXPECT_FALSE(failure.text().contains(u"Check that the folder can be written"_s)) << c.name;
        }
        EXPECT_EQ(start.lastProcessId(), 0) << c.name;
        QFile::remove(cache + u"/starts"_s);
        QFile::remove(cache);
        QDir(cache).removeRecursively();
    }
    EXPECT_EQ(tmp.read(u"elsewhere/keep.txt"_s), "mine");
    EXPECT_EQ(QDir(tmp.host(u"elsewhere"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"keep.txt"_s});

    // A cache folder that may not be written says so.
    QDir().mkpath(cache);
    kivrel::test::ReadOnlyFolder readOnly(cache);
    if (!readOnly.active())
        return;
    DosBoxProgramStart start(options);
    try {
        start.start(command(u"emu/MAME"_s, u"a"_s), WindowStyle::NormalNoFocus);
        ADD_FAILURE() << "no failure";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(u"may not write there"_s)) << failure.text().toStdString();
    }
}

TEST_F(DosBoxStart, AFullDiskIsNamedAndLeavesNoTree)
{
    // The script's copy cannot be written whole: the files a process may write are held to a few
    // bytes, as a full disk holds them.
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, QByteArray(4096, 'R'));
    DosBoxProgramStart start(options);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString text;
    try {
        start.start(command(u"emu/MAME"_s, u"a"_s), WindowStyle::NormalNoFocus);
    } catch (const Failure &failure) {
        text = failure.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(text.contains(u"the disk is full"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"RUNMAME.BAT"_s)) << text.toStdString();
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
    EXPECT_EQ(start.lastProcessId(), 0);
    EXPECT_FALSE(QFileInfo::exists(out() + u".args"_s));
}

TEST_F(DosBoxStart, WaitsForTheLastStartAndLeavesItRunningWhenKivrelGoes)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.environment.insert(u"KIVREL_FAKE_SLEEP"_s, u"0.6"_s);
    QString tree;
    {
        DosBoxProgramStart start(options);
        start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::MaximizedFocus);
        tree = start.lastTree();
        EXPECT_FALSE(start.waitForLast(50));
        EXPECT_FALSE(QFileInfo::exists(out() + u".done"_s));
    } // the program start goes, as it does when Kivrel ends
    EXPECT_TRUE(QFileInfo::exists(tree)) << "the running game lost its tree";
    EXPECT_TRUE(waitForFile(out() + u".done"_s, 10000));

    DosBoxProgramStart start(options);
    EXPECT_TRUE(start.waitForLast(0)); // nothing started yet
    start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::MaximizedFocus);
    EXPECT_TRUE(start.waitForLast(10000));
    EXPECT_TRUE(QFileInfo::exists(out() + u".done"_s));
}

TEST_F(DosBoxStart, AFolderThatClimbsOutOfTheTreeIsRefusedAndTheRealFolderSurvives)
{
    // A hand-edited location whose ".." levels climb from the tree's folder to the root and back
    // down into a real folder: that folder must survive whole, and nothing may be started.
    tmp.write(u"victim/VICTIM/MAME.EXE"_s, "stand-in");
    tmp.write(u"victim/VICTIM/ROMS/pacman.zip"_s, "rom");
    tmp.write(u"victim/VICTIM/MAKELIST.BAT"_s, "EXIT\r\n");
    const QString climb = u"C:\\"_s + u"..\\"_s.repeated(12) + tmp.dos(u"victim/VICTIM"_s).mid(3);
    for (const QString &folder : {climb, tmp.dos(u"victim/./VICTIM"_s), tmp.dos(u"victim/VICTIM/ROMS/. ."_s)}) {
        DosBoxProgramStart start(options);
        try {
            start.start(DosCommand{folder + u'\\', u"MAKELIST.BAT"_s, QString()}, WindowStyle::NormalNoFocus);
            ADD_FAILURE() << "started " << folder.toStdString();
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(u"Set Mame Path"_s)) << failure.text().toStdString();
        }
    }
    const QFileInfo victim(tmp.host(u"victim/VICTIM"_s));
    EXPECT_TRUE(victim.isDir());
    EXPECT_FALSE(victim.isSymLink());
    EXPECT_EQ(tmp.read(u"victim/VICTIM/MAME.EXE"_s), "stand-in");
    EXPECT_EQ(tmp.read(u"victim/VICTIM/ROMS/pacman.zip"_s), "rom");
    EXPECT_FALSE(QFileInfo::exists(out() + u".args"_s));
}

TEST_F(DosBoxStart, StaleTreesGoOnlyWhenTheirKivrelAndTheirDosBoxAreGoneAndNoLinkIsFollowed)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"real/keep.txt"_s, "mine");
    tmp.write(u"victim.bin"_s, "victim");
    const QString starts = options.cacheDir + u"/starts/"_s;

    // A process that has ended, and one that runs (standing for a game still played).
    QProcess ended;
    ended.start(u"sh"_s, {u"-c"_s, u"echo $$"_s});
    ASSERT_TRUE(ended.waitForFinished(5000));
    const qint64 gone = ended.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(gone, 1);
    QProcess game;
    game.start(u"sleep"_s, {u"30"_s});
    ASSERT_TRUE(game.waitForStarted(5000));
    const qint64 running = game.processId();
    const QString goneStamp = u"%1-1"_s.arg(gone);

    // Left by a Kivrel that crashed: links to a real folder and to a file, a folder of its own.
    const QString stale = starts + goneStamp + u"-0"_s;
    QDir().mkpath(stale + u"/drive/EMU"_s);
    QDir().mkpath(stale + u"/dos"_s);
    ASSERT_TRUE(QFile::link(tmp.host(u"real"_s), stale + u"/drive/EMU/MAME"_s));
    ASSERT_TRUE(QFile::link(tmp.host(u"victim.bin"_s), stale + u"/dos/KVMIRROR.COM"_s));
    ASSERT_TRUE(QFile::link(tmp.host(u"real"_s), stale + u"/drive/LINKED"_s));
    // Left by a crashed Kivrel whose game still runs; made by a Kivrel that still runs; and
    // something that is not a tree at all.
    const QString playing = starts + goneStamp + u"-1"_s;
    QDir().mkpath(playing + u"/drive"_s);
    tmp.write(QString(playing + u"/dosbox.pid"_s).mid(tmp.host().size() + 1), QByteArray::number(running));
    const QString alive = starts + stampOf(running) + u"-0"_s;
    QDir().mkpath(alive + u"/drive"_s);
    QDir().mkpath(starts + u"mine"_s);

    DosBoxProgramStart start(options);
    run(start, u"emu/MAME"_s, u"a"_s, WindowStyle::NormalNoFocus);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(playing));
    EXPECT_TRUE(QFileInfo::exists(alive));
    EXPECT_TRUE(QFileInfo::exists(starts + u"mine"_s));
    EXPECT_EQ(tmp.read(u"real/keep.txt"_s), "mine");
    EXPECT_EQ(QDir(tmp.host(u"real"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"keep.txt"_s});
    EXPECT_EQ(tmp.read(u"victim.bin"_s), "victim");

    // Once the game has ended, its tree goes at the next start.
    game.kill();
    game.waitForFinished(5000);
    run(start, u"emu/MAME"_s, u"b"_s, WindowStyle::NormalNoFocus);
    EXPECT_FALSE(QFileInfo::exists(playing));
    EXPECT_TRUE(QFileInfo::exists(starts + u"mine"_s));
}

TEST_F(DosBoxStart, ALinkAtTheMirrorsOldPlaceIsNeverWrittenThrough)
{
    // The tree every start once shared, with its mirror program a link to another file.
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"victim.bin"_s, "victim");
    QDir().mkpath(options.cacheDir + u"/drive"_s);
    ASSERT_TRUE(QFile::link(tmp.host(u"victim.bin"_s), options.cacheDir + u"/drive/KVMIRROR.COM"_s));
    ASSERT_TRUE(QFile::link(tmp.host(u"victim.bin"_s), options.cacheDir + u"/drive/KVMIRROR.LOG"_s));
    ASSERT_TRUE(QFile::link(tmp.host(u"victim.bin"_s), options.cacheDir + u"/kivrel-dosbox.conf"_s));
    DosBoxProgramStart start(options);
    start.start(command(u"emu/MAME"_s, u"a"_s), WindowStyle::NormalNoFocus, StartSetup{{}, true});
    ASSERT_TRUE(start.waitForLast(10000));
    ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    EXPECT_EQ(tmp.read(u"victim.bin"_s), "victim");
}

TEST_F(DosBoxStart, AFifoInTheLogsPlaceNeverBlocks)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.environment.insert(u"KIVREL_FAKE_FIFO"_s, u"1"_s);
    DosBoxProgramStart start(options);
    start.start(command(u"emu/MAME"_s, u"a"_s), WindowStyle::NormalNoFocus, StartSetup{{}, true});
    const QString log = start.lastTree() + u"/dos/KVMIRROR.LOG"_s;
    ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    ASSERT_TRUE(QFileInfo(log).exists());
    // Guarded: a read that blocks is let go by a writer that opens the FIFO once the time is up.
    auto answer = std::async(std::launch::async, [&start] {
        const bool ended = start.waitForLast(10000);
        return std::pair(ended, start.lastEnd());
    });
    if (answer.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "reading the log blocked on the FIFO";
        const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    const auto [ended, end] = answer.get();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(end.exitCode.has_value());
    EXPECT_TRUE(end.output.isEmpty());
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
}

namespace {

// Starts a game count times against the test's cache folder; the number of starts that failed.
int startMany(const DosBoxProgramStart::Options &options, const DosCommand &command, int count)
{
    int failed = 0;
    DosBoxProgramStart start(options);
    for (int i = 0; i < count; ++i) {
        try {
            start.start(command, WindowStyle::NormalNoFocus, StartSetup{{}, i % 2 == 0});
            if (i % 3 == 0)
                start.waitForLast(10000);
        } catch (const Failure &failure) {
            ++failed;
            std::fprintf(stderr, "start %d failed: %s\n", i, qPrintable(failure.text()));
        }
    }
    start.waitForLast(10000);
    return failed;
}

constexpr int kManyStarts = 40;

} // namespace

// Several Kivrels (processes) and several program starts of one (threads), all starting at once
// against one cache folder: every start works, every DOSBox finds its own tree whole, and once all
// have ended no tree is left.
TEST_F(DosBoxStart, ManyStartsAtOnceFromThreadsAndProcessesNeverFail)
{
    if (qEnvironmentVariableIsSet("KIVREL_START_WORKER")) {
        // One of the processes this test starts.
        options.program = qEnvironmentVariable("KIVREL_START_WORKER_PROGRAM");
        options.cacheDir = qEnvironmentVariable("KIVREL_START_WORKER_CACHE");
        const DosCommand command{qEnvironmentVariable("KIVREL_START_WORKER_FOLDER"), u"RUNMAME.BAT"_s, u"x"_s};
        options.environment = QProcessEnvironment::systemEnvironment();
        EXPECT_EQ(startMany(options, command, kManyStarts), 0);
        return;
    }
    // The stand-in checks that its drives hold the script and reach the emulator.
    const QByteArray checking = "#!/bin/sh\n"
                                "for a; do case \"$a\" in\n"
                                "  'MOUNT C \"'*) c=${a#MOUNT C \\\"}; c=${c%\\\"};;\n"
                                "  'MOUNT D \"'*) d=${a#MOUNT D \\\"}; d=${d%\\\"};;\n"
                                "esac; done\n"
                                "sleep 0.05\n"
                                "if [ \"$(cat \"$d/RUNMAME.BAT\")\" != EXIT ] || [ ! -f \"$c/$KIVREL_CHECK\" ]; then\n"
                                "  echo \"$d\" >> \"$KIVREL_BAD\"\n"
                                "fi\n";
    tmp.write(u"fake/checking"_s, checking);
    QFile::setPermissions(tmp.host(u"fake/checking"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    tmp.write(u"emu/Mame Collection/RUNMAME.BAT"_s, "EXIT");
    tmp.write(u"emu/Mame Collection/MAME.EXE"_s, "stand-in");
    const DosCommand command = this->command(u"emu/Mame Collection"_s, u"x"_s);
    options.program = tmp.host(u"fake/checking"_s);
    options.environment = QProcessEnvironment::systemEnvironment();
    options.environment.insert(u"KIVREL_CHECK"_s, shortLevels(command.folder).join(u'/') + u"/MAME.EXE"_s);
    options.environment.insert(u"KIVREL_BAD"_s, tmp.host(u"out/bad"_s));

    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment env = options.environment;
        env.insert(u"KIVREL_START_WORKER"_s, u"1"_s);
        env.insert(u"KIVREL_START_WORKER_PROGRAM"_s, options.program);
        env.insert(u"KIVREL_START_WORKER_CACHE"_s, options.cacheDir);
        env.insert(u"KIVREL_START_WORKER_FOLDER"_s, command.folder);
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QFileInfo(u"/proc/self/exe"_s).symLinkTarget(),
                      {u"--gtest_filter=DosBoxStart.ManyStartsAtOnceFromThreadsAndProcessesNeverFail"_s});
        ASSERT_TRUE(worker->waitForStarted(5000));
        workers.push_back(std::move(worker));
    }
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    threads.reserve(3);
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] { failed += startMany(options, command, kManyStarts); });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failed.load(), 0);
    for (const auto &worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        EXPECT_EQ(worker->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker->exitCode(), 0) << "a start in another process failed";
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.host(u"out/bad"_s))) << tmp.read(u"out/bad"_s).constData();
    // Trees left by the other processes' last starts go at the next start once their games ended.
    DosBoxProgramStart last(options);
    last.start(command, WindowStyle::NormalNoFocus);
    ASSERT_TRUE(last.waitForLast(10000));
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
}

TEST_F(DosBoxStart, TellsTheEventLoopWhenTheLastStartEndsWithoutBlocking)
{
    // The answer comes from the event loop: an end as soon as it happens, or the time limit.
    int argc = 1;
    char name[] = "dosbox_test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.environment.insert(u"KIVREL_FAKE_SLEEP"_s, u"0.8"_s);
    DosBoxProgramStart start(options);

    const auto watch = [&start](int timeoutMs) {
        QEventLoop loop;
        std::optional<bool> answer;
        int answers = 0;
        start.whenLastEnds(timeoutMs, [&](bool ended) {
            answer = ended;
            ++answers;
            loop.quit();
        });
        int ticks = 0; // the loop goes on running while it waits
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(50);
        QElapsedTimer clock;
        clock.start();
        if (!answer)
            loop.exec();
        QCoreApplication::processEvents(); // no second answer
        return std::tuple(answer, answers, ticks, clock.elapsed());
    };

    start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::MaximizedFocus);
    const QString tree = start.lastTree();
    const auto [early, earlyAnswers, earlyTicks, earlyMs] = watch(200);
    EXPECT_EQ(early, false); // the time limit came first
    EXPECT_EQ(earlyAnswers, 1);
    EXPECT_TRUE(QFileInfo::exists(tree));
    const auto [ended, answers, ticks, ms] = watch(int(2 * test::kPromptMs));
    EXPECT_EQ(ended, true);
    EXPECT_EQ(answers, 1);
    EXPECT_GE(ticks, 5) << "the event loop did not run while waiting";
    EXPECT_LT(ms, test::kPromptMs);
    EXPECT_TRUE(QFileInfo::exists(out() + u".done"_s));
    EXPECT_FALSE(QFileInfo::exists(tree)) << "the tree outlived its DOSBox";

    // An end that has already happened is told as an end, not left to the time limit.
    const auto [again, againAnswers, againTicks, againMs] = watch(int(2 * test::kPromptMs));
    EXPECT_EQ(again, true);
    EXPECT_EQ(againAnswers, 1);
    EXPECT_LT(againMs, test::kPromptMs);
}

// What DOS writes beside the batch file by redirection never goes through a link, a pipe or a
// second name into a player's file: whatever is in such a place goes before the start (the link
// itself, never what it leads to), whatever the letter case of its name.
TEST_F(DosBoxStart, NothingDosWritesGoesThroughALinkIntoAPlayersFile)
{
    tmp.write(u"emu/MAME/MAKEINFO.BAT"_s, "EXIT\r\n");
    tmp.write(u"emu/MAME/MAKELIST.BAT"_s, "EXIT\r\n");
    tmp.write(u"mine/diary.txt"_s, "mine");
    tmp.write(u"mine/scores.txt"_s, "also mine");
    tmp.write(u"emu/MAME/QZFCLONE.TXT"_s, "an earlier list of clones");
    ASSERT_TRUE(QFile::link(tmp.host(u"mine/diary.txt"_s), tmp.host(u"emu/MAME/QZFLIST.MGL"_s)));
    ASSERT_EQ(::link(QFile::encodeName(tmp.host(u"mine/scores.txt"_s)).constData(),
                     QFile::encodeName(tmp.host(u"emu/MAME/qzfinfo.txt"_s)).constData()),
              0);
    ASSERT_TRUE(
        QFile::link(tmp.host(u"mine/nowhere"_s), tmp.host(u"emu/MAME/QZFLIST.OLD"_s))); // no name of the start's
    DosCommand info = command(u"emu/MAME"_s, QString(), u"MAKEINFO.BAT"_s);
    info.writes = QStringList{u"QZFINFO.TXT"_s, u"QZFCLONE.TXT"_s, u"QZFLIST.MGL"_s};
    info.runs = QStringList{u"MAKELIST.BAT"_s};

    DosBoxProgramStart start(options);
    start.start(info, WindowStyle::NormalNoFocus);
    ASSERT_TRUE(start.waitForLast(10000));
    for (const QString &gone : {u"QZFLIST.MGL"_s, u"qzfinfo.txt"_s}) {
        struct stat st {};
        EXPECT_NE(::lstat(QFile::encodeName(tmp.host(u"emu/MAME/"_s + gone)).constData(), &st), 0)
            << gone.toStdString() << " is still there";
    }
    EXPECT_EQ(tmp.read(u"mine/diary.txt"_s), "mine");
    EXPECT_EQ(tmp.read(u"mine/scores.txt"_s), "also mine");
    EXPECT_EQ(tmp.read(u"emu/MAME/QZFCLONE.TXT"_s), "an earlier list of clones"); // a plain file stays
    EXPECT_TRUE(QFileInfo(tmp.host(u"emu/MAME/QZFLIST.OLD"_s)).isSymLink());      // not the start's to touch
    EXPECT_EQ(tmp.read(u"emu/MAME/MAKELIST.BAT"_s), "EXIT\r\n");

    // A pipe in the listing's place goes the same way, without anyone waiting on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.host(u"emu/MAME/QZFLIST.MGL"_s)).constData(), 0600), 0);
    start.start(info, WindowStyle::NormalNoFocus);
    ASSERT_TRUE(start.waitForLast(10000));
    EXPECT_FALSE(QFileInfo::exists(tmp.host(u"emu/MAME/QZFLIST.MGL"_s)));
}

// A batch file DOS would run that is a link (to a player's file or anything else) or no ordinary
// file, or a folder where DOS writes a file: the start is refused with the reason, and nothing is
// started or taken away.
TEST_F(DosBoxStart, ALinkIsNeverRunAsABatchFile)
{
    tmp.write(u"mine/other.bat"_s, "ECHO not Kivrel's\r\n");
    struct Case {
        const char *name;
        QString file;  // the start's batch file
        QString entry; // what is made in the emulator's folder
        std::function<bool(const QString &)> make;
        QString says;
    };
    const auto linkToPlayers = [this](const QString &host) { return QFile::link(tmp.host(u"mine/other.bat"_s), host); };
    const Case cases[] = {
        {"the script it hands over to a link", u"MAKEINFO.BAT"_s, u"MAKELIST.BAT"_s, linkToPlayers,
         u"a symbolic link"_s},
        {"the script it hands over to in small letters", u"MAKEINFO.BAT"_s, u"makelist.bat"_s, linkToPlayers,
         u"a symbolic link"_s},
        {"the script itself a link", u"RUNMAME.BAT"_s, u"RUNMAME.BAT"_s, linkToPlayers, u"a symbolic link"_s},
        {"the script it hands over to a pipe", u"MAKEINFO.BAT"_s, u"MAKELIST.BAT"_s,
         [](const QString &host) { return ::mkfifo(QFile::encodeName(host).constData(), 0600) == 0; },
         u"no ordinary file"_s},
        {"a folder where DOS writes", u"MAKEINFO.BAT"_s, u"QZFLIST.MGL"_s,
         [](const QString &host) { return QDir().mkdir(host); }, u"is a folder"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDosDir emu;
        if (c.file != c.entry)
            emu.write(c.file, "EXIT\r\n");
        ASSERT_TRUE(c.make(emu.host(c.entry)));
        DosCommand script{emu.dos() + u'\\', c.file, QString()};
        script.writes = QStringList{u"QZFLIST.MGL"_s};
        script.runs = QStringList{u"MAKELIST.BAT"_s};
        DosBoxProgramStart start(options);
        try {
            start.start(script, WindowStyle::NormalNoFocus);
            ADD_FAILURE() << "started";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(c.entry)) << failure.text().toStdString();
            EXPECT_TRUE(failure.text().contains(c.says)) << failure.text().toStdString();
        }
        EXPECT_TRUE(start.waitForLast(0)); // nothing was started
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(emu.host(c.entry)).constData(), &st), 0) << "taken away";
    }
    EXPECT_FALSE(QFileInfo::exists(out() + u".args"_s));
    EXPECT_EQ(tmp.read(u"mine/other.bat"_s), "ECHO not Kivrel's\r\n");
}

// A Kivrel that ended, as the trees it left behind name it.
QString endedKivrel()
{
    QProcess ended;
    ended.start(u"sh"_s, {u"-c"_s, u"echo $$"_s});
    if (!ended.waitForFinished(5000))
        return {};
    return QString::fromLatin1(ended.readAllStandardOutput().trimmed()) + u"-1"_s;
}

// Many trees left behind never hold up a start: each start gives them a bounded time, and later
// starts remove the rest.
TEST_F(DosBoxStart, ManyStaleTreesNeverHoldUpAStart)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    const QString gone = endedKivrel();
    ASSERT_FALSE(gone.isEmpty());
    const auto leave = [&](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(QDir().mkpath(options.cacheDir + u"/starts/%1-%2/drive/EMU"_s.arg(gone).arg(i)));
    };

    // A start out of time for them takes one away and leaves the others to the next starts, which
    // each take one more: every start makes headway, none takes them all on itself.
    constexpr int kFew = 3;
    leave(kFew);
    options.staleRemovalMs = 0;
    for (int left = kFew - 1; left >= 0; --left) {
        DosBoxProgramStart start(options);
        start.start(command(u"emu/MAME"_s), WindowStyle::NormalNoFocus);
        EXPECT_EQ(trees().size(), left + 1) << "the start's own tree beside those left";
        ASSERT_TRUE(start.waitForLast(10000));
        EXPECT_EQ(trees().size(), left);
    }

    // With the time a start gives them, many go at once and the rest at the next start.
    constexpr int kMany = 400;
    leave(kMany);
    options.staleRemovalMs = DosBoxProgramStart::Options().staleRemovalMs;
    DosBoxProgramStart start(options);
    start.start(command(u"emu/MAME"_s), WindowStyle::NormalNoFocus);
    ASSERT_TRUE(start.waitForLast(10000));
    const qsizetype afterOne = trees().size();
    EXPECT_LT(afterOne, kMany);
    run(start, u"emu/MAME"_s, QString(), WindowStyle::NormalNoFocus);
    EXPECT_TRUE(trees().size() < afterOne || trees().isEmpty()) << trees().size() << " of " << afterOne;
}

// A tree deeper than any folder walk would go is removed all the same, its link without what it
// leads to, instead of staying to be looked at again at every start.
TEST_F(DosBoxStart, AStaleTreeOfAnyDepthGoes)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"real/keep.txt"_s, "mine");
    const QString gone = endedKivrel();
    ASSERT_FALSE(gone.isEmpty());
    const QByteArray tree = QFile::encodeName(options.cacheDir + u"/starts/"_s + gone + u"-0"_s);
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(tree)));
    int at = ::open(tree.constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(at, 0);
    for (int level = 0; level < 100; ++level) {
        ASSERT_EQ(::mkdirat(at, "d", 0700), 0);
        const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
        ASSERT_GE(at, 0);
    }
    ASSERT_EQ(::symlinkat(QFile::encodeName(tmp.host(u"real"_s)).constData(), at, "EMU"), 0);
    ::close(at);

    DosBoxProgramStart start(options);
    run(start, u"emu/MAME"_s, QString(), WindowStyle::NormalNoFocus);
    EXPECT_TRUE(trees().isEmpty()) << trees().join(u' ').toStdString();
    EXPECT_EQ(tmp.read(u"real/keep.txt"_s), "mine");
}

namespace {

// What each kind of DOSBox needs from a start, as measured (see the notes on the DOSBox kinds):
// written here apart from the dialects, so that a dialect that drifts from it fails.
struct KindNeeds {
    const char *name;
    DosBoxKind kind;
    QStringList first; // before the first -conf
    QStringList last;  // after the last -c
    bool exitCommand;  // "-c EXIT" ends it (Staging ignores it in its first 1.5 s)
    int mostCommands;  // the -c it honours; 0: all
    QStringList conf;  // lines its own configuration (a rebuild's) must hold
    QStringList notConf;
};

struct StartCase {
    const char *name;
    QString folder, file, argument;
    WindowStyle style;
    bool record;
};

const KindNeeds kindNeeds[] = {
    {"Classic", DosBoxKind::Classic, {}, {}, true, 11, {u"cycles=max"_s}, {u"automount=false"_s}},
    {"Staging",
     DosBoxKind::Staging,
     {u"--noprimaryconf"_s, u"--nolocalconf"_s},
     {u"-exit"_s},
     false,
     0,
     {u"cpu_cycles=max"_s, u"automount=false"_s, u"startup_verbosity=low"_s}, // no drive Y:, no banner
     {u"cycles=max"_s}},
    {"X", DosBoxKind::X, {u"-fastlaunch"_s}, {}, true, 11, {u"cycles=max"_s}, {u"cpu_cycles=max"_s}},
};

const StartCase startCases[] = {
    {"Rebuild", u"emu/Mame Collection"_s, u"MAKELIST.BAT"_s, QString(), WindowStyle::NormalNoFocus, false},
    {"WindowedGame", u"emu/Mame Collection"_s, u"RUNMAME.BAT"_s, u"pacman"_s, WindowStyle::NormalNoFocus, true},
    {"FullScreenGame", u"emu/Mame Collection"_s, u"RUNMAME.BAT"_s, u"pacman"_s, WindowStyle::MaximizedFocus, true},
    {"NonAsciiFolder", u"emu/Jeux été/ゲーム"_s, u"RUNMAME.BAT"_s, u"galaga"_s, WindowStyle::MaximizedFocus, true},
};

bool isAsciiText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

TEST_F(DosBoxStart, EachKindGetsTheCommandLineAndConfigurationItNeeds)
{
    for (const KindNeeds &needs : kindNeeds) {
        for (const StartCase &c : startCases) {
            SCOPED_TRACE(std::string(needs.name) + " " + c.name);
            options.kind = needs.kind;
            options.version = u"1.0"_s;
            DosBoxProgramStart start(options);
            tmp.write(c.folder + u'/' + c.file, "EXIT\r\n");
            QFile::remove(out() + u".done"_s);
            start.start(DosCommand{tmp.dos(c.folder) + u'\\', c.file, c.argument}, c.style, StartSetup{{}, c.record});
            const QString tree = start.lastTree();
            ASSERT_TRUE(start.waitForLast(10000));
            ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
            const QStringList args = start.lastArguments();
            EXPECT_EQ(record("args"), args.join(u'\n') + u'\n'); // what DOSBox was given, in order

            // The switches it needs first, then Kivrel's configuration file.
            ASSERT_GE(args.size(), needs.first.size() + 2);
            EXPECT_EQ(args.mid(0, needs.first.size()), needs.first);
            EXPECT_EQ(args.mid(needs.first.size(), 2), (QStringList{u"-conf"_s, tree + u"/dosbox.conf"_s}));
            EXPECT_EQ(args.mid(args.size() - needs.last.size()), needs.last);
            EXPECT_EQ(args.contains(u"-fullscreen"_s), c.style == WindowStyle::MaximizedFocus);
            EXPECT_TRUE(args.contains(u"-noautoexec"_s));
            // No switch of another kind (DOSBox-X warns of each).
            for (const KindNeeds &other : kindNeeds) {
                for (const QString &flag : other.first + other.last)
                    EXPECT_EQ(args.contains(flag), needs.first.contains(flag) || needs.last.contains(flag))
                        << flag.toStdString();
            }

            // The commands, all of them -c (Staging runs -c before [autoexec]: the mounts and the
            // script in one place), in the order DOS needs them, within what the kind honours.
            QStringList commands;
            for (qsizetype i = 0; i + 1 < args.size(); ++i) {
                if (args.at(i) == "-c"_L1)
                    commands.append(args.at(i + 1));
            }
            QStringList expected{u"MOUNT C \"%1/drive\""_s.arg(tree), u"MOUNT D \"%1/dos\""_s.arg(tree), u"C:"_s};
            if (c.record)
                expected << u"D:\\KVMIRROR.COM D:\\KVMIRROR.LOG"_s;
            expected << u"D:\\"_s + c.file + (c.argument.isEmpty() ? QString() : u' ' + c.argument);
            if (needs.exitCommand)
                expected << u"EXIT"_s;
            EXPECT_EQ(commands, expected);
            if (needs.mostCommands > 0) {
                EXPECT_LE(commands.size(), needs.mostCommands);
            }
            // Staging and DOSBox-X mount no folder of non-ASCII letters: the drive tree's is ASCII,
            // and it leads to the real folder.
            EXPECT_TRUE(isAsciiText(commands.at(0))) << commands.at(0).toStdString();
            EXPECT_TRUE(record("dos").contains(c.file)) << record("dos").toStdString();

            // The configuration of a start that brings none of its own.
            const QStringList conf = record("conf").split(u"\r\n"_s);
            for (const QString &line : needs.conf)
                EXPECT_TRUE(conf.contains(line)) << line.toStdString();
            for (const QString &line : needs.notConf)
                EXPECT_FALSE(conf.contains(line)) << line.toStdString();
        }
    }
}

TEST_F(DosBoxStart, ADosBoxThatEndsBeforeTheEmulatorIsNamedWithItsOwnWords)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.kind = DosBoxKind::Staging;
    options.version = u"0.82.2"_s;
    options.environment.insert(u"KIVREL_FAKE_SAY"_s, u"SDL: no video device (dummy) ... exiting"_s);
    DosBoxProgramStart start(options);
    EXPECT_EQ(start.dosBox().displayName(), u"DOSBox Staging 0.82.2"_s);
    start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::MaximizedFocus, StartSetup{{}, true});
    ASSERT_TRUE(start.waitForLast(10000));
    // The fake never ran the output mirror: DOSBox ended before the emulator started.
    const EmulatorEnd end = start.lastEnd();
    EXPECT_TRUE(end.endedBeforeEmulator);
    EXPECT_FALSE(end.exitCode.has_value());
    EXPECT_EQ(end.dosBox, u"DOSBox Staging 0.82.2"_s);
    EXPECT_TRUE(end.dosBoxMessages.contains("no video device")) << end.dosBoxMessages.toStdString();

    // A start that kept no record claims nothing.
    start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::MaximizedFocus);
    ASSERT_TRUE(start.waitForLast(10000));
    EXPECT_FALSE(start.lastEnd().endedBeforeEmulator);
}

TEST_F(DosBoxStart, ACommandWithArgumentsOfItsOwnIsRunWithThemFirst)
{
    // As "flatpak run io.github.dosbox-staging": the program, its own arguments, then Kivrel's.
    tmp.write(u"fake/runner"_s, "#!/bin/sh\nshift 2\nexec \"$(dirname \"$0\")/dosbox\" \"$@\"\n");
    QFile::setPermissions(tmp.host(u"fake/runner"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    options.environment.insert(u"PATH"_s, tmp.host(u"fake"_s) + u":/usr/bin:/bin"_s);
    DosBoxProgramStart start(options);
    DosBoxIdentity staging;
    staging.command = u"runner run io.github.dosbox-staging"_s;
    staging.kind = DosBoxKind::Staging;
    staging.version = u"0.82.2"_s;
    start.useDosBox(staging);
    run(start, u"emu/MAME"_s, u"pacman"_s, WindowStyle::NormalNoFocus);
    EXPECT_TRUE(record("args").startsWith(u"--noprimaryconf\n--nolocalconf\n-conf\n"_s))
        << record("args").toStdString();
    EXPECT_EQ(start.dosBox(), staging);

    // A command that is not there says so, and names it.
    staging.command = u"no-such-dosbox --flag"_s;
    start.useDosBox(staging);
    try {
        start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::NormalNoFocus);
        FAIL() << "started";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(u"no-such-dosbox --flag"_s)) << failure.text().toStdString();
    }
}

TEST_F(DosBoxStart, WithoutAKindHandedToItTheFirstStartAsksTheProgram)
{
    // A stand-in that answers --version as DOSBox Staging does and otherwise plays DOSBox.
    tmp.write(u"fake/staging"_s, "#!/bin/sh\n[ \"$1\" = --version ] && { echo 'dosbox-staging, version 0.82.2'; "
                                 "exit 0; }\nexec \"$(dirname \"$0\")/dosbox\" \"$@\"\n");
    QFile::setPermissions(tmp.host(u"fake/staging"_s), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    options.program = tmp.host(u"fake/staging"_s);
    options.learnKindAtFirstStart = true;
    DosBoxProgramStart start(options);
    run(start, u"emu/MAME"_s, u"pacman"_s, WindowStyle::NormalNoFocus);
    EXPECT_EQ(start.dosBox().displayName(), u"DOSBox Staging 0.82.2"_s);
    EXPECT_EQ(start.lastArguments().last(), u"-exit"_s);

    // A kind handed to it is taken as it is.
    options.learnKindAtFirstStart = true;
    DosBoxProgramStart told(options);
    DosBoxIdentity classic;
    classic.command = options.program;
    told.useDosBox(classic);
    run(told, u"emu/MAME"_s, u"pacman"_s, WindowStyle::NormalNoFocus);
    EXPECT_EQ(told.lastArguments().last(), u"EXIT"_s);
}

TEST_F(DosBoxStart, AKindThatMountsOnlyAsciiFoldersIsNotStartedFromACacheOfOtherLetters)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.cacheDir = tmp.host(u"Cache é"_s);
    for (const DosBoxKind kind : {DosBoxKind::Staging, DosBoxKind::X}) {
        options.kind = kind;
        DosBoxProgramStart start(options);
        try {
            start.start(command(u"emu/MAME"_s, u"pacman"_s), WindowStyle::NormalNoFocus);
            FAIL() << "started";
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(dosBoxDialect(kind).name +
                                                u" mounts no folder whose path holds letters "
                                                "outside ASCII"_s))
                << failure.text().toStdString();
        }
        EXPECT_TRUE(trees().isEmpty() || QDir(options.cacheDir + u"/starts"_s).isEmpty());
    }
    // DOSBox 0.74 mounts it.
    options.kind = DosBoxKind::Classic;
    DosBoxProgramStart classic(options);
    run(classic, u"emu/MAME"_s, u"pacman"_s, WindowStyle::NormalNoFocus);
    EXPECT_TRUE(record("args").contains(u"Cache é"_s));
}
