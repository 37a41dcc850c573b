// Playing a game: DOSBox's hardware from the options, what DOSBox cannot honour said once, a
// missing DPMI host named, and the emulator's error shown once DOSBox has ended.

#include "support/fakes.h"
#include "support/selection.h"
#include "window/optionpages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString noDpmi = QStringLiteral(KIVREL_BINARY_DIR "/standin/NODPMI.EXE");

// A window on fakes, started with an emulator, a selected set and a profile.
class Playing : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = &h.startWithEmulator();
        h.messageBox.shown.clear();
    }

    void select(const QByteArray &profile)
    {
        h.program.write(u"Kivrel.cfg"_s, profile);
        w->LoadProfile();
        test::selectAsIf(*w, u"pacman"_s, u"\"Pac-Man\""_s);
    }

    // Run Game, and what follows from the event loop (the fake's DOSBox ends at once).
    void runGame()
    {
        w->menuRun_Click();
        QCoreApplication::processEvents();
    }

    Harness h;
    FormMain *w = nullptr;
};

} // namespace

TEST_F(Playing, TheEmulatorsErrorIsShownWithTheGameOnceDOSBoxHasEnded)
{
    select("vsync\r\n");
    h.programStart.output = "loading rom 0: pacman.6e\r\npacman.6f NOT FOUND\r\nERROR: required files are missing, the "
                            "game cannot be run.\r\n";
    w->menuRun_Click();
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(h.programStart.setups.back().recordOutput);
    EXPECT_TRUE(h.messageBox.shown.empty()) << "nothing before DOSBox has ended";
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
    const QString text = h.messageBox.shown.front().text;
    EXPECT_TRUE(text.startsWith(u"\"Pac-Man\" (pacman) did not start."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"pacman.6f NOT FOUND\nERROR: required files are missing"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"loading"_s));
}

TEST_F(Playing, AGameThatRanOrWhoseOutputIsUnknownShowsNothing)
{
    select("vsync\r\n");
    for (const std::optional<QByteArray> &output :
         {std::optional<QByteArray>("loading rom 0: pacman.6e\r\n"), std::optional<QByteArray>(QByteArray()),
          std::optional<QByteArray>()}) {
        h.programStart.output = output;
        runGame();
    }
    EXPECT_EQ(h.programStart.started.size(), 3u);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

TEST_F(Playing, DOSBoxGetsTheHardwareOfTheProfileTheLaunchUses)
{
    select("soundcard 4\r\njoy fspro\r\n");
    runGame();
    ASSERT_EQ(h.programStart.setups.size(), 1u);
    const QStringList conf = h.programStart.setups.back().configuration;
    EXPECT_TRUE(conf.contains(u"gus=true"_s)) << conf.join(u'|').toStdString();
    EXPECT_TRUE(conf.contains(u"joysticktype=ch"_s));
    EXPECT_TRUE(conf.contains(u"fullscreen=true"_s));

    // A change on the option page reaches the next start, through the saved profile.
    w->findChild<QComboBox *>(u"cmbSoundCard"_s)->setCurrentText(u"1-Sound Blaster"_s);
    runGame();
    const QStringList next = h.programStart.setups.back().configuration;
    EXPECT_TRUE(next.contains(u"sbtype=sb16"_s)) << next.join(u'|').toStdString();
    EXPECT_TRUE(next.contains(u"gus=false"_s));
}

TEST_F(Playing, WhatDOSBoxCannotHonourIsSaidOnceUntilTheOptionsChange)
{
    select("soundcard 2\r\n");
    runGame();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"Pro Audio Spectrum"_s));
    EXPECT_EQ(h.programStart.started.size(), 1u) << "the launch goes on";

    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 1u) << "not on every start";

    auto *card = w->findChild<QComboBox *>(u"cmbSoundCard"_s);
    card->setCurrentText(u"6-Ensoniq Soundscape"_s);
    runGame();
    ASSERT_EQ(h.messageBox.shown.size(), 2u);
    EXPECT_TRUE(h.messageBox.shown.back().text.contains(u"Soundscape"_s));

    // A card DOSBox has, then the first one again: said again, since the options changed.
    card->setCurrentText(u"1-Sound Blaster"_s);
    runGame();
    card->setCurrentText(u"2-Pro Audio Spectrum"_s);
    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_EQ(h.programStart.started.size(), 5u);
}

TEST_F(Playing, AMissingDpmiHostIsNamedWhenChosenAndBeforeEachStart)
{
    QFile::remove(h.emu.host(u"MAME.EXE"_s));
    ASSERT_TRUE(QFile::copy(noDpmi, h.emu.host(u"MAME.EXE"_s))) << noDpmi.toStdString();
    h.fileDialog.choices.push_back(h.emu.dos(u"MAME.EXE"_s));
    w->cmdSetPath_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"CWSDPMI.EXE"_s));
    EXPECT_FALSE(h.messageBox.shown.front().asked);

    // Before a start the user chooses: Cancel starts nothing, OK starts all the same.
    select("vsync\r\n");
    h.messageBox.answers = {false, true};
    runGame();
    EXPECT_TRUE(h.programStart.started.empty());
    runGame();
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_TRUE(h.messageBox.shown.back().asked);

    // With the host beside it, nothing more is said.
    h.emu.write(u"CWSDPMI.EXE"_s, "MZ");
    runGame();
    EXPECT_EQ(h.messageBox.shown.size(), 3u);
    EXPECT_EQ(h.programStart.started.size(), 2u);
}

TEST_F(Playing, ACatalogueHoldingTheEmulatorsErrorIsReportedAndNotListed)
{
    struct Case {
        QByteArray catalogue;
        QString advice;
    };
    for (const Case &c : {Case{"Load error: no DPMI - Get csdpmi*b.zip\r\n", u"CWSDPMI.EXE"_s},
                          Case{"Illegal command: MAME.EXE.\r\n", u"Set Mame Path"_s}}) {
        h.messageBox.shown.clear();
        h.programStart.started.clear();
        h.programStart.onStart = [&](const QString &) { h.emu.write(u"QZFLIST.MGL"_s, c.catalogue); };
        w->cmdReBuild_Click();
        EXPECT_EQ(h.programStart.started.size(), 1u) << "the same error again would say nothing new";
        ASSERT_EQ(h.messageBox.shown.size(), 2u) << h.messageBox.texts().join(u'\n').toStdString();
        const QString text = h.messageBox.shown.back().text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.catalogue.trimmed()))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.advice)) << text.toStdString();
        EXPECT_EQ(w->lblTotalAvail->text(), u"1"_s) << "the list stays as it was";
    }

    // At start-up such a catalogue is reported the same way, and nothing is listed.
    h.make();
    h.messageBox.shown.clear();
    h.window->Form_Load();
    EXPECT_EQ(h.window->lblTotalAvail->text(), u"0"_s);
    EXPECT_TRUE(h.messageBox.texts().join(u'\n').contains(u"Illegal command: MAME.EXE."_s));
}
