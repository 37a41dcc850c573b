// Run Game without a window: the plan the session makes for a set (the build, its MAME.CFG, what
// is left off the line, DOSBox's setup, what refuses the start) and the playing of it (the start
// asked of the platform, and what the game's end counts and says).

#include "catalogue/gamelaunch.h"
#include "catalogue/session.h"
#include "platform/failure.h"
#include "platform/services.h"
#include "support/tempdir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// The sound card's place in the option table.
std::size_t soundCardRow()
{
    return std::size_t(optionOfCheckBox(u"chkSoundCard"_s) - optionTable().data());
}

SetCheck checked(RomStatus status)
{
    SetCheck check;
    check.status = status;
    return check;
}

// A program start that keeps what it was asked to start and the watch on its end, which the test
// ends as DOSBox would.
class RecordingStart final : public ProgramStart {
public:
    using ProgramStart::start;
    void start(const DosCommand &command, WindowStyle style, const StartSetup &setup) override
    {
        commands.push_back(command);
        styles.push_back(style);
        setups.push_back(setup);
    }
    bool waitForLast(int) override { return true; }
    void whenLastEnds(int, std::function<void(bool)> done) override { m_done = std::move(done); }
    EmulatorEnd lastEnd() const override { return end; }

    // DOSBox has ended, the emulator with this end.
    void endWith(EmulatorEnd emulatorEnd)
    {
        end = std::move(emulatorEnd);
        if (const auto done = std::exchange(m_done, {}))
            done(true);
    }

    std::vector<DosCommand> commands;
    std::vector<WindowStyle> styles;
    std::vector<StartSetup> setups;
    EmulatorEnd end;

private:
    std::function<void(bool)> m_done;
};

// An emulator with three games in its folder (and another build of it beside, to be added), a
// session on it and the launch that plays its games.
class GameLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        ASSERT_TRUE(older.isValid() && newer.isValid());
        for (const TempDosDir *dir : {&older, &newer}) {
            dir->write(u"MAME.EXE"_s, "emulator");
            dir->write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman    \"Pac-Man\"\r\n"
                                         "galaga    \"Galaga\"\r\ndkong     \"Donkey Kong\"\r\n");
            for (const QString &set : {u"pacman"_s, u"galaga"_s, u"dkong"_s})
                dir->write(u"ROMS/"_s + set + u".zip"_s, "zip");
        }
        session.chooseEmulator(older.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
        QObject::connect(&launch, &GameLaunch::ended, [this](const GameEnd &end) { ends.push_back(end); });
    }

    // The newer build beside the default one; the check found dkong good in it alone.
    void addNewerBuild()
    {
        session.addBuild(newer.dos(u"MAME.EXE"_s), u"MAME.EXE"_s);
        session.noteListingMade(0, u"0.37b16"_s);
        session.noteListingMade(1, u"0.60"_s);
        for (const qsizetype build : {0, 1}) {
            session.setCheckResults(build, {{u"pacman"_s, checked(RomStatus::Good)},
                                            {u"galaga"_s, checked(RomStatus::Good)},
                                            {u"dkong"_s, checked(build == 1 ? RomStatus::Good : RomStatus::Missing)}});
        }
    }

    int argc = 1;
    char name[8] = "kivrel";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;

    TempDosDir program;
    TempDosDir older;
    TempDosDir newer;
    FakeProgramDir programDir{program.dos()};
    Session session{&programDir, program.host(u"data"_s)};
    RecordingStart programs;
    GameLaunch launch{session, programs};
    std::vector<GameEnd> ends;
};

} // namespace

TEST_F(GameLaunchTest, WithOneBuildThePlanIsTheProfilesLineInTheEmulatorsFolder)
{
    const QStringList profile{u"vsync"_s, u"soundcard 1"_s, u"joy fspro"_s};
    const LaunchPlan plan = planned(session, profile, u"pacman"_s, u"\"Pac-Man\""_s);
    EXPECT_EQ(plan.build, 0);
    EXPECT_EQ(plan.location, session.location());
    EXPECT_TRUE(plan.buildLabel.isEmpty()) << "one build: none to name";
    EXPECT_EQ(plan.options.text, u"-vsync -soundcard 1 -joy fspro "_s);
    EXPECT_EQ(plan.gameProfile, profile);
    EXPECT_EQ(plan.dosbox.configuration, dosBoxSetup(profile, true).configuration);
    EXPECT_EQ(plan.command, (DosCommand{older.dos() + u'\\', u"RUNMAME.BAT"_s, u"pacman"_s}));
    EXPECT_TRUE(plan.refusal.isEmpty());
    EXPECT_TRUE(plan.emulatorMissing.isEmpty());
    EXPECT_TRUE(plan.missingDpmiHost.isEmpty());

    // For another kind of DOSBox, its configuration in that kind's words.
    LaunchPlan staging = session.planLaunch(u"pacman"_s);
    session.planOptions(staging, profile, dosBoxDialect(DosBoxKind::Staging));
    EXPECT_EQ(staging.dosBoxKind, DosBoxKind::Staging);
    EXPECT_EQ(staging.dosbox.configuration,
              dosBoxSetup(profile, true, dosBoxDialect(DosBoxKind::Staging)).configuration);
    EXPECT_NE(staging.dosbox.configuration, plan.dosbox.configuration);
    EXPECT_EQ(staging.options.text, plan.options.text);

    // The script written from the plan holds the plan's line, and nothing is started by it.
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), plan).text, plan.options.text);
    EXPECT_TRUE(older.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -vsync -soundcard 1 -joy fspro \r\n"));
    EXPECT_TRUE(programs.commands.empty());

    // Started: the plan's command, maximised, with its configuration and the emulator's words kept.
    launch.start(plan);
    ASSERT_EQ(programs.commands.size(), 1u);
    EXPECT_EQ(programs.commands.front(), plan.command);
    EXPECT_EQ(programs.styles.front(), WindowStyle::MaximizedFocus);
    EXPECT_EQ(programs.setups.front().configuration, plan.dosbox.configuration);
    EXPECT_TRUE(programs.setups.front().recordOutput);
}

TEST_F(GameLaunchTest, WithSeveralBuildsThePlanFollowsTheCheckOrThePinAndThatBuildsOwnFiles)
{
    addNewerBuild();
    // Only the newer build's MAME.CFG gives pacman a value of its own; the newer build refused
    // -cheat when it was last started.
    newer.write(u"MAME.CFG"_s, "[pacman]\r\nsamplerate = 11025\r\n");
    session.noteUnknownOptions(1, {u"cheat"_s});
    const QStringList profile{u"cheat"_s, u"sr 22050"_s, u"vsync"_s};

    const LaunchPlan galaga = planned(session, profile, u"galaga"_s);
    EXPECT_EQ(galaga.build, 1) << "good in both: the newer";
    const LaunchPlan dkong = planned(session, profile, u"dkong"_s);
    EXPECT_EQ(dkong.build, 1) << "good in the newer alone";
    EXPECT_EQ(dkong.location.path, newer.dos(u"MAME.EXE"_s));
    EXPECT_EQ(dkong.buildLabel, u"0.60"_s);
    EXPECT_EQ(dkong.options.text, u"-sr 22050 -vsync -soundcard 1 "_s) << "the option the build refused is left out";
    EXPECT_EQ(dkong.command.folder, newer.dos() + u'\\');
    ASSERT_TRUE(dkong.check.has_value());
    EXPECT_EQ(dkong.check->status, RomStatus::Good) << "what the check found in the build it runs with";

    // The game's own value, in the MAME.CFG of the build it runs with, wins over the profile's:
    // off the line, and DOSBox follows it.
    const LaunchPlan pacman = planned(session, profile, u"pacman"_s);
    ASSERT_EQ(pacman.build, 1);
    EXPECT_EQ(pacman.options.text, u"-vsync -soundcard 1 "_s);
    EXPECT_EQ(pacman.gameProfile, (QStringList{u"cheat"_s, u"vsync"_s, u"sr 11025"_s, u"soundcard 1"_s}));
    writeLaunchScriptOf(session.fileSlot(), pacman);
    EXPECT_TRUE(newer.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -vsync -soundcard 1 \r\n"));
    EXPECT_FALSE(older.exists(u"RUNMAME.BAT"_s));

    // Pinned to the older build: its folder, its (missing) MAME.CFG, its full line.
    session.records().pinBuild(u"pacman"_s, 0);
    const LaunchPlan pinned = planned(session, profile, u"pacman"_s);
    EXPECT_EQ(pinned.build, 0);
    EXPECT_EQ(pinned.options.text, u"-cheat -sr 22050 -vsync -soundcard 1 "_s);
    EXPECT_EQ(pinned.gameProfile, profile + QStringList{u"soundcard 1"_s});
    EXPECT_EQ(pinned.command.folder, older.dos() + u'\\');
    session.records().pinBuild(u"dkong"_s, 0);
    EXPECT_EQ(planned(session, profile, u"dkong"_s).check->status, RomStatus::Missing);
}

TEST_F(GameLaunchTest, ThePlanSaysWhatRefusesOrMissesTheStart)
{
    // A set name DOS would read as a redirection, and a line longer than DOS passes on.
    EXPECT_FALSE(planned(session, {u"vsync"_s}, u"pac>man"_s).refusal.isEmpty());
    QStringList longProfile;
    for (int i = 0; i < 20; ++i)
        longProfile.append(u"sr 22050"_s);
    EXPECT_TRUE(planned(session, longProfile, u"pacman"_s).refusal.contains(u"126"_s));

    // An emulator built with DJGPP without CWSDPMI.EXE beside it: the plan names the host.
    older.write(u"MAME.EXE"_s, QByteArray("MZ") + QByteArray(500, '\0') + "go32stub, v 2.02T");
    const LaunchPlan needsHost = planned(session, {}, u"pacman"_s);
    EXPECT_TRUE(needsHost.missingDpmiHost.contains(u"CWSDPMI"_s)) << needsHost.missingDpmiHost.toStdString();
    older.write(u"CWSDPMI.EXE"_s, "MZ");
    EXPECT_TRUE(planned(session, {}, u"pacman"_s).missingDpmiHost.isEmpty());

    // The emulator gone from its folder: the plan says so, and the launch starts nothing.
    QFile::remove(older.host(u"MAME.EXE"_s));
    const LaunchPlan gone = planned(session, {}, u"pacman"_s);
    EXPECT_TRUE(gone.emulatorMissing.contains(u"MAME.EXE"_s));
    EXPECT_THROW(launch.start(gone), Failure);
    EXPECT_TRUE(programs.commands.empty());

    // No game selected: a plan for the script alone.
    const LaunchPlan none = planned(session, {u"vsync"_s}, QString());
    EXPECT_EQ(none.options.text, u"-vsync "_s);
    EXPECT_TRUE(none.command.file.isEmpty());
}

TEST_F(GameLaunchTest, WhatDosBoxCannotHonourIsSaidOnceForTheSameOptions)
{
    const LaunchPlan pas = planned(session, {u"soundcard 2"_s}, u"pacman"_s);
    const QString notice = notHonouredMessage(pas.dosbox.notHonoured);
    EXPECT_TRUE(notice.contains(u"Pro Audio Spectrum"_s));
    // The build's version is unknown: the first notice also says how the card is numbered, once.
    const QString first = launch.notHonouredNotice(pas);
    EXPECT_TRUE(first.startsWith(notice)) << first.toStdString();
    EXPECT_TRUE(first.contains(u"-soundcard 3 (builds up to 0.34 take -soundcard 2)"_s)) << first.toStdString();
    EXPECT_TRUE(launch.notHonouredNotice(pas).isEmpty()) << "said already";
    EXPECT_TRUE(launch.notHonouredNotice(planned(session, {u"soundcard 1"_s}, u"pacman"_s)).isEmpty());
    EXPECT_EQ(launch.notHonouredNotice(pas), notice) << "said again after other options, the numbers not again";
}

TEST_F(GameLaunchTest, OnlyAnEndWithCodeZeroIsAPlayAndOnlyAnotherCodeSaysTheEmulatorsWords)
{
    session.showListing(session.readCatalogue().result(), FileLook(), GameModel::Shown::All);
    struct Case {
        const char *name;
        std::optional<int> code;
        QByteArray output;
        bool counted;
        QString said; // a word the message quotes; empty: no message
    };
    const Case cases[] = {
        {"NormalEnd", 0, "ERROR: a warning that reads like an error\r\n", true, {}},
        {"RomMissing", 1, "pacman.6e NOT FOUND\r\n", false, u"pacman.6e NOT FOUND"_s},
        {"NoCodeRecorded", std::nullopt, {}, false, {}},
    };
    int played = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        launch.start(planned(session, {}, u"pacman"_s, u"\"Pac-Man\""_s));
        EXPECT_TRUE(ends.empty()) << "nothing until DOSBox ends";
        programs.endWith(EmulatorEnd{c.code, c.output, false});
        ASSERT_EQ(ends.size(), 1u);
        const GameEnd &end = ends.front();
        EXPECT_EQ(end.plan.romSet, u"pacman"_s);
        EXPECT_EQ(end.emulator.exitCode, c.code);
        EXPECT_EQ(end.playCounted, c.counted);
        played += c.counted ? 1 : 0;
        EXPECT_EQ(session.games().playerRecord(u"pacman"_s).timesPlayed, played);
        if (c.said.isEmpty()) {
            EXPECT_FALSE(end.message.has_value());
        } else {
            ASSERT_TRUE(end.message.has_value());
            EXPECT_TRUE(end.message->text.startsWith(u"\"Pac-Man\" (pacman) did not start"_s))
                << end.message->text.toStdString();
            EXPECT_TRUE(end.message->quote.contains(c.said)) << end.message->quote.toStdString();
        }
    }
    EXPECT_TRUE(session.games().playerRecord(u"pacman"_s).lastPlayed.isValid());
    // A second end of the same start counts nothing more.
    programs.endWith(EmulatorEnd{0, {}, false});
    EXPECT_EQ(session.games().playerRecord(u"pacman"_s).timesPlayed, played);
}

TEST_F(GameLaunchTest, AnOptionABuildRefusesIsLearntAndSaidWithTheBuildsName)
{
    addNewerBuild();
    launch.start(planned(session, {u"cheat"_s, u"vsync"_s}, u"dkong"_s, u"\"Donkey Kong\""_s));
    programs.endWith(EmulatorEnd{1, "error: unknown option -cheat\r\n", false});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().learntOptions, QStringList{u"cheat"_s});
    ASSERT_TRUE(ends.front().message.has_value());
    EXPECT_TRUE(ends.front().message->text.startsWith(u"\"Donkey Kong\" (dkong) with the build 0.60 did not start"_s))
        << ends.front().message->text.toStdString();
    EXPECT_TRUE(ends.front().message->text.contains(u"leaves -cheat out of the build 0.60's launch line"_s));
    // Kivrel's sentence stands apart: the emulator's words follow "The emulator said:" alone.
    EXPECT_TRUE(ends.front().message->text.endsWith(u"start the game again. The emulator said:"_s))
        << ends.front().message->text.toStdString();
    EXPECT_EQ(ends.front().message->quote, u"error: unknown option -cheat"_s);
    EXPECT_EQ(planned(session, {u"cheat"_s, u"vsync"_s}, u"dkong"_s).options.text, u"-vsync -soundcard 1 "_s);

    // Words that are no refusal of an option on that line teach nothing, and say nothing of it.
    ends.clear();
    launch.start(planned(session, {u"vsync"_s}, u"dkong"_s, u"\"Donkey Kong\""_s));
    programs.endWith(EmulatorEnd{
        1, "This build reports an unknown option -vsync when it is old.\r\nerror: unknown option -sr\r\n", false});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends.front().learntOptions.isEmpty());
    EXPECT_FALSE(ends.front().message->text.contains(u"Kivrel leaves"_s)) << ends.front().message->text.toStdString();
    EXPECT_EQ(session.builds()[1].unknownOptions, QStringList{u"cheat"_s});

    // Forgotten from Emulators…: the option is on the build's line again.
    session.forgetUnknownOptions(1);
    EXPECT_TRUE(session.builds()[1].unknownOptions.isEmpty());
    EXPECT_EQ(planned(session, {u"cheat"_s, u"vsync"_s}, u"dkong"_s).options.text, u"-cheat -vsync -soundcard 1 "_s);
}

TEST_F(GameLaunchTest, APlayMadeWithABuildRemovedMeanwhileIsShownAtOnce)
{
    addNewerBuild();
    session.showListing(session.readCatalogue().result(), FileLook(), GameModel::Shown::All);
    launch.start(planned(session, {}, u"dkong"_s));
    ASSERT_EQ(programs.commands.back().folder, newer.dos() + u'\\');
    session.removeBuild(1);
    programs.endWith(EmulatorEnd{0, {}, false});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends.front().playCounted);
    const PlayerRecord record = session.games().playerRecord(u"dkong"_s);
    EXPECT_EQ(record.timesPlayed, 1);
    EXPECT_TRUE(record.lastPlayed.isValid()) << "\"Played:\" reads the play, not Never";
}

namespace {

// A setting of DOSBox's configuration: the value of key in [section]; empty when not there.
QString setting(const QStringList &configuration, const QString &section, const QString &key)
{
    QString current;
    for (const QString &line : configuration) {
        if (line.startsWith(u'['))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

// The card the profile chooses, or the Sound Blaster where it chooses none, reaches the emulator
// by the number its build gives that card, and DOSBox as the matching device.
TEST_F(GameLaunchTest, EveryGameGetsASoundCardByItsBuildsOwnNumber)
{
    struct Case {
        const char *name;
        QString version; // empty: not learnt
        QStringList profile;
        QString line;
        QString sbtype, gus;
        bool byDefault;
        bool guessSaid;
    };
    // In this order: the session's build learns the versions one after another.
    const Case cases[] = {
        {"unknown version: as 0.35 on, said",
         {},
         {u"soundcard 4"_s},
         u"-soundcard 5 "_s,
         u"none"_s,
         u"true"_s,
         false,
         true},
        {"unknown version, the Sound Blaster: nothing to say",
         {},
         {u"soundcard 1"_s},
         u"-soundcard 1 "_s,
         u"sb16"_s,
         u"false"_s,
         false,
         false},
        {"no card chosen: a Sound Blaster",
         u"0.37b16"_s,
         {u"vsync"_s},
         u"-vsync -soundcard 1 "_s,
         u"sb16"_s,
         u"false"_s,
         true,
         false},
        {"silence stays silence",
         u"0.37b16"_s,
         {u"soundcard 0"_s},
         u"-soundcard 0 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"Pro Audio Spectrum in 0.37b16",
         u"0.37b16"_s,
         {u"soundcard 2"_s},
         u"-soundcard 3 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"Ultrasound Max in 0.37b16",
         u"0.37b16"_s,
         {u"soundcard 3"_s},
         u"-soundcard 4 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"Ultrasound in 0.37b16",
         u"0.37b16"_s,
         {u"soundcard 4"_s},
         u"-soundcard 5 "_s,
         u"none"_s,
         u"true"_s,
         false,
         false},
        {"Soundscape in 0.37b16",
         u"0.37b16"_s,
         {u"soundcard 6"_s},
         u"-soundcard 7 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"a value the list does not offer: left out, the default given",
         u"0.37b16"_s,
         {u"soundcard 7"_s},
         u"-soundcard 1 "_s,
         u"sb16"_s,
         u"false"_s,
         true,
         false},
        {"a 0.35 beta numbers as 0.35",
         u"0.35b1"_s,
         {u"soundcard 5"_s},
         u"-soundcard 6 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"0.60", u"0.60"_s, {u"soundcard 4"_s}, u"-soundcard 5 "_s, u"none"_s, u"true"_s, false, false},
        {"0.34: the digit as it is",
         u"0.34"_s,
         {u"soundcard 4"_s},
         u"-soundcard 4 "_s,
         u"none"_s,
         u"true"_s,
         false,
         false},
        {"0.35's beta is after 0.34, 0.34's before it",
         u"0.34b3"_s,
         {u"soundcard 2"_s},
         u"-soundcard 2 "_s,
         u"none"_s,
         u"false"_s,
         false,
         false},
        {"0.31", u"0.31"_s, {u"soundcard 6"_s}, u"-soundcard 6 "_s, u"none"_s, u"false"_s, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.version.isEmpty())
            session.noteListingMade(0, c.version);
        const LaunchPlan plan = planned(session, c.profile, u"pacman"_s);
        EXPECT_EQ(plan.options.text, c.line);
        EXPECT_EQ(plan.defaultCard, c.byDefault);
        EXPECT_EQ(setting(plan.dosbox.configuration, u"sblaster"_s, u"sbtype"_s), c.sbtype);
        EXPECT_EQ(setting(plan.dosbox.configuration, u"gus"_s, u"gus"_s), c.gus);
        EXPECT_EQ(!plan.cardNumbersGuess.isEmpty(), c.guessSaid) << plan.cardNumbersGuess.toStdString();
        writeLaunchScriptOf(session.fileSlot(), plan);
        EXPECT_TRUE(older.read(u"RUNMAME.BAT"_s).contains(QByteArray("MAME.EXE %1 " + c.line.toLatin1() + "\r\n")))
            << older.read(u"RUNMAME.BAT"_s).toStdString();
    }
    // The profile keeps the list's digit: the number is the line's alone.
    session.noteListingMade(0, u"0.37b16"_s);
    EXPECT_EQ(planned(session, {u"soundcard 4"_s}, u"pacman"_s).gameProfile, QStringList{u"soundcard 4"_s});
    // No game: the script alone gets no card of its own.
    EXPECT_EQ(planned(session, {u"vsync"_s}, QString()).options.text, u"-vsync "_s);
    // Saved (File > Save): the default build's script numbers the card as that build does.
    EXPECT_EQ(session.writeLaunchScript(QStringList{u"soundcard 4"_s}).text, u"-soundcard 5 "_s);
    EXPECT_TRUE(older.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -soundcard 5 \r\n"));
}

// A game's own section of MAME.CFG: a card of its own stays off the line (the section gives it) and
// DOSBox follows it; a section that leaves the card unchosen gets the Sound Blaster on the line.
// The section holds the card in the build's own numbering, as the emulator reads it.
TEST_F(GameLaunchTest, AGamesOwnCardWinsAndAnOwnNoCardGetsTheDefault)
{
    session.noteListingMade(0, u"0.37b16"_s);
    older.write(u"MAME.CFG"_s, "[pacman]\r\nsoundcard = 5\r\n\r\n[galaga]\r\nsoundcard = -1\r\n");
    ASSERT_TRUE(session.gameOptions(u"pacman"_s)[soundCardRow()]);
    EXPECT_EQ(session.gameOptions(u"pacman"_s)[soundCardRow()]->field, u"4-Ultrasound"_s);
    const LaunchPlan pacman = planned(session, {u"soundcard 1"_s, u"vsync"_s}, u"pacman"_s);
    EXPECT_EQ(pacman.options.text, u"-vsync "_s);
    EXPECT_FALSE(pacman.defaultCard);
    EXPECT_EQ(setting(pacman.dosbox.configuration, u"gus"_s, u"gus"_s), u"true"_s);
    EXPECT_EQ(setting(pacman.dosbox.configuration, u"sblaster"_s, u"sbtype"_s), u"none"_s);

    const LaunchPlan galaga = planned(session, {u"soundcard 4"_s, u"vsync"_s}, u"galaga"_s);
    EXPECT_EQ(galaga.options.text, u"-vsync -soundcard 1 "_s);
    EXPECT_TRUE(galaga.defaultCard);
    EXPECT_EQ(setting(galaga.dosbox.configuration, u"sblaster"_s, u"sbtype"_s), u"sb16"_s);

    // Set for one game on the Audio page: the file gets 0.37b16's number for the Ultrasound.
    session.setGameOption(u"dkong"_s, optionTable()[soundCardRow()], {true, u"4-Ultrasound"_s});
    EXPECT_TRUE(older.read(u"MAME.CFG"_s).contains("[dkong]\r\nsoundcard = 5\r\n"))
        << older.read(u"MAME.CFG"_s).toStdString();
    EXPECT_EQ(setting(planned(session, {}, u"dkong"_s).dosbox.configuration, u"gus"_s, u"gus"_s), u"true"_s);

    // A build that refused -soundcard as unknown is not given one.
    session.noteUnknownOptions(0, {u"soundcard"_s});
    EXPECT_EQ(planned(session, {u"vsync"_s}, u"dkong"_s).options.text, u"-vsync "_s);
}

// Before a game runs, every folder the build's MAME.CFG names for what the emulator writes is
// there: made where missing, a folder of another letter case taken as it is, one outside the
// emulator's folder left alone; one that cannot be made is said, and nothing starts.
TEST_F(GameLaunchTest, AStartMakesTheFoldersTheEmulatorWritesInto)
{
    older.write(u"MAME.CFG"_s,
                "emulate_three = no\r\n[directory]\r\nrompath = .;ROMS\r\ncfg = MYCFG\r\n"
                "snap = PICS\\SNAP\\\r\nnvram = C:\\NV\r\nhi = ..\\HI\r\n\r\n[config]\r\nvsync = no\r\n");
    older.mkdir(u"sta"_s);
    const LaunchPlan plan = planned(session, {}, u"pacman"_s);
    EXPECT_EQ(plan.outputFolders, (QStringList{older.dos(u"MYCFG"_s), older.dos(u"PICS\\SNAP"_s), older.dos(u"STA"_s),
                                               older.dos(u"INP"_s), older.dos(u"MEMCARD"_s)}));
    launch.start(plan);
    ASSERT_EQ(programs.commands.size(), 1u);
    for (const QString &folder : {u"MYCFG"_s, u"PICS/SNAP"_s, u"INP"_s, u"MEMCARD"_s})
        EXPECT_TRUE(QFileInfo(older.host(folder)).isDir()) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(older.host(u"STA"_s))) << "its folder \"sta\" is the one DOS finds";
    EXPECT_FALSE(QFileInfo::exists(older.host(u"CFG"_s))) << "MAME.CFG names another";
    EXPECT_FALSE(QFileInfo::exists(older.host(u"../HI"_s)));

    // Without MAME.CFG, the emulator's own names.
    QFile::remove(older.host(u"MAME.CFG"_s));
    EXPECT_EQ(planned(session, {}, u"pacman"_s).outputFolders,
              (QStringList{older.dos(u"CFG"_s), older.dos(u"SNAP"_s), older.dos(u"NVRAM"_s), older.dos(u"HI"_s),
                           older.dos(u"STA"_s), older.dos(u"INP"_s), older.dos(u"MEMCARD"_s)}));

    // A file where a folder should be: said, nothing started.
    older.write(u"NVRAM"_s, "not a folder");
    try {
        launch.start(planned(session, {}, u"pacman"_s));
        ADD_FAILURE() << "started";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(u"NVRAM"_s)) << failure.text().toStdString();
        EXPECT_TRUE(failure.text().startsWith(u"Kivrel did not start the game"_s)) << failure.text().toStdString();
    }
    EXPECT_EQ(programs.commands.size(), 1u);
}

// Under DOSBox, VSync makes the emulator measure a screen rate it cannot keep to, and it refuses to
// start its video: the message says that likely cause, beside the emulator's words, only then.
TEST_F(GameLaunchTest, AVideoThatWouldNotStartWithVsyncOnNamesTheLikelyCause)
{
    const EmulatorEnd refused{1, "Unable to start video emulation\r\n", false};
    const QString cause = u"\"Use VSync\" is on"_s;
    struct Case {
        const char *name;
        QStringList profile;
        EmulatorEnd end;
        bool said;
    };
    const Case cases[] = {
        {"VSync on", {u"vsync"_s, u"cheat"_s}, refused, true},
        {"VSync off", {u"cheat"_s}, refused, false},
        {"VSync on, another failure", {u"vsync"_s}, EmulatorEnd{1, "Unable to initialize display\r\n", false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        launch.start(planned(session, c.profile, u"pacman"_s, u"\"Pac-Man\""_s));
        programs.endWith(c.end);
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_TRUE(ends.front().message.has_value());
        EXPECT_EQ(ends.front().message->text.contains(cause), c.said) << ends.front().message->text.toStdString();
        EXPECT_TRUE(ends.front().message->text.startsWith(u"\"Pac-Man\" (pacman) did not start"_s));
        EXPECT_TRUE(ends.front().message->text.endsWith(u"The emulator said:"_s));
        EXPECT_EQ(ends.front().message->quote, QString::fromLatin1(c.end.output).trimmed());
    }
    // The game's own section turning VSync off: not the cause.
    older.write(u"MAME.CFG"_s, "[pacman]\r\nvsync = no\r\n");
    ends.clear();
    launch.start(planned(session, {u"vsync"_s}, u"pacman"_s, u"\"Pac-Man\""_s));
    programs.endWith(refused);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends.front().message->text.contains(cause));
}

// Given a set it does not list, the emulator runs the game whose title it matches best ("MAME
// zzqqxx" runs zzyzzyx2): a build whose information does not list the set is never started with it.
TEST_F(GameLaunchTest, ASetTheBuildDoesNotListIsNeverStarted)
{
    GameInfo pacman;
    pacman.name = u"pacman"_s;
    session.setInformation(0, {{u"pacman"_s, pacman}}, true);
    const LaunchPlan listed = planned(session, {}, u"pacman"_s);
    EXPECT_TRUE(listed.refusal.isEmpty()) << listed.refusal.toStdString();
    const LaunchPlan unlisted = planned(session, {}, u"galaga"_s);
    EXPECT_TRUE(unlisted.refusal.startsWith(u"Kivrel did not start galaga: the emulator in "_s))
        << unlisted.refusal.toStdString();
    EXPECT_THROW(launch.start(unlisted), Failure);
    EXPECT_TRUE(programs.commands.empty());

    // Information from -listclones names the clones alone: it decides nothing.
    session.setInformation(0, {{u"pacman"_s, pacman}}, false);
    EXPECT_TRUE(planned(session, {}, u"galaga"_s).refusal.isEmpty());

    // With several builds, the build that runs the set is the one asked: the older lists galaga.
    addNewerBuild();
    GameInfo galaga;
    galaga.name = u"galaga"_s;
    session.setInformation(0, {{u"pacman"_s, pacman}, {u"galaga"_s, galaga}}, true);
    session.setInformation(1, {{u"pacman"_s, pacman}}, true);
    session.records().pinBuild(u"galaga"_s, 0);
    EXPECT_TRUE(planned(session, {}, u"galaga"_s).refusal.isEmpty());
    session.records().pinBuild(u"galaga"_s, 1);
    const LaunchPlan pinned = planned(session, {}, u"galaga"_s);
    EXPECT_EQ(pinned.build, 1);
    EXPECT_TRUE(pinned.refusal.contains(newer.dos()));
}

// The speed of a play: the rate the emulator printed over the refresh rate of the build that ran
// it, kept with that build and the game's own DOSBox settings there; a play that printed none, and
// a run that was no play, leave it as it was.
TEST_F(GameLaunchTest, APlaysSpeedIsItsRateOverTheBuildsRefreshRateAndStaysWithThatBuild)
{
    addNewerBuild();
    session.showListing(session.readCatalogue().result(), FileLook(), GameModel::Shown::All);
    const auto game = [](double refresh) {
        GameInfo info;
        info.name = u"dkong"_s;
        info.refreshRate = refresh;
        return QHash<QString, GameInfo>{{u"dkong"_s, info}};
    };
    session.setInformation(0, game(60.0), true);
    session.setInformation(1, game(50.0), true); // another build, another rate
    DosBoxTuning fixed;
    fixed.cycles = DosBoxTuning::Cycles::Fixed;
    fixed.fixedCycles = 9000;
    session.setGameTuning(u"dkong"_s, fixed); // for 0.60, where dkong runs
    EXPECT_EQ(session.records().tuning(u"dkong"_s, session.builds()[0].hostPath()), DosBoxTuning());

    struct Row {
        const char *name;
        std::optional<int> code;
        QByteArray output;
        std::optional<double> speed; // of the end
        double shown;                // the set's speed afterwards
    };
    const Row rows[] = {
        {"half of 0.60's 50", 0, "Average FPS: 25.000000\r\n", 0.5, 0.5},
        {"no rate: as it was", 0, "bye\r\n", {}, 0.5},
        {"no play: as it was", 1, "Average FPS: 50.000000\r\nERROR: it broke\r\n", {}, 0.5},
        {"faster than the game", 0, "Average FPS: 75.000000\r\n", 1.5, 1.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ends.clear();
        const LaunchPlan plan = planned(session, {}, u"dkong"_s, u"\"Donkey Kong\""_s);
        EXPECT_EQ(plan.build, 1);
        EXPECT_EQ(plan.refreshRate, 50.0);
        EXPECT_EQ(plan.tuning, fixed);
        EXPECT_TRUE(plan.dosbox.configuration.contains(u"cycles=fixed 9000"_s));
        launch.start(plan);
        programs.endWith(EmulatorEnd{row.code, row.output, false});
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_EQ(ends.front().speed.has_value(), row.speed.has_value());
        if (row.speed) {
            EXPECT_DOUBLE_EQ(*ends.front().speed, *row.speed);
        }
        const std::optional<PlaySpeed> speed = session.games().playerRecord(u"dkong"_s).speed;
        ASSERT_TRUE(speed);
        EXPECT_DOUBLE_EQ(speed->share, row.shown);
        EXPECT_EQ(speed->emulatorPath, session.builds()[1].hostPath());
        EXPECT_EQ(speed->tuning, fixed);
    }
    // Another game with the same build has settings as for all games; dkong with the other build too.
    const LaunchPlan pacman = planned(session, {}, u"pacman"_s);
    EXPECT_EQ(pacman.build, 1);
    EXPECT_EQ(pacman.tuning, DosBoxTuning());
    EXPECT_TRUE(pacman.dosbox.configuration.contains(u"cycles=max"_s));
    session.records().pinBuild(u"dkong"_s, 0);
    const LaunchPlan older = planned(session, {}, u"dkong"_s);
    EXPECT_EQ(older.build, 0);
    EXPECT_EQ(older.tuning, DosBoxTuning());
    EXPECT_EQ(older.refreshRate, 60.0);
}
