// The option pages' "Options for:" choice: a game's own options kept in MAME.CFG's section of its
// set, as a player sets them on the pages.

#include "scripts/launchtext.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/selection.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class GameOptionsPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.emu.write(u"MAME/MAME.EXE"_s, "emulator");
        dir = h.emu.dos(u"MAME"_s) + u'\\';
        w = &h.make();
        fillNumericLists(*w);
        w->session().setLocation({dir + u"MAME.EXE"_s, dir, u"MAME.EXE"_s});
        h.program.write(u"Kivrel.cfg"_s, profileBytes);
        h.emu.write(u"MAME/MAME.CFG"_s, cfgBytes);
        w->LoadProfile();
    }

    QByteArray cfg() const { return h.emu.read(u"MAME/MAME.CFG"_s); }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(w, name); }
    // A choice of a drop-down list as the keyboard makes it: one item down, or up.
    static void step(QComboBox *list, int key) { QTest::keyClick(list, Qt::Key(key)); }

    const QByteArray profileBytes = "vsync\r\nsr 22050\r\ncheat\r\n";
    const QByteArray cfgBytes = "# the emulator's own\r\n[config]\r\nvsync = no\r\nframeskip = auto\r\n";
    Harness h;
    FormMain *w = nullptr;
    QString dir;
};

} // namespace

TEST_F(GameOptionsPages, AChangeForThisGameGoesIntoItsSectionAndOffItsCommandLine)
{
    auto *video = control<QComboBox>(w, "cmbOptionsForVideo");
    auto *audio = control<QComboBox>(w, "cmbOptionsForAudio");
    ASSERT_EQ(video->count(), 2);
    EXPECT_EQ(video->itemText(0), u"All games"_s);
    // No game selected: "This game" cannot be chosen.
    const auto *items = qobject_cast<QStandardItemModel *>(video->model());
    ASSERT_TRUE(items);
    EXPECT_FALSE(items->item(1)->isEnabled());
    step(video, Qt::Key_Down);
    EXPECT_EQ(video->currentIndex(), 0);

    selectAsIf(*w, u"pacman"_s);
    EXPECT_EQ(video->itemText(1), u"This game (pacman)"_s);
    EXPECT_TRUE(items->item(1)->isEnabled());
    step(video, Qt::Key_Down);
    EXPECT_EQ(audio->currentIndex(), 1) << "every page shows the same choice";
    // Inherited values show as for all games, and are marked so.
    EXPECT_TRUE(box("chkVSync")->isChecked());
    EXPECT_EQ(box("chkVSync")->toolTip(), u"as for all games"_s);
    EXPECT_EQ(box("chkVSync")->text(), u"Use VSync"_s) << "the caption stays as it is";
    // MAME.CFG cannot hold -ntsc: not offered for one game.
    EXPECT_FALSE(box("chkNTSC")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdResetOptionsVideo")->isEnabled());

    box("chkVSync")->click();                           // off for pacman
    step(control<QComboBox>(w, "cmbSR"), Qt::Key_Down); // 22050 → 24000 for pacman
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\nvsync = no\r\nsamplerate = 24000\r\n");
    EXPECT_FALSE(box("chkVSync")->isChecked());
    EXPECT_TRUE(box("chkVSync")->toolTip().contains(u"[pacman]"_s)) << box("chkVSync")->toolTip().toStdString();
    EXPECT_TRUE(control<QPushButton>(w, "cmdResetOptionsVideo")->isEnabled());
    EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"own (2)"_s);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();

    // Saved and run meanwhile: the profile stays the options for all games, byte for byte, and
    // the game's own options stay off its command line.
    w->menuRun_Click();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), profileBytes);
    EXPECT_EQ(h.emu.read(u"MAME/RUNMAME.BAT"_s),
              crlf(launchScriptLines(dir, u"MAME.EXE"_s, u"-cheat -soundcard 1 "_s)));

    // Back to all games: the profile's values again, unmarked.
    step(audio, Qt::Key_Up);
    EXPECT_EQ(video->currentIndex(), 0);
    EXPECT_TRUE(box("chkVSync")->isChecked());
    EXPECT_EQ(box("chkVSync")->toolTip(), QString());
    EXPECT_EQ(control<QComboBox>(w, "cmbSR")->currentText(), u"22050"_s);
    EXPECT_TRUE(box("chkNTSC")->isEnabled());
    w->menuSave_Click();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), profileBytes);

    // "Reset to all games" on the Video page drops vsync, not the Audio page's sample rate.
    step(video, Qt::Key_Down);
    control<QPushButton>(w, "cmdResetOptionsVideo")->click();
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\nsamplerate = 24000\r\n");
    EXPECT_TRUE(box("chkVSync")->isChecked());
    EXPECT_EQ(box("chkVSync")->toolTip(), u"as for all games"_s);
    EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"own (1)"_s);
    control<QPushButton>(w, "cmdResetOptionsAudio")->click();
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\n");
    EXPECT_EQ(control<QComboBox>(w, "cmbSR")->currentText(), u"22050"_s);
    EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"as for all games"_s);
}

TEST_F(GameOptionsPages, AValuedOptionIsTickedForOneGameWhateverTheOptionsForAllGamesHold)
{
    // The options for all games give no volume: its field is empty.
    auto *volume = control<QComboBox>(w, "cmbVol");
    ASSERT_FALSE(box("chkVol")->isChecked());
    ASSERT_EQ(volume->currentIndex(), -1);
    selectAsIf(*w, u"pacman"_s);
    step(control<QComboBox>(w, "cmbOptionsForAudio"), Qt::Key_Down);

    // Ticked for pacman: it stays ticked, the field offers the emulator's own 0 dB, and nothing is
    // written until a value is chosen.
    box("chkVol")->click();
    EXPECT_TRUE(box("chkVol")->isChecked());
    EXPECT_TRUE(volume->isEnabled());
    EXPECT_EQ(volume->currentText(), u"0"_s);
    EXPECT_EQ(cfg(), cfgBytes);
    step(volume, Qt::Key_Down);
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\nvolume = 1\r\n");
    EXPECT_TRUE(box("chkVol")->isChecked());
    EXPECT_EQ(volume->currentText(), u"1"_s);
    EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"own (1)"_s);

    // Ticked and unticked again before a value is chosen: nothing is written.
    control<QPushButton>(w, "cmdResetOptionsAudio")->click();
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\n");
    box("chkVol")->click();
    box("chkVol")->click();
    EXPECT_FALSE(box("chkVol")->isChecked());
    EXPECT_EQ(cfg(), cfgBytes + "\r\n[pacman]\r\n");

    // The options for all games are as they were.
    step(control<QComboBox>(w, "cmbOptionsForAudio"), Qt::Key_Up);
    EXPECT_FALSE(box("chkVol")->isChecked());
    EXPECT_EQ(volume->currentIndex(), -1);
}

TEST_F(GameOptionsPages, ARefusedWriteChangesNothingAndShowsWhatTheFileHolds)
{
    h.emu.write(u"MAME/MAME.CFG"_s, cfgBytes + "[pacman]\r\nflipx = yes\r\n");
    QFile::setPermissions(h.emu.host(u"MAME/MAME.CFG"_s), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    selectAsIf(*w, u"pacman"_s);
    EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"own (1)"_s);
    step(control<QComboBox>(w, "cmbOptionsForVAdvanced"), Qt::Key_Down);
    EXPECT_TRUE(box("chkFlipX")->isChecked());
    box("chkFlipX")->click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"read-only"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(box("chkFlipX")->isChecked()) << "the page shows what the file still holds";
    EXPECT_EQ(cfg(), cfgBytes + "[pacman]\r\nflipx = yes\r\n");
}

TEST_F(GameOptionsPages, ASetNamedLikeTheEmulatorsOwnSectionGetsNoOptionsOfItsOwn)
{
    auto *video = control<QComboBox>(w, "cmbOptionsForVideo");
    auto *model = qobject_cast<QStandardItemModel *>(video->model());
    ASSERT_NE(model, nullptr);
    for (const QString &set : {u"config"_s, u"pac=man"_s}) {
        test::selectAsIf(*w, set);
        EXPECT_FALSE(model->item(1)->isEnabled()) << set.toStdString();
        EXPECT_TRUE(model->item(1)->toolTip().contains(set)) << model->item(1)->toolTip().toStdString();
        EXPECT_FALSE(video->toolTip().isEmpty()) << "said where the player looks";
        // Choosing it all the same (the keyboard passes over it) keeps the pages on all games.
        w->findChild<QComboBox *>(u"cmbOptionsForVideo"_s)->activated(1);
        EXPECT_EQ(video->currentIndex(), 0) << set.toStdString();
        EXPECT_EQ(cfg(), cfgBytes) << "MAME.CFG untouched";
    }
    // Another game has its own options again.
    test::selectAsIf(*w, u"pacman"_s);
    EXPECT_TRUE(model->item(1)->isEnabled());
    EXPECT_TRUE(video->toolTip().isEmpty());
}

// MAME.CFG turned into something Kivrel does not read (a pipe, a folder, a device, a giant, a
// NUL byte) while a game's own options read from it are shown: said once, at the change the player
// makes and never again however often the game is selected or its options shown, and the details
// forget the options the file no longer gives.
TEST_F(GameOptionsPages, AFileThatCannotBeReadIsSaidOnceAndGivesNoOptions)
{
    struct Case {
        const char *name;
        std::function<void(const QString &host)> make;
        QString why; // a word of the message
    };
    const Case cases[] = {
        {"a pipe", [](const QString &host) { ASSERT_EQ(::mkfifo(QFile::encodeName(host).constData(), 0600), 0); },
         u"pipe"_s},
        {"a folder", [](const QString &host) { ASSERT_TRUE(QDir().mkdir(host)); }, u"folder"_s},
        {"/dev/zero", [](const QString &host) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, host)); }, u"device"_s},
        {"over 4 MiB",
         [](const QString &host) {
             QFile file(host);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[pacman]\r\nflipx = yes\r\n");
             ASSERT_TRUE(file.resize(kMaxMameCfgBytes + 1));
         },
         u"4 MiB"_s},
        {"a NUL byte",
         [](const QString &host) {
             QFile file(host);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("[pacman]\r\nflipx = yes\r\n\0", 24));
         },
         u"NUL"_s},
    };
    const QString host = h.emu.host(u"MAME/MAME.CFG"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.messageBox.shown.clear();
        auto *scope = control<QComboBox>(w, "cmbOptionsForVAdvanced");
        if (scope->currentIndex() == 1)
            step(scope, Qt::Key_Up);
        h.emu.write(u"MAME/MAME.CFG"_s, cfgBytes + "[pacman]\r\nflipx = yes\r\n");
        selectAsIf(*w, u"pacman"_s);
        ASSERT_EQ(control<QLabel>(w, "lblOptions")->text(), u"own (1)"_s);
        step(scope, Qt::Key_Down);
        ASSERT_TRUE(box("chkFlipX")->isChecked());

        // The file changes while the game's own options are shown, and the player changes one.
        QFile::remove(host);
        c.make(host);
        const auto whatIsThere = [this, &host] {
            const QFileInfo there(host);
            return std::pair(there.isSymLink() ? 'l'
                             : there.isDir()   ? 'd'
                             : there.isFile()  ? 'f'
                                               : 'o',
                             there.isFile() && !there.isSymLink() ? h.emu.read(u"MAME/MAME.CFG"_s) : QByteArray());
        };
        const auto made = whatIsThere();
        box("chkFlipX")->click();
        ASSERT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
        const QString said = h.messageBox.shown[0].text;
        EXPECT_TRUE(said.contains(u"MAME.CFG"_s)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.why)) << said.toStdString();
        EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"as for all games"_s);
        // The page shows what holds for the game, the options for all games, and takes no change.
        EXPECT_FALSE(box("chkFlipX")->isChecked());
        EXPECT_FALSE(box("chkFlipX")->isEnabled());
        EXPECT_TRUE(box("chkFlipX")->toolTip().contains(c.why)) << box("chkFlipX")->toolTip().toStdString();

        // Selected again, the pages' choice made again: nothing more is said, nothing written.
        selectAsIf(*w, u"pacman"_s);
        step(scope, Qt::Key_Up);
        step(scope, Qt::Key_Down);
        selectAsIf(*w, u"pacman"_s);
        EXPECT_EQ(h.messageBox.shown.size(), 1u) << h.messageBox.texts().join(u'\n').toStdString();
        EXPECT_EQ(control<QLabel>(w, "lblOptions")->text(), u"as for all games"_s);
        EXPECT_TRUE(whatIsThere() == made) << "written over";
        QFile::remove(host);
        QDir().rmdir(host);
    }
}

// A game's own DOSBox settings on the Misc page: offered only for one game, kept for it (never in
// MAME.CFG), named in the details, given to its start, dropped with the page's reset.
TEST_F(GameOptionsPages, AGamesOwnDosBoxSettingsAreKeptForItAndDroppedWithTheMiscPagesReset)
{
    auto *cycles = control<QComboBox>(w, "cmbDosBoxCycles");
    auto *frameskip = control<QComboBox>(w, "cmbFrameskip");
    EXPECT_FALSE(cycles->isEnabled()) << "for all games, DOSBox runs every game as fast as it can";
    EXPECT_EQ(cycles->currentText(), u"max"_s);
    selectAsIf(*w, u"pacman"_s);
    step(control<QComboBox>(w, "cmbOptionsForMisc"), Qt::Key_Down);
    ASSERT_TRUE(cycles->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdResetOptionsMisc")->isEnabled());
    step(cycles, Qt::Key_Down);   // auto
    step(frameskip, Qt::Key_End); // 11
    EXPECT_EQ(cfg(), cfgBytes) << "MAME.CFG keeps the emulator's own options alone";
    EXPECT_EQ(control<QLabel>(w, "lblDosBoxSettings")->text(), u"own (cycles auto, frameskip 11)"_s);
    EXPECT_TRUE(cycles->font().bold());
    EXPECT_TRUE(control<QPushButton>(w, "cmdResetOptionsMisc")->isEnabled());
    w->menuRun_Click();
    ASSERT_EQ(h.programStart.setups.size(), 1u);
    EXPECT_TRUE(h.programStart.setups.back().configuration.contains(u"cycles=auto"_s));
    EXPECT_EQ(h.emu.read(u"MAME/RUNMAME.BAT"_s),
              crlf(launchScriptLines(dir, u"MAME.EXE"_s, u"-vsync -sr 22050 -cheat -frameskip 11 -soundcard 1 "_s)));

    // Another game has none of them.
    selectAsIf(*w, u"galaga"_s);
    EXPECT_EQ(cycles->currentText(), u"max"_s);
    EXPECT_EQ(frameskip->currentIndex(), 0);
    EXPECT_EQ(control<QLabel>(w, "lblDosBoxSettings")->text(), u"as for all games (cycles max)"_s);

    selectAsIf(*w, u"pacman"_s);
    EXPECT_EQ(cycles->currentText(), u"auto"_s);
    control<QPushButton>(w, "cmdResetOptionsMisc")->click();
    EXPECT_EQ(cycles->currentText(), u"max"_s);
    EXPECT_EQ(control<QLabel>(w, "lblDosBoxSettings")->text(), u"as for all games (cycles max)"_s);
    w->menuRun_Click();
    EXPECT_TRUE(h.programStart.setups.back().configuration.contains(u"cycles=max"_s));
    EXPECT_EQ(h.emu.read(u"MAME/RUNMAME.BAT"_s),
              crlf(launchScriptLines(dir, u"MAME.EXE"_s, u"-vsync -sr 22050 -cheat -soundcard 1 "_s)));
}
