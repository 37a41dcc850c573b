// Several builds of the emulator in one collection: how their versions compare, which build runs
// a set, what the details say of each, how the list joins their listings, and what is kept of
// them and of the player's pins from one start to the next.

#include "catalogue/builds.h"
#include "catalogue/gamelaunch.h"
#include "catalogue/playerrecords.h"
#include "catalogue/session.h"
#include "platform/failure.h"
#include "platform/services.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// Run Game's plan for a set, the profile's part from these lines, as the window makes it.
LaunchPlan planned(Session &session, const QStringList &profile, const QString &romSet, const QString &title = {})
{
    LaunchPlan plan = session.planLaunch(romSet, title);
    session.planOptions(plan, profile);
    return plan;
}

Build buildOf(const QString &path, const QString &version, const QString &name = {})
{
    const QString exec = path.mid(path.lastIndexOf(u'\\') + 1);
    return Build{chosenLocation(path, exec), name, version, {}, {}};
}

SetCheck checked(RomStatus status, const QByteArray &wrongFile = {})
{
    SetCheck check;
    check.status = status;
    if (!wrongFile.isEmpty()) {
        RomProblem problem;
        problem.kind = RomProblem::WrongCrc;
        problem.file = wrongFile;
        problem.expectedCrc = 0x1a2b3c4d;
        check.problems.push_back(problem);
    }
    return check;
}

} // namespace

TEST(Builds, VersionsCompareAsTheEmulatorNumbersItsReleases)
{
    // Each row is older than the next.
    const QStringList ascending{u""_s,     u"0.34"_s,   u"0.36b1"_s, u"0.36b16"_s, u"0.36rc1"_s,
                                u"0.36"_s, u"0.37b5"_s, u"0.37b7"_s, u"0.37b16"_s, u"0.37"_s,
                                u"0.53"_s, u"0.60"_s,   u"0.99u2"_s, u"0.106"_s};
    for (qsizetype i = 0; i < ascending.size(); ++i) {
        for (qsizetype j = 0; j < ascending.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(compareVersions(ascending[i], ascending[j]), expected)
                << ascending[i].toStdString() << " vs " << ascending[j].toStdString();
        }
    }
    EXPECT_EQ(compareVersions(u"0.37B16", u"0.37b16"), 0) << "letter case does not matter";
    EXPECT_EQ(compareVersions(u"v0.60", u"0.60"), 0);
}

TEST(Builds, TheVersionIsReadFromTheInformationsEmulatorBlock)
{
    struct Case {
        QByteArray head;
        QString version;
    };
    const std::vector<Case> cases{
        {"emulator (\r\n\tname mame\r\n\tversion 0.37b16\r\n)\r\n\r\ngame (\r\n\tname pacman\r\n)\r\n", u"0.37b16"_s},
        {"emulator ( name \"MAME\" description \"Multiple Arcade\" version \"0.60 (Oct 2002)\" )",
         u"0.60 (Oct 2002)"_s},
        // No block for the emulator: the sets begin, and no version is learnt from them.
        {"game (\r\n\tname pacman\r\n\tversion 1\r\n)\r\n", QString()},
        {"emulator ( name mame )\r\ngame ( name x )", QString()},
        {"", QString()},
        {"emulator ( version", QString()},
        {"emulator ( version \"0.60\x01\" )", u"0.60"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionInInfo(c.head), c.version) << c.head.toStdString();
}

TEST(Builds, TheRealEmulatorsHelpNamesItsVersion)
{
    // The real 0.37b16 prints its version on the first line of "-help", and nowhere else.
    QFile real(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/dos-0.37b16/output/help.txt"));
    if (!real.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the real emulator's answers are not beside the project: " << real.fileName().toStdString();
    EXPECT_EQ(versionInHelp(real.read(512)), u"0.37b16"_s);
}

TEST(Builds, TheVersionIsReadFromTheHelpsFirstLine)
{
    struct Case {
        QByteArray head;
        QString version;
    };
    const std::vector<Case> cases{
        {"M.A.M.E. v0.37 BETA 16 (Jan  3 2027) - Multiple Arcade Machine Emulator\r\nCopyright (C)", u"0.37b16"_s},
        {"M.A.M.E. v0.37 BETA 7 (Oct 12 2000) - Multiple Arcade Machine Emulator\r\n", u"0.37b7"_s},
        {"M.A.M.E. v0.60 (Jun  2 2002) - Multiple Arcade Machine Emulator\r\n", u"0.60"_s},
        {"M.A.M.E. v0.36b2 (Nov  1 1999) - Multiple Arcade Machine Emulator\r\n", u"0.36b2"_s},
        {"MAME v0.78u2 (Dec 30 2003)\r\n", u"0.78u2"_s},
        // The version is the first line's: a later line naming one is not the emulator's.
        {"Usage:  MAME gamename [options]\r\nM.A.M.E. v0.60\r\n", QString()},
        {"", QString()},
        {"M.A.M.E. - Multiple Arcade Machine Emulator\r\n", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionInHelp(c.head), c.version) << c.head.toStdString();
}

TEST(Builds, ABuildsVersionIsItsInformationsElseItsHelps)
{
    test::TempDosDir dir;
    dir.write(u"QZFINFO.TXT"_s, "game (\r\n\tname robby\r\n)\r\n");
    dir.write(u"QZFHELP.TXT"_s, "M.A.M.E. v0.37 BETA 16 (Jan  3 2027) - Multiple Arcade Machine Emulator\r\n");
    EXPECT_EQ(versionOfListing(dir.host(u"QZFINFO.TXT"_s), dir.host(u"QZFHELP.TXT"_s)), u"0.37b16"_s);
    dir.write(u"NAMED.TXT"_s, "emulator ( name mame version 0.60 )\r\ngame ( name robby )\r\n");
    EXPECT_EQ(versionOfListing(dir.host(u"NAMED.TXT"_s), dir.host(u"QZFHELP.TXT"_s)), u"0.60"_s);
    EXPECT_EQ(versionOfListing(dir.host(u"QZFINFO.TXT"_s), dir.host(u"MISSING.TXT"_s)), QString());
}

TEST(Builds, OnlyTheEmulatorsOwnRefusalOfAnOptionOnTheLineIsLearnt)
{
    const QString line = u"-vsync -sr 22050 -cheat -soundcard 1 "_s;
    struct Case {
        const char *what;
        QByteArray output;
        QStringList options;
    };
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "error: unknown option -opt" + QByteArray::number(i) + "\r\n";
    const std::vector<Case> cases{
        {"its refusal", "error: unknown option -vsync\r\n", {u"vsync"_s}},
        {"each once, in the order refused",
         "error: unknown option -cheat\r\nerror: unknown option -sr\r\nerror: unknown option -cheat\r\n",
         {u"cheat"_s, u"sr"_s}},
        {"spaces around it, a CR alone",
         "loading pacman.6e\r   error: unknown option -soundcard  \r",
         {u"soundcard"_s}},
        {"a sentence that holds the words",
         "Note: this build reports an unknown option -vsync when it is old.\r\nwarning: unknown option -cheat\r\n",
         {}},
        {"a line of a file it read", "error: unknown option -vsync, on line 3 of file: mame.cfg\r\n", {}},
        {"a word never on the line", "error: unknown option ---scanlines\r\nerror: unknown option --vsync\r\n", {}},
        {"an option Kivrel writes but not on this line", "error: unknown option -scanlines\r\n", {}},
        {"a value of the line", "error: unknown option 22050\r\nerror: unknown option -22050\r\n", {}},
        {"a thousand names", thousand + "error: unknown option -vsync\r\n", {u"vsync"_s}},
        {"no option", "error: unknown option \r\nerror: unknown option -\r\n", {}},
        {"the game's missing files", "pacman.6f NOT FOUND\r\nERROR: required files are missing\r\n", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(unknownOptionsIn(c.output, line), c.options) << c.what;
    // Nothing is learnt of a line without options.
    EXPECT_EQ(unknownOptionsIn("error: unknown option -vsync\r\n", QString()), QStringList());
}

TEST(Builds, TheBuildThatRunsASet)
{
    // The default build is the newer one: the list's order is no order of age.
    const std::vector<Build> builds{buildOf(u"C:\\MAME60\\MAME.EXE"_s, u"0.60"_s),
                                    buildOf(u"C:\\MAME37\\MAME.EXE"_s, u"0.37b16"_s),
                                    buildOf(u"C:\\MAME53\\MAME.EXE"_s, u"0.53"_s)};
    const QString in37 = builds[1].hostPath();
    constexpr auto good = RomStatus::Good;
    constexpr auto bad = RomStatus::Bad;
    constexpr auto missing = RomStatus::Missing;
    using Statuses = std::vector<std::optional<RomStatus>>;
    struct Case {
        const char *what;
        Statuses statuses;
        QString pin;
        qsizetype chosen;
    };
    const std::vector<Case> cases{
        {"good in one only", {bad, good, missing}, {}, 1},
        {"good in all: the newest", {good, good, good}, {}, 0},
        {"good in the two older", {bad, good, good}, {}, 2},
        {"good in none, bad in two: the newest bad", {missing, bad, bad}, {}, 2},
        {"good in none, nothing known: the default", {std::nullopt, std::nullopt, std::nullopt}, {}, 0},
        {"missing everywhere: the default", {missing, missing, missing}, {}, 0},
        {"pinned to a build where it is bad", {good, bad, good}, in37, 1},
        {"pinned to a build where nothing is known", {good, std::nullopt, good}, in37, 1},
        {"pinned to a build no longer on the list", {bad, good, missing}, u"/gone/MAME.EXE"_s, 1},
        {"fewer results than builds", {bad}, {}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseBuild(builds, c.statuses, c.pin), c.chosen) << c.what;

    // As the releases came: a later beta is newer than an earlier one, and a release newer than
    // its betas.
    const std::vector<Build> betas{buildOf(u"C:\\B16\\MAME.EXE"_s, u"0.37b16"_s),
                                   buildOf(u"C:\\B7\\MAME.EXE"_s, u"0.37b7"_s),
                                   buildOf(u"C:\\R\\MAME.EXE"_s, u"0.37"_s), buildOf(u"C:\\O\\MAME.EXE"_s, u"0.36"_s)};
    EXPECT_EQ(chooseBuild(betas, {good, good, bad, good}, {}), 0) << "0.37b16 over 0.37b7 and 0.36";
    EXPECT_EQ(chooseBuild(betas, {good, good, good, good}, {}), 2) << "the release over its betas";
    EXPECT_EQ(chooseBuild(betas, {missing, good, missing, good}, {}), 1) << "0.37b7 over 0.36";

    // Builds whose version is not known yet are older than every known one, and among themselves
    // the list's order decides.
    const std::vector<Build> unknown{buildOf(u"C:\\A\\MAME.EXE"_s, {}), buildOf(u"C:\\B\\MAME.EXE"_s, {}),
                                     buildOf(u"C:\\C\\MAME.EXE"_s, u"0.36"_s)};
    EXPECT_EQ(chooseBuild(unknown, {good, good, std::nullopt}, {}), 0);
    EXPECT_EQ(chooseBuild(unknown, {good, good, good}, {}), 2);
}

TEST(Builds, TheDetailsNameEveryBuildsResultAndTheListShowsTheBest)
{
    std::vector<Build> builds{buildOf(u"C:\\MAME37\\MAME.EXE"_s, u"0.37b16"_s),
                              buildOf(u"C:\\MAME60\\MAME.EXE"_s, u"0.60"_s),
                              buildOf(u"C:\\MAMEX\\MAME.EXE"_s, {}, u"My test build"_s)};
    const SetCheck good = checked(RomStatus::Good);
    const SetCheck bad = checked(RomStatus::Bad, "gg1-2");
    EXPECT_EQ(checkSummary(builds, {&good, &bad, nullptr}, {true, true, false}),
              u"Good in 0.37b16; Bad (runs with warnings) in 0.60: gg1-2: wrong CRC (expected: 1a2b3c4d found: "
              u"00000000); not in My test "
              "build"_s);
    // A build that knows nothing of the set (no information yet) is left out.
    EXPECT_EQ(checkSummary(builds, {nullptr, &good, nullptr}, {true, true, true}), u"Good in 0.60"_s);
    // A build without game information checks nothing: its sets are not checked, not missing.
    EXPECT_EQ(checkSummary(builds, {&good, nullptr, nullptr}, {true, false, false}, {false, true, false}),
              u"Good in 0.37b16; not checked (no game information) in 0.60; not in My test build"_s);
    builds[0].name = u"Old one"_s;
    EXPECT_EQ(checkSummary(builds, {&good, nullptr, nullptr}, {true, false, true}), u"Good in Old one; not in 0.60"_s);
    builds[0].name.clear();
    builds[0].version.clear();
    EXPECT_EQ(checkSummary(builds, {&good, nullptr, nullptr}, {true, true, true}), u"Good in C:\\MAME37\\MAME.EXE"_s);

    const QHash<QString, SetCheck> older{{u"galaga"_s, good}, {u"pacman"_s, bad}, {u"dkong"_s, bad}};
    const QHash<QString, SetCheck> newer{{u"galaga"_s, bad},
                                         {u"pacman"_s, checked(RomStatus::Missing)},
                                         {u"dkong"_s, good},
                                         {u"xevious"_s, checked(RomStatus::Missing)}};
    const QHash<QString, SetCheck> best = bestChecks({&older, &newer});
    EXPECT_EQ(best.value(u"galaga"_s), good);
    EXPECT_EQ(best.value(u"pacman"_s), bad);
    EXPECT_EQ(best.value(u"dkong"_s), good);
    EXPECT_EQ(best.value(u"xevious"_s).status, RomStatus::Missing);
    EXPECT_EQ(best.size(), 4);
}

TEST(Builds, OnePlayerRecordFromTheBuildsRecords)
{
    PlayerRecord marked;
    marked.favourite = true;
    PlayerRecord played;
    played.timesPlayed = 3;
    played.totalSeconds = 100;
    played.lastPlayed = QDateTime::fromSecsSinceEpoch(2000, Qt::UTC);
    PlayerRecord playedEarlier = played;
    playedEarlier.lastPlayed = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    const PlayerRecord joined = joinedRecords(joinedRecords(marked, played), playedEarlier);
    EXPECT_TRUE(joined.favourite);
    EXPECT_EQ(joined.timesPlayed, 6);
    EXPECT_EQ(joined.totalSeconds, 200);
    EXPECT_EQ(joined.lastPlayed, played.lastPlayed);
    EXPECT_EQ(joinedRecords(PlayerRecord(), PlayerRecord()), PlayerRecord());
}

// Two builds in their own folders, a session on them. The player's file is kept by the database's
// own thread, which needs an application object (no window).
class SessionBuildsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        ASSERT_TRUE(older.isValid() && newer.isValid());
        for (const TempDosDir *dir : {&older, &newer})
            dir->write(u"MAME.EXE"_s, "emulator");
        older.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman    \"Pac-Man\"\r\ngalaga    \"Galaga\"\r\n");
        newer.write(u"QZFLIST.MGL"_s,
                    "Name:     Description:\r\npacman    \"Pac-Man\"\r\ndkong     \"Donkey Kong\"\r\n");
        older.write(u"ROMS/galaga.zip"_s, "zip");
        newer.write(u"ROMS/dkong.zip"_s, "zip");
        session->chooseEmulator(older.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    }

    // Started again as the window starts: the location, then the player's records (and the builds
    // chosen for sets) from the player's file.
    void restart()
    {
        session.reset();
        session = std::make_unique<Session>(&programDir, program.host(u"data"_s));
        session->readLocationFile();
        session->records().load();
        session->database().finish();
        QCoreApplication::processEvents(); // the records' answer
    }
    // The builds chosen for sets, as the player's file keeps them once every change is written.
    QHash<QString, QString> pinsKept()
    {
        PlayerStore *player = session->database().player();
        QHash<QString, QString> pins;
        QMetaObject::invokeMethod(
            player, [player] { return player->pins(); }, Qt::BlockingQueuedConnection, &pins);
        return pins;
    }

    int argc = 1;
    char name[8] = "kivrel";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;

    TempDosDir program;
    TempDosDir older;
    TempDosDir newer;
    FakeProgramDir programDir{program.dos()};
    std::unique_ptr<Session> session = std::make_unique<Session>(&programDir, program.host(u"data"_s));
};

TEST_F(SessionBuildsTest, AddedBuildsAreKeptBesideTheLocationFile)
{
    const QByteArray locationFile = program.read(u"QXCONFIG.CFG"_s);
    int changed = 0;
    QObject::connect(session.get(), &Session::buildsChanged, [&changed] { ++changed; });
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    EXPECT_EQ(changed, 1);
    // The same emulator twice, and one DOS could not start, are refused.
    EXPECT_THROW(session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s), Failure);
    EXPECT_THROW(session->addBuild(newer.dos(u"MA+ME.EXE"_s), u"MA+ME.EXE"_s), Failure);
    ASSERT_EQ(session->builds().size(), 2u);
    session->renameBuild(1, u"  Newer\tbuild  "_s);
    session->noteListingMade(1, u"0.60"_s);
    EXPECT_EQ(program.read(u"QXCONFIG.CFG"_s), locationFile) << "the location file names the default build alone";

    restart();
    ASSERT_EQ(session->builds().size(), 2u);
    EXPECT_EQ(session->builds()[0].location, session->location());
    EXPECT_EQ(session->builds()[1].location.path, newer.dos(u"MAME.EXE"_s));
    EXPECT_EQ(session->builds()[1].name, u"Newer build"_s);
    EXPECT_EQ(session->builds()[1].version, u"0.60"_s);
    EXPECT_TRUE(session->builds()[1].listed.isValid());

    // Made the default: the location file names it, and the default so far is another build.
    session->makeDefaultBuild(1);
    EXPECT_EQ(session->location().path, newer.dos(u"MAME.EXE"_s));
    restart();
    ASSERT_EQ(session->builds().size(), 2u);
    EXPECT_EQ(session->builds()[0].name, u"Newer build"_s);
    EXPECT_EQ(session->builds()[1].location.path, older.dos(u"MAME.EXE"_s));

    // Choosing another emulator replaces the default build: the one replaced leaves the list.
    session->chooseEmulator(older.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    EXPECT_EQ(session->builds().size(), 1u);
    restart();
    ASSERT_EQ(session->builds().size(), 1u);
    EXPECT_EQ(session->builds()[0].location.path, older.dos(u"MAME.EXE"_s));
    EXPECT_TRUE(session->builds()[0].name.isEmpty());
}

// Of two builds where a set is Bad, the one whose emulator runs it (with warnings) is chosen over a
// newer one that cannot (a file not found), and the list's mark is that one's.
TEST_F(SessionBuildsTest, OfTwoBadBuildsTheOneWhoseEmulatorRunsTheSetIsChosen)
{
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->noteListingMade(0, u"0.37b16"_s);
    session->noteListingMade(1, u"0.60"_s);
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    SetCheck notFound;
    notFound.status = RomStatus::Bad;
    notFound.problems.push_back({RomProblem::NotFound, "gg1-3", 0, 0, 4096, -1});
    session->setCheckResults(0, {{u"galaga"_s, checked(RomStatus::Bad, "gg1-2")}, {u"dkong"_s, notFound}});
    session->setCheckResults(1, {{u"galaga"_s, notFound}, {u"dkong"_s, notFound}});
    EXPECT_EQ(session->buildToRun(u"galaga"_s), 0) << "the older build runs it";
    ASSERT_NE(session->games().checkResult(u"galaga"_s), nullptr);
    EXPECT_TRUE(runsWithWarnings(*session->games().checkResult(u"galaga"_s)));
    EXPECT_TRUE(session->canRun(u"galaga"_s));
    EXPECT_FALSE(session->canRun(u"dkong"_s)) << "neither build's emulator runs it";
    EXPECT_EQ(session->checkSummaryOf(u"galaga"_s),
              u"Bad (runs with warnings) in 0.37b16: gg1-2: wrong CRC (expected: 1a2b3c4d found: 00000000); Bad "
              "(cannot run) in 0.60: gg1-3: not found"_s);
}

TEST_F(SessionBuildsTest, EachGameRunsWithTheBuildWhereItIsGoodUnlessPinned)
{
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->noteListingMade(0, u"0.37b16"_s);
    session->noteListingMade(1, u"0.60"_s);
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    EXPECT_EQ(session->games().shownTitles(), (QStringList{u"\"Donkey Kong\""_s, u"\"Galaga\""_s, u"\"Pac-Man\""_s}));

    session->setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Good)},
                                 {u"galaga"_s, checked(RomStatus::Good)},
                                 {u"dkong"_s, checked(RomStatus::Missing)}});
    session->setCheckResults(1, {{u"pacman"_s, checked(RomStatus::Good)},
                                 {u"galaga"_s, checked(RomStatus::Bad, "gg1-2")},
                                 {u"dkong"_s, checked(RomStatus::Good)}});
    EXPECT_EQ(session->buildToRun(u"galaga"_s), 0);
    EXPECT_EQ(session->buildToRun(u"pacman"_s), 1) << "good in both: the newer";
    EXPECT_EQ(session->buildToRun(u"dkong"_s), 1);
    EXPECT_EQ(session->games().checkResult(u"galaga"_s)->status, RomStatus::Good) << "the list's mark: the best";
    EXPECT_EQ(
        session->checkSummaryOf(u"galaga"_s),
        u"Good in 0.37b16; Bad (runs with warnings) in 0.60: gg1-2: wrong CRC (expected: 1a2b3c4d found: 00000000)"_s);
    EXPECT_TRUE(session->canRun(u"dkong"_s)) << "good in the newer build only";

    // The launch script is written in the folder of the build that runs the game.
    const QStringList profile{u"cheat"_s};
    writeLaunchScriptOf(session->fileSlot(), planned(*session, profile, u"galaga"_s));
    EXPECT_TRUE(older.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -cheat"));
    EXPECT_FALSE(newer.exists(u"RUNMAME.BAT"_s));
    writeLaunchScriptOf(session->fileSlot(), planned(*session, profile, u"dkong"_s));
    EXPECT_TRUE(newer.exists(u"RUNMAME.BAT"_s));

    // An option the newer build refused stays off its launch line, not off the older one's, and
    // is kept with the build.
    EXPECT_EQ(session->noteUnknownOptions(1, {u"cheat"_s, u"vsync"_s}), (QStringList{u"cheat"_s, u"vsync"_s}));
    EXPECT_EQ(session->noteUnknownOptions(1, {u"cheat"_s}), QStringList()) << "known already";
    writeLaunchScriptOf(session->fileSlot(), planned(*session, {u"cheat"_s, u"sr 22050"_s}, u"dkong"_s));
    EXPECT_TRUE(newer.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -sr 22050 -soundcard 1 \r\n"));
    writeLaunchScriptOf(session->fileSlot(), planned(*session, {u"cheat"_s, u"sr 22050"_s}, u"galaga"_s));
    EXPECT_TRUE(older.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -cheat -sr 22050 -soundcard 1 \r\n"));

    // A pin wins over the check, and is kept in the player's file for the next start (where the
    // player's records bring it back: the window's tests start again that way).
    session->records().pinBuild(u"galaga"_s, 1);
    EXPECT_EQ(session->buildToRun(u"galaga"_s), 1);
    const QString newerPath = session->builds()[1].hostPath();
    restart();
    EXPECT_EQ(pinsKept(), (QHash<QString, QString>{{u"galaga"_s, newerPath}}));
    EXPECT_EQ(session->records().pinnedBuild(u"galaga"_s), 1);
    EXPECT_EQ(session->builds()[1].unknownOptions, (QStringList{u"cheat"_s, u"vsync"_s}));
    EXPECT_EQ(session->buildToRun(u"galaga"_s), 1);
    session->records().pinBuild(u"galaga"_s, -1);
    EXPECT_EQ(session->records().pinnedBuild(u"galaga"_s), -1);
    session->records().pinBuild(u"pacman"_s, 1);
    session->records().pinBuild(u"dkong"_s, 0);
    EXPECT_EQ(pinsKept(),
              (QHash<QString, QString>{{u"pacman"_s, newerPath}, {u"dkong"_s, session->builds()[0].hostPath()}}));

    // Removing the build lets go of its pins; the list loses the sets it alone listed.
    session->removeBuild(1);
    EXPECT_EQ(session->records().pinnedBuild(u"pacman"_s), -1);
    EXPECT_EQ(session->records().pinnedBuild(u"dkong"_s), 0);
    EXPECT_EQ(session->buildToRun(u"pacman"_s), 0);
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    EXPECT_EQ(session->games().shownTitles(), (QStringList{u"\"Galaga\""_s, u"\"Pac-Man\""_s}));
    restart();
    EXPECT_EQ(pinsKept(), (QHash<QString, QString>{{u"dkong"_s, session->builds()[0].hostPath()}}));
    EXPECT_EQ(session->records().pinnedBuild(u"pacman"_s), -1);
    EXPECT_EQ(session->records().pinnedBuild(u"dkong"_s), 0);
}

TEST_F(SessionBuildsTest, AGamesOwnOptionsLiveInTheMameCfgOfTheBuildThatRunsIt)
{
    const auto rowOf = [](const char *keyword) -> const OptionRow & {
        for (const OptionRow &row : optionTable()) {
            if (row.keyword == QLatin1StringView(keyword))
                return row;
        }
        throw std::logic_error(keyword);
    };
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->noteListingMade(0, u"0.37b16"_s);
    session->noteListingMade(1, u"0.60"_s);
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    QStringList notices;
    QObject::connect(session.get(), &Session::notice, [&](const QString &text) { notices.append(text); });
    // What the player gave galaga while it ran with the default build stays that build's.
    const QByteArray olderCfg = "[config]\r\nvsync = yes\r\n\r\n[galaga]\r\nvsync = no\r\nsamplerate = 11025\r\n";
    older.write(u"MAME.CFG"_s, olderCfg);
    session->records().pinBuild(u"galaga"_s, 1);
    const int galaga = int(session->games().shownTitles().indexOf(u"\"Galaga\""_s));
    session->selectRow(galaga);
    EXPECT_EQ(session->optionsBuild(u"galaga"_s), 1);
    EXPECT_EQ(session->ownOptionCount(u"galaga"_s), 0) << "the newer build's file has none for it";
    EXPECT_FALSE(session->gameOptions(u"galaga"_s)[std::size_t(&rowOf("vsync") - optionTable().data())]);

    session->setGameOption(u"galaga"_s, rowOf("cheat"), {true, {}});
    EXPECT_EQ(newer.read(u"MAME.CFG"_s), "[galaga]\r\ncheat = yes\r\n");
    EXPECT_EQ(older.read(u"MAME.CFG"_s), olderCfg);
    EXPECT_EQ(session->ownOptionCount(u"galaga"_s), 1);
    EXPECT_EQ(session->ownOptionCounts(), (QHash<QString, int>{{u"galaga"_s, 1}}))
        << "the default build's [galaga] holds nothing for a game it does not run";
    EXPECT_EQ(session->ownOptionCount(u"galaga"_s), 1) << "the details still count the file that runs it";
    // Its launch line leaves out the options of the file it reads, and only those.
    const QStringList profile{u"cheat"_s, u"vsync"_s, u"sr 22050"_s};
    EXPECT_EQ(planned(*session, profile, u"galaga"_s).options.text, u"-vsync -sr 22050 -soundcard 1 "_s);

    // Reset touches the newer build's file alone: the lines in the default build's stay.
    OptionMask all{};
    all.fill(true);
    session->resetGameOptions(u"galaga"_s, all);
    EXPECT_EQ(newer.read(u"MAME.CFG"_s), "[galaga]\r\n");
    EXPECT_EQ(older.read(u"MAME.CFG"_s), olderCfg);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();

    // Back to the default build: its file's options hold again, and the player is told that the
    // options given with the other build stay in its file.
    session->setGameOption(u"galaga"_s, rowOf("cheat"), {true, {}});
    session->records().pinBuild(u"galaga"_s, 0);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.front().contains(u"galaga"_s) && notices.front().contains(u"0.60"_s) &&
                notices.front().contains(u"0.37b16"_s))
        << notices.front().toStdString();
    EXPECT_EQ(session->ownOptionCount(u"galaga"_s), 2);
    EXPECT_EQ(planned(*session, profile, u"galaga"_s).options.text, u"-cheat -soundcard 1 "_s);
    session->records().pinBuild(u"galaga"_s, 0);
    EXPECT_EQ(notices.size(), 1) << "said when the build changes, not again";
}

TEST_F(SessionBuildsTest, OtherBuildsAddTheSetsTheDefaultDoesNotListWhateverTheirCatalogueHolds)
{
    TempDosDir third;
    TempDosDir failed;
    third.write(u"QZFLIST.MGL"_s,
                "Name:     Description:\r\ndkong     \"Donkey Kong (again)\"\r\nxevious   \"Xevious\"\r\n");
    // The emulator's error text in place of a listing adds no game.
    failed.write(u"QZFLIST.MGL"_s, "Illegal command: MAME.EXE.\r\n");
    TempDosDir unlisted;
    GameListing listing = readAllTitles(session->fileSlot(), older.dos() + u'\\').games;
    addOtherBuildsSets(listing,
                       {newer.dos() + u'\\', failed.dos() + u'\\', unlisted.dos() + u'\\', third.dos() + u'\\'});
    EXPECT_EQ(listing.titles(),
              (QStringList{u"\"Donkey Kong\""_s, u"\"Galaga\""_s, u"\"Pac-Man\""_s, u"\"Xevious\""_s}));
    const QStringList before = listing.titles();
    addOtherBuildsSets(listing, {newer.dos() + u'\\'});
    EXPECT_EQ(listing.titles(), before);
}

TEST_F(SessionBuildsTest, WithoutInformationAnyBuildsArchiveMakesASetAvailable)
{
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    struct Case {
        const char *set;
        bool available;
    };
    for (const Case c : {Case{"galaga", true}, Case{"dkong", true}, Case{"pacman", false}})
        EXPECT_EQ(session->canRun(QString::fromLatin1(c.set)), c.available) << c.set;
    // Read on a worker: the list changes when every build's sets are read.
    QEventLoop listed;
    QObject::connect(session.get(), &Session::listedChanged, &listed, &QEventLoop::quit);
    QTimer::singleShot(10'000, &listed, &QEventLoop::quit);
    session->showAvailable();
    EXPECT_EQ(session->games().shownTitles(), QStringList()) << "nothing waits for the reading";
    listed.exec();
    EXPECT_EQ(session->games().shownTitles(), (QStringList{u"\"Donkey Kong\""_s, u"\"Galaga\""_s}));

    // Once a build's check has checked a set, what it found decides.
    session->setCheckResults(1, {{u"dkong"_s, checked(RomStatus::Missing)}});
    EXPECT_FALSE(session->canRun(u"dkong"_s));
    session->setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Good)}});
    EXPECT_TRUE(session->canRun(u"pacman"_s)) << "a clone good through its parent's archive";
}

// Builds written into the settings file by hand: what cannot be a build (a step up a folder,
// another drive, a relative path, the drive alone, a network share, a "default" that is neither
// true nor false) is refused in one message naming each entry, and stays in the file as it was
// when the list is written again.
TEST_F(SessionBuildsTest, HandEditedBuildsThatCannotBeBuildsAreSaidAndKeptInTheFile)
{
    TempDosDir third;
    third.write(u"MAME.EXE"_s, "emulator");
    // As the settings file writes a backslash: twice.
    const auto written = [](QString path) { return path.replace(u"\\"_s, u"\\\\"_s).toUtf8(); };
    struct Entry {
        QString path;
        QByteArray isDefault; // empty: no such key
    };
    const std::vector<Entry> refused{
        {older.dos() + u"\\..\\MAME060\\MAME.EXE"_s, {}},
        {u"D:\\MAME060\\MAME.EXE"_s, {}},
        {u"MAME060\\MAME.EXE"_s, {}},
        {u"C:\\"_s, {}},
        {u"\\\\server\\share\\MAME.EXE"_s, {}},
        {third.dos(u"MAME.EXE"_s), "maybe"},
    };
    QByteArray ini = "[builds]\n";
    int index = 0;
    for (const Entry &entry : refused) {
        ++index;
        ini += QByteArray::number(index) + "\\path=" + written(entry.path) + '\n';
        if (!entry.isDefault.isEmpty())
            ini += QByteArray::number(index) + "\\default=" + entry.isDefault + '\n';
    }
    ++index;
    ini += QByteArray::number(index) + "\\path=" + written(newer.dos(u"MAME.EXE"_s)) + "\n" +
           QByteArray::number(index) + "\\default=false\n";
    ini += "size=" + QByteArray::number(index) + '\n';
    program.write(u"data/Kivrel-window.ini"_s, ini);

    session.reset();
    session = std::make_unique<Session>(&programDir, program.host(u"data"_s));
    QStringList notices;
    QObject::connect(session.get(), &Session::notice, [&notices](const QString &text) { notices << text; });
    session->readLocationFile();
    ASSERT_EQ(session->builds().size(), 2u) << "the default and the one build that can be one";
    EXPECT_EQ(session->builds()[1].location.path, newer.dos(u"MAME.EXE"_s));
    ASSERT_EQ(notices.size(), 1);
    for (const Entry &entry : refused)
        EXPECT_TRUE(notices[0].contains(entry.path)) << entry.path.toStdString() << "\n" << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(u"maybe"_s)) << notices[0].toStdString();

    // The list written again (a build renamed) keeps every entry it could not read, as it was.
    session->renameBuild(1, u"Newer"_s);
    QSettings kept(program.host(u"data/Kivrel-window.ini"_s), QSettings::IniFormat);
    const int count = kept.beginReadArray(u"builds"_s);
    QHash<QString, QString> defaults; // path: its "default" as written
    for (int i = 0; i < count; ++i) {
        kept.setArrayIndex(i);
        defaults.insert(kept.value(u"path"_s).toString(), kept.value(u"default"_s).toString());
    }
    kept.endArray();
    for (const Entry &entry : refused) {
        ASSERT_TRUE(defaults.contains(entry.path)) << entry.path.toStdString();
        EXPECT_EQ(defaults.value(entry.path), QString::fromUtf8(entry.isDefault)) << entry.path.toStdString();
    }
    EXPECT_TRUE(defaults.contains(newer.dos(u"MAME.EXE"_s)));

    // Said once a session, not again when the list is read again for another emulator.
    session->chooseEmulator(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    EXPECT_EQ(notices.size(), 1);
}

// Two Kivrels change the build list: each writes what it changed and keeps the builds the other
// added meanwhile, and a build one of them removed goes.
TEST_F(SessionBuildsTest, TwoKivrelsChangingTheBuildListKeepEachOthersBuilds)
{
    TempDosDir third;
    third.write(u"MAME.EXE"_s, "emulator");
    Session other(&programDir, program.host(u"data"_s));
    other.readLocationFile();
    ASSERT_EQ(other.builds().size(), 1u);

    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    other.renameBuild(0, u"Older"_s); // the other Kivrel never saw the build added
    restart();
    ASSERT_EQ(session->builds().size(), 2u);
    EXPECT_EQ(session->builds()[0].name, u"Older"_s);
    EXPECT_EQ(session->builds()[1].location.path, newer.dos(u"MAME.EXE"_s));

    other.addBuild(third.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->removeBuild(1);
    restart();
    ASSERT_EQ(session->builds().size(), 2u);
    EXPECT_EQ(session->builds()[1].location.path, third.dos(u"MAME.EXE"_s));
}

// A version the player types orders the builds as a learnt one does, and a listing made again
// keeps it; cleared, the next listing's version comes back.
TEST_F(SessionBuildsTest, AVersionThePlayerTypesOrdersTheBuildsAndOutlivesTheNextListing)
{
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->noteListingMade(0, u"0.37b16"_s);
    session->noteListingMade(1, QString()); // a build that names no version anywhere
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    const auto goodInBoth = [this] {
        session->setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Good)}});
        session->setCheckResults(1, {{u"pacman"_s, checked(RomStatus::Good)}});
    };
    goodInBoth();
    EXPECT_EQ(session->buildToRun(u"pacman"_s), 0) << "a version known is newer than none";

    // Typed as the releases came: a beta before its release, 0.37b7 before 0.37b16.
    struct Case {
        QString typed;
        qsizetype runs;
    };
    for (const Case &c : {Case{u"0.37b7"_s, 0}, Case{u"0.53"_s, 1}, Case{u"0.36"_s, 0}, Case{u" 0.60 "_s, 1}}) {
        session->typeBuildVersion(1, c.typed);
        EXPECT_EQ(session->buildToRun(u"pacman"_s), c.runs) << c.typed.toStdString();
    }
    EXPECT_EQ(session->builds()[1].version, u"0.60"_s);
    session->noteListingMade(1, u"0.56"_s);
    EXPECT_EQ(session->builds()[1].version, u"0.60"_s) << "typed: kept over what the listing learnt";
    restart();
    ASSERT_EQ(session->builds().size(), 2u);
    EXPECT_EQ(session->builds()[1].version, u"0.60"_s);
    EXPECT_TRUE(session->builds()[1].versionTyped);

    session->typeBuildVersion(1, QString());
    EXPECT_FALSE(session->builds()[1].versionTyped);
    session->noteListingMade(1, u"0.56"_s);
    EXPECT_EQ(session->builds()[1].version, u"0.56"_s);
}

// A build whose emulator does not know "-listinfo" (only "-listclones") checks none of its sets:
// the details say so for it, instead of "not in" it, and its sets are listed and run as before.
TEST_F(SessionBuildsTest, ABuildWithoutGameInformationIsNotCheckedRatherThanWithoutTheSet)
{
    session->addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
    session->noteListingMade(0, u"0.37b16"_s);
    session->noteListingMade(1, u"0.30"_s);
    session->showListing(session->readCatalogue().result(), FileLook(), GameModel::Shown::All);
    const auto named = [](const QString &set) {
        GameInfo info;
        info.name = set;
        return info;
    };
    session->setInformation(0, {{u"pacman"_s, named(u"pacman"_s)}, {u"galaga"_s, named(u"galaga"_s)}}, true);
    session->setCheckResults(0, {{u"pacman"_s, checked(RomStatus::Good)}, {u"galaga"_s, checked(RomStatus::Good)}});
    // What its clones listing named: one clone, and nothing of its other sets.
    GameInfo clone = named(u"mspacman"_s);
    clone.cloneOf = u"pacman"_s;
    session->setInformation(1, {{u"mspacman"_s, clone}}, false);
    EXPECT_EQ(session->checkSummaryOf(u"pacman"_s), u"Good in 0.37b16; not checked (no game information) in 0.30"_s);
    EXPECT_EQ(session->checkSummaryOf(u"mspacman"_s), u"not in 0.37b16; not checked (no game information) in 0.30"_s);
    EXPECT_EQ(session->buildToRun(u"pacman"_s), 0);
    EXPECT_TRUE(session->canRun(u"dkong"_s)) << "listed by it alone, its archive in its ROMS";
    EXPECT_EQ(session->buildToRun(u"dkong"_s), 1) << "run by the build whose ROMS holds it";
    EXPECT_EQ(session->buildToRun(u"galaga"_s), 0);
    EXPECT_EQ(session->games().shownTitles(), (QStringList{u"\"Donkey Kong\""_s, u"\"Galaga\""_s, u"\"Pac-Man\""_s}));
}
