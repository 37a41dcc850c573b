// The session without a window: what the selection can run, and what "Show Available ROMs" lists,
// from the sets' archives and, once the ROM check has checked a set, from what it found.

#include "catalogue/gamelaunch.h"
#include "catalogue/session.h"
#include "platform/failure.h"
#include "platform/services.h"
#include "support/tempdir.h"

#include <QSet>

#include <cstring>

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

SetCheck checked(RomStatus status)
{
    SetCheck check;
    check.status = status;
    if (status == RomStatus::Bad) {
        RomProblem problem;
        problem.kind = RomProblem::WrongCrc;
        problem.file = "pacman.6e";
        check.problems.push_back(problem);
    }
    return check;
}

// An emulator folder with a catalogue of five games, the archives of some of them in ROMS, and a
// session on it.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(emu.isValid());
        emu.write(u"MAME.EXE"_s, "emulator");
        emu.write(u"QZFLIST.MGL"_s,
                  crlf({u"Name:     Description:"_s, u"pacman    \"Pac-Man\""_s, u"puckman   \"PuckMan\""_s,
                        u"galaga    \"Galaga\""_s, u"mspacman  \"Ms. Pac-Man\""_s, u"xevious   \"Xevious\""_s}));
        for (const QString &set : {u"pacman"_s, u"galaga"_s, u"mspacman"_s})
            emu.write(u"ROMS/"_s + set + u".zip"_s, "zip");
        session.setLocation({emu.dos(u"MAME.EXE"_s), emu.dos() + u'\\', u"MAME.EXE"_s});
    }

    // Selects the game of a title as a click on its row does.
    void select(const QString &title)
    {
        const int row = int(session.games().shownTitles().indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        session.selectRow(row);
    }

    TempDosDir program;
    TempDosDir emu;
    FakeProgramDir programDir{program.dos()};
    Session session{&programDir, program.host(u"data"_s)};
};

} // namespace

TEST_F(SessionTest, WhatRunsIsTheArchiveUntilTheCheckHasCheckedTheSet)
{
    Listing listing = readAllTitles(session.fileSlot(), session.mameDir());
    ASSERT_FALSE(listing.failure);
    session.showListing(std::move(listing), FileLook(), GameModel::Shown::All);

    // Without the check, the archive decides.
    struct Case {
        QString title;
        bool beforeCheck;
        std::optional<RomStatus> check;
        bool afterCheck;
    };
    const std::vector<Case> cases{
        {u"\"Pac-Man\""_s, true, RomStatus::Good, true},
        // A clone whose files are all in its parent's archive: none of its own, Good all the same.
        {u"\"PuckMan\""_s, false, RomStatus::Good, true},
        // The archive is there but holds none of the set's files.
        {u"\"Galaga\""_s, true, RomStatus::Missing, false},
        // A bad set may still run: the player decides.
        {u"\"Ms. Pac-Man\""_s, true, RomStatus::Bad, true},
        // Not checked (yet): the archive decides.
        {u"\"Xevious\""_s, false, std::nullopt, false},
    };
    QHash<QString, SetCheck> results;
    for (const Case &c : cases) {
        select(c.title);
        EXPECT_EQ(session.isSelectedPresent(), c.beforeCheck) << c.title.toStdString();
        if (c.check)
            results.insert(session.selected()->romSet, checked(*c.check));
    }

    // The results coming in change what the selected game can do at once.
    select(u"\"PuckMan\""_s);
    int knowledge = 0;
    QObject::connect(&session, &Session::gameKnowledgeChanged, [&knowledge] { ++knowledge; });
    session.setCheckResults(0, results);
    EXPECT_EQ(knowledge, 1);
    EXPECT_TRUE(session.isSelectedPresent());

    for (const Case &c : cases) {
        select(c.title);
        EXPECT_EQ(session.isSelectedPresent(), c.afterCheck) << c.title.toStdString();
    }

    // "Show Available ROMs" lists by the same rule.
    session.showAvailable();
    EXPECT_EQ(session.games().shownTitles(), (QStringList{u"\"Ms. Pac-Man\""_s, u"\"Pac-Man\""_s, u"\"PuckMan\""_s}));
}

TEST_F(SessionTest, ARandomGameIsOneOfThoseShownEachInTurn)
{
    EXPECT_FALSE(session.selectRandom()) << "nothing is listed yet";
    EXPECT_FALSE(session.selected());

    Listing listing = readAllTitles(session.fileSlot(), session.mameDir());
    session.showListing(std::move(listing), FileLook(), GameModel::Shown::All);
    session.setFindText(u"pac"_s); // Pac-Man and Ms. Pac-Man; PuckMan neither by title nor by set
    const QStringList shown = session.games().shownTitles();
    ASSERT_EQ(shown, (QStringList{u"\"Ms. Pac-Man\""_s, u"\"Pac-Man\""_s}));
    QSet<QString> picked;
    for (int pick = 0; pick < 200; ++pick) {
        ASSERT_TRUE(session.selectRandom());
        ASSERT_TRUE(session.selected());
        EXPECT_TRUE(shown.contains(session.selected()->title)) << session.selected()->title.toStdString();
        EXPECT_EQ(session.games().titleAt(session.selectedRow()), session.selected()->title);
        picked.insert(session.selected()->title);
    }
    EXPECT_EQ(picked.size(), 2) << "200 picks of two games find both";

    session.setFindText(u"no such game"_s);
    EXPECT_FALSE(session.selectRandom());
    EXPECT_TRUE(session.selected()) << "the last selection stays";
}

TEST_F(SessionTest, ARefusedEmulatorLeavesTheLocationAsItWas)
{
    const Location before = session.location();
    int changed = 0;
    QObject::connect(&session, &Session::locationChanged, [&changed] { ++changed; });
    // A name DOS would read as part of the command.
    EXPECT_THROW(session.chooseEmulator(emu.dos(u"MA+ME.EXE"_s), u"MA+ME.EXE"_s), Failure);
    EXPECT_EQ(session.location(), before);
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(program.exists(u"QXCONFIG.CFG"_s));

    emu.write(u"M37B16.EXE"_s, "emulator");
    session.chooseEmulator(emu.dos(u"M37B16.EXE"_s), u"M37B16.EXE"_s);
    EXPECT_EQ(session.location().exec, u"M37B16.EXE"_s);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(program.exists(u"QXCONFIG.CFG"_s));
}

TEST_F(SessionTest, AGamesOwnOptionsLeaveTheLaunchLineAndDamageIsSaidOnce)
{
    const auto rowOf = [](const char *keyword) -> const OptionRow & {
        for (const OptionRow &row : optionTable()) {
            if (row.keyword == QLatin1StringView(keyword))
                return row;
        }
        throw std::logic_error(keyword);
    };
    QStringList notices;
    QObject::connect(&session, &Session::notice, [&](const QString &text) { notices.append(text); });
    emu.write(u"MAME.CFG"_s, "[config]\r\nvsync = no\r\n");
    const QStringList profile{u"vsync"_s, u"sr 22050"_s, u"cheat"_s};

    session.setGameOption(u"pacman"_s, rowOf("sr"), {true, u"11025"_s});
    session.setGameOption(u"pacman"_s, rowOf("vsync"), {false, {}});
    EXPECT_EQ(emu.read(u"MAME.CFG"_s),
              "[config]\r\nvsync = no\r\n\r\n[pacman]\r\nsamplerate = 11025\r\nvsync = no\r\n");
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), planned(session, profile, u"pacman"_s)).text,
              u"-cheat -soundcard 1 "_s);
    EXPECT_TRUE(emu.read(u"RUNMAME.BAT"_s).contains("MAME.EXE %1 -cheat -soundcard 1 \r\n"));
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), planned(session, profile, u"galaga"_s)).text,
              u"-vsync -sr 22050 -cheat -soundcard 1 "_s);
    // DOSBox's configuration follows the options the game runs with.
    EXPECT_EQ(planned(session, profile, u"pacman"_s).gameProfile,
              (QStringList{u"cheat"_s, u"sr 11025"_s, u"soundcard 1"_s}));
    EXPECT_EQ(session.ownOptionCounts(), (QHash<QString, int>{{u"pacman"_s, 2}})) << "[config] is no game's own";

    OptionMask both{};
    both[std::size_t(&rowOf("sr") - optionTable().data())] = true;
    both[std::size_t(&rowOf("vsync") - optionTable().data())] = true;
    session.resetGameOptions(u"pacman"_s, both);
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), planned(session, profile, u"pacman"_s)).text,
              u"-vsync -sr 22050 -cheat -soundcard 1 "_s);

    // A damaged file: the games start with the profile's options, and it is said once.
    QByteArray damaged("[pacman]\r\nvsync = no\r\n\0", 23);
    emu.write(u"MAME.CFG"_s, damaged);
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), planned(session, profile, u"pacman"_s)).text,
              u"-vsync -sr 22050 -cheat -soundcard 1 "_s);
    EXPECT_EQ(writeLaunchScriptOf(session.fileSlot(), planned(session, profile, u"pacman"_s)).text,
              u"-vsync -sr 22050 -cheat -soundcard 1 "_s);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.front().contains(u"NUL"_s)) << notices.front().toStdString();
    // A change made all the same takes nothing and is not said again: the file was said once.
    session.setGameOption(u"pacman"_s, rowOf("sr"), {true, u"11025"_s});
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(emu.read(u"MAME.CFG"_s), damaged);
}
