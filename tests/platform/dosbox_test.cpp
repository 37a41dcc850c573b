#include "platform/dosbox.h"
#include "platform/failure.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;
using kivrel::test::waitForFile;

namespace {

// Stands in for DOSBox: records its arguments, its working folder, what that folder holds and
// one variable of its environment, sleeps as long as KIVREL_FAKE_SLEEP says, then says it is done.
const QByteArray fakeDosBox = "#!/bin/sh\n"
                              "out=\"$KIVREL_FAKE_OUT\"\n"
                              "printf '%s\\n' \"$@\" > \"$out.args\"\n"
                              "pwd > \"$out.pwd\"\n"
                              "ls -A > \"$out.ls\"\n"
                              "echo \"$SDL_VIDEODRIVER\" > \"$out.env\"\n"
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
    // Starts a batch file in a folder of the temporary folder (made, with the file, when missing)
    // and waits for the fake to end.
    void run(DosBoxProgramStart &start, const QString &folder, const QString &argument, WindowStyle style)
    {
        const QString file = folder + u"/RUNMAME.BAT"_s;
        if (!tmp.exists(file))
            tmp.write(file, "EXIT\r\n");
        QFile::remove(out() + u".done"_s);
        QString command = tmp.dos(folder) + u"\\RUNMAME.BAT"_s;
        if (!argument.isEmpty())
            command += u' ' + argument;
        start.start(command, style);
        ASSERT_TRUE(start.waitForLast(10000));
        ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    }
    QString treePath(const QString &folder) const
    {
        return options.cacheDir + u"/drive/"_s + shortLevels(tmp.dos(folder) + u'\\').join(u'/');
    }

    TempDosDir tmp;
    DosBoxProgramStart::Options options;
};

} // namespace

TEST(DosCommandLine, SplitsFolderFileAndArgument)
{
    struct Case {
        QString line;
        std::optional<DosCommand> command;
    };
    const Case cases[] = {
        {u"C:\\Program Files\\MAME\\RUNMAME.BAT pacman"_s,
         DosCommand{u"C:\\Program Files\\MAME\\"_s, u"RUNMAME.BAT"_s, u"pacman"_s}},
        {u"C:\\My Games\\MAME\\MAKELIST.BAT"_s, DosCommand{u"C:\\My Games\\MAME\\"_s, u"MAKELIST.BAT"_s, QString()}},
        {u"C:\\RUNMAME.BAT x"_s, DosCommand{u"C:\\"_s, u"RUNMAME.BAT"_s, u"x"_s}},
        {u"RUNMAME.BAT pacman"_s, std::nullopt},
        {u"C:\\MAME\\"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<DosCommand> got = splitDosCommand(c.line);
        ASSERT_EQ(got.has_value(), c.command.has_value()) << c.line.toStdString();
        if (!got)
            continue;
        EXPECT_EQ(got->folder, c.command->folder) << c.line.toStdString();
        EXPECT_EQ(got->file, c.command->file) << c.line.toStdString();
        EXPECT_EQ(got->argument, c.command->argument) << c.line.toStdString();
    }
}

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

TEST_F(DosBoxStart, RunsTheScriptByItsShortPathInANeutralFolder)
{
    tmp.write(u"emu/Program Files/mame.0.37b/MAME.EXE"_s, "stand-in");
    DosBoxProgramStart start(options);
    run(start, u"emu/Program Files/mame.0.37b"_s, u"pacman"_s, WindowStyle::MaximizedFocus);

    const QString cache = options.cacheDir;
    const QString script = u"C:\\"_s + shortLevels(tmp.dos(u"emu/Program Files/mame.0.37b"_s) + u'\\').join(u'\\') +
                           u"\\RUNMAME.BAT pacman"_s;
    const QStringList expected{u"-conf"_s,       cache + u"/kivrel-dosbox.conf"_s,
                               u"-noautoexec"_s, u"-fullscreen"_s,
                               u"-c"_s,          u"MOUNT C \"%1/drive\""_s.arg(cache),
                               u"-c"_s,          u"C:"_s,
                               u"-c"_s,          script,
                               u"-c"_s,          u"EXIT"_s};
    EXPECT_EQ(record("args"), expected.join(u'\n') + u'\n');
    EXPECT_EQ(start.lastArguments(), expected);
    EXPECT_EQ(record("pwd"), cache + u"/work\n"_s);
    EXPECT_EQ(record("ls"), QString()); // nothing in the working folder for DOSBox to read
    EXPECT_EQ(record("env"), u"dummy\n"_s);
    EXPECT_TRUE(QFile(cache + u"/kivrel-dosbox.conf"_s).size() > 0);

    // The tree's last level is a link to the real folder, so the short path reaches it.
    const QFileInfo link(treePath(u"emu/Program Files/mame.0.37b"_s));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_TRUE(QFileInfo::exists(link.filePath() + u"/MAME.EXE"_s));

    // A window start leaves out -fullscreen; a script without an argument has none on -c.
    tmp.write(u"emu/Program Files/mame.0.37b/MAKELIST.BAT"_s, "EXIT\r\n");
    QFile::remove(out() + u".done"_s);
    start.start(tmp.dos(u"emu/Program Files/mame.0.37b/MAKELIST.BAT"_s), WindowStyle::NormalNoFocus);
    ASSERT_TRUE(waitForFile(out() + u".done"_s, 5000));
    EXPECT_FALSE(record("args").contains(u"-fullscreen"_s));
    EXPECT_TRUE(record("args").endsWith(u"\\MAKELIST.BAT\n-c\nEXIT\n"_s)) << record("args").toStdString();
}

TEST_F(DosBoxStart, ReshapingTheTreeNeverReachesThroughALink)
{
    // A folder, then one inside it (its link becomes a folder of the tree), then the first again
    // (the tree's folder becomes a link again): the real folders keep every file.
    tmp.write(u"emu/MAME/keep.txt"_s, "mine");
    tmp.write(u"emu/MAME/Sub Folder/keep.txt"_s, "mine too");
    DosBoxProgramStart start(options);
    run(start, u"emu/MAME"_s, u"a"_s, WindowStyle::NormalNoFocus);
    run(start, u"emu/MAME/Sub Folder"_s, u"b"_s, WindowStyle::NormalNoFocus);
    EXPECT_FALSE(QFileInfo(treePath(u"emu/MAME"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo(treePath(u"emu/MAME/Sub Folder"_s)).isSymLink());
    run(start, u"emu/MAME"_s, u"c"_s, WindowStyle::NormalNoFocus);
    EXPECT_TRUE(QFileInfo(treePath(u"emu/MAME"_s)).isSymLink());

    EXPECT_EQ(tmp.read(u"emu/MAME/keep.txt"_s), "mine");
    EXPECT_EQ(tmp.read(u"emu/MAME/Sub Folder/keep.txt"_s), "mine too");
    EXPECT_TRUE(tmp.exists(u"emu/MAME/Sub Folder/RUNMAME.BAT"_s));

    // Two folders with the same short path: the link follows the folder started last.
    tmp.write(u"emu/Arcade Emulators/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"emu/Arcade Emulators Old/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    run(start, u"emu/Arcade Emulators Old/MAME"_s, u"d"_s, WindowStyle::NormalNoFocus);
    run(start, u"emu/Arcade Emulators/MAME"_s, u"e"_s, WindowStyle::NormalNoFocus);
    EXPECT_EQ(QFileInfo(treePath(u"emu/Arcade Emulators/MAME"_s)).symLinkTarget(),
              QFileInfo(tmp.host(u"emu/Arcade Emulators/MAME"_s)).absoluteFilePath());
}

TEST_F(DosBoxStart, RefusesWithAClearMessageAndChangesNothing)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    const QString script = tmp.dos(u"emu/MAME/RUNMAME.BAT"_s);
    struct Case {
        const char *name;
        QString program;
        QString command;
        QString says;
    };
    const Case cases[] = {
        {"DOSBox missing", u"kivrel-no-such-dosbox"_s, script + u" pacman"_s, u"sudo apt-get install dosbox"_s},
        {"DOSBox path missing", tmp.host(u"nowhere/dosbox"_s), script, u"apt-get install dosbox"_s},
        {"script missing", options.program, tmp.dos(u"emu/MAME/NOSUCH.BAT"_s), u"does not exist"_s},
        {"argument with a redirection", options.program, script + u" a>b"_s, u"letters, digits and _"_s},
        {"no folder", options.program, u"RUNMAME.BAT pacman"_s, u"full path"_s},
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

TEST_F(DosBoxStart, WaitsForTheLastStartAndLeavesItRunningWhenKivrelGoes)
{
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    options.environment.insert(u"KIVREL_FAKE_SLEEP"_s, u"0.6"_s);
    {
        DosBoxProgramStart start(options);
        start.start(tmp.dos(u"emu/MAME/RUNMAME.BAT"_s) + u" pacman"_s, WindowStyle::MaximizedFocus);
        EXPECT_FALSE(start.waitForLast(50));
        EXPECT_FALSE(QFileInfo::exists(out() + u".done"_s));
    } // the program start goes, as it does when Kivrel ends
    EXPECT_TRUE(waitForFile(out() + u".done"_s, 10000));

    DosBoxProgramStart start(options);
    EXPECT_TRUE(start.waitForLast(0)); // nothing started yet
    start.start(tmp.dos(u"emu/MAME/RUNMAME.BAT"_s) + u" pacman"_s, WindowStyle::MaximizedFocus);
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
            start.start(folder + u"\\MAKELIST.BAT"_s, WindowStyle::NormalNoFocus);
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

TEST_F(DosBoxStart, TheTreeRemovesOnlyWhatItMadeItself)
{
    // Something that is not the tree's own where the tree wants its link: an ordinary file in a
    // folder of the tree, and a link to a real folder in place of a folder of the tree.
    tmp.write(u"emu/MAME/RUNMAME.BAT"_s, "EXIT\r\n");
    tmp.write(u"real/keep.txt"_s, "mine");
    const QStringList levels = shortLevels(tmp.dos(u"emu/MAME"_s) + u'\\');
    const QString last = options.cacheDir + u"/drive/"_s + levels.join(u'/');
    tmp.write(QString(last).remove(0, tmp.host().size() + 1) + u"/stranger.txt"_s, "not the tree's");
    DosBoxProgramStart start(options);
    EXPECT_THROW(start.start(tmp.dos(u"emu/MAME/RUNMAME.BAT"_s) + u" a"_s, WindowStyle::NormalNoFocus), Failure);
    EXPECT_EQ(QFileInfo(last + u"/stranger.txt"_s).size(), 14);

    // A link in place of the first folder of the tree is the tree's own: it goes, and the real
    // folder it pointed at keeps its file.
    QDir(options.cacheDir + u"/drive/"_s + levels.first()).removeRecursively();
    ASSERT_TRUE(QFile::link(tmp.host(u"real"_s), options.cacheDir + u"/drive/"_s + levels.first()));
    run(start, u"emu/MAME"_s, u"b"_s, WindowStyle::NormalNoFocus);
    EXPECT_TRUE(QFileInfo(last).isSymLink());
    EXPECT_EQ(tmp.read(u"real/keep.txt"_s), "mine");
    EXPECT_EQ(QDir(tmp.host(u"real"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{u"keep.txt"_s});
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

    start.start(tmp.dos(u"emu/MAME/RUNMAME.BAT"_s) + u" pacman"_s, WindowStyle::MaximizedFocus);
    const auto [early, earlyAnswers, earlyTicks, earlyMs] = watch(200);
    EXPECT_EQ(early, false); // the time limit came first
    EXPECT_EQ(earlyAnswers, 1);
    const auto [ended, answers, ticks, ms] = watch(10000);
    EXPECT_EQ(ended, true);
    EXPECT_EQ(answers, 1);
    EXPECT_GE(ticks, 5) << "the event loop did not run while waiting";
    EXPECT_LT(ms, 5000);
    EXPECT_TRUE(QFileInfo::exists(out() + u".done"_s));

    // An end that has already happened is told at once.
    const auto [again, againAnswers, againTicks, againMs] = watch(10000);
    EXPECT_EQ(again, true);
    EXPECT_LT(againMs, 1000);
}
