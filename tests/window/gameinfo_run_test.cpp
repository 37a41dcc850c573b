// Knowing the games before Run: through the real DOSBox, a rebuild brings the stand-in's game
// information in; the ROM check (no DOSBox) finds the demo folder's Good, Bad and Missing sets and
// a clone whose files are all in its parent's archive; the details and "Show Working ROMs" show it;
// the filters, the history text and the ROM list's export work on what it brought.
#include "platform/dosbox.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "support/qtprint.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString demoFolder = QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME");

class GameInfoThroughDosBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
            GTEST_SKIP() << "dosbox is not installed: the runs through DOSBox are skipped";
        ASSERT_TRUE(QFileInfo::exists(demoFolder + u"/MAME.EXE"_s)) << "the demo emulator was not built";
        options = headlessDosBox(tmp);
        dosbox = std::make_unique<DosBoxProgramStart>(options);
        ASSERT_TRUE(copyTree(demoFolder, h.emu.host(u"My Games/MAME"_s)));
    }

    void TearDown() override
    {
        if (dosbox && !dosbox->waitForLast(0))
            ::kill(static_cast<pid_t>(dosbox->lastProcessId()), SIGTERM);
    }

    // Selects a title as a click does and gives the details' values.
    QStringList detailsOf(FormMain &w, const QString &title)
    {
        const int row = int(w.session().games().shownTitles().indexOf(title));
        EXPECT_GE(row, 0) << title.toStdString();
        control<QListView>(w, "listGames")->setCurrentIndex(w.session().games().index(row));
        QStringList values;
        for (int i = 0; i < GameDetailsPanel::Played; ++i)
            values.append(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Row(i)));
        return values;
    }

    TempDosDir tmp;
    Harness h;
    DosBoxProgramStart::Options options;
    std::unique_ptr<DosBoxProgramStart> dosbox;
};

} // namespace

TEST_F(GameInfoThroughDosBox, ARebuildBringsTheInformationAndTheCheckFindsEachKindOfSet)
{
    FormMain w(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    fillNumericLists(w);
    h.fileDialog.choices.push_back(h.emu.dos(u"My Games/MAME/MAME.EXE"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    QSignalSpy checked(&w, &FormMain::romCheckFinished);
    w.cmdReBuild_Click();
    test::waitForList(w);
    ASSERT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"5"_s);
    const qint64 rebuildPid = dosbox->lastProcessId();
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the ROM check did not end";
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    EXPECT_EQ(dosbox->lastProcessId(), rebuildPid); // the check started no DOSBox

    // Year, manufacturer, parent, driver, ROM check.
    EXPECT_EQ(detailsOf(w, u"\"Pac-Man (Midway)\""_s),
              (QStringList{u"1980"_s, u"Namco (Midway license)"_s, u""_s, u"good"_s, u"Good"_s}));
    const QStringList galaga = detailsOf(w, u"\"Galaga (Namco rev. B)\""_s);
    ASSERT_EQ(galaga.size(), 5);
    EXPECT_TRUE(galaga[4].startsWith(u"Bad (cannot run): "_s)) << galaga[4].toStdString();
    EXPECT_TRUE(galaga[4].contains(u"not found"_s)) << galaga[4].toStdString();
    EXPECT_TRUE(galaga[4].contains(u"wrong CRC (expected: "_s)) << galaga[4].toStdString();
    EXPECT_TRUE(control<GameDetailsPanel>(w, "gameDetails")
                    ->valueLabel(GameDetailsPanel::RomCheck)
                    ->toolTip()
                    .contains(u"not found"_s));
    EXPECT_EQ(detailsOf(w, u"\"Space Invaders\""_s)[4], u"Missing"_s);
    // The full-screen view shows the same details.
    detailsOf(w, u"\"Pac-Man (Midway)\""_s);
    const GameDetails large = sessionDetails(w.session(), control<QListView>(w, "listGames")->currentIndex());
    EXPECT_NE(std::find(large.lines.begin(), large.lines.end(), std::pair(u"Year:"_s, u"1980"_s)), large.lines.end());
    EXPECT_NE(std::find(large.lines.begin(), large.lines.end(), std::pair(u"ROM check:"_s, u"Good"_s)),
              large.lines.end());
    EXPECT_FALSE(large.picture.isNull());
    EXPECT_EQ(detailsOf(w, u"\"Ms. Pac-Man\""_s),
              (QStringList{u"1981"_s, u"Midway / General Computer Corporation"_s, u"Pac-Man (Midway) (pacman)"_s,
                           u"good"_s, u"Good"_s})); // its files are all in its parent's archive
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->picture()->text(), u""_s); // the parent's picture
    EXPECT_FALSE(control<GameDetailsPanel>(w, "gameDetails")->picture()->pixmap().isNull());
    detailsOf(w, u"\"Galaga (Namco rev. B)\""_s);
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->picture()->text(), u"no picture"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->model()->index(0, 0).data(GameModel::CheckRole).isValid(), true);

    // Only the Good sets, and the find field inside them.
    control<GameDetailsPanel>(w, "gameDetails")->showWorking()->click();
    test::waitForList(w);
    EXPECT_EQ(w.session().games().shownTitles(),
              (QStringList{u"\"Donkey Kong (US set 1)\""_s, u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s}));
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"3"_s);
    w.session().games().setFindText(u"pac"_s);
    EXPECT_EQ(w.session().games().shownTitles(), (QStringList{u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s}));
    w.session().games().setFindText(u""_s);

    // A second start finds what was learnt in the database: details without a rebuild, and a
    // check that reads nothing unchanged again.
    FormMain again(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    QSignalSpy checkedAgain(&again, &FormMain::romCheckFinished);
    QSignalSpy known(&again, &FormMain::knowledgeLoaded);
    again.Form_Load();
    test::waitForList(again);
    ASSERT_TRUE(!known.isEmpty() || known.wait(30000)) << "what the database knows was never shown";
    EXPECT_EQ(detailsOf(again, u"\"Space Invaders\""_s)[0], u"1978"_s);
    EXPECT_EQ(detailsOf(again, u"\"Pac-Man (Midway)\""_s)[4], u"Good"_s);
    ASSERT_TRUE(!checkedAgain.isEmpty() || checkedAgain.wait(30000));
    EXPECT_EQ(dosbox->lastProcessId(), rebuildPid);
}

// The player's files behind links at the names the rebuild has DOS write stay as they were: the
// links go before DOSBox starts, and the list and the information come all the same.
TEST_F(GameInfoThroughDosBox, ARebuildNeverWritesThroughALinkIntoAPlayersFile)
{
    const QString mame = u"My Games/MAME/"_s;
    const QStringList names{u"QZFLIST.MGL"_s, u"QZFINFO.TXT"_s, u"QZFCLONE.TXT"_s};
    for (const QString &name : names) {
        h.emu.write(u"mine/"_s + name, "the player's own " + name.toLatin1());
        QFile::remove(h.emu.host(mame + name));
        ASSERT_TRUE(QFile::link(h.emu.host(u"mine/"_s + name), h.emu.host(mame + name)));
    }
    FormMain w(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    fillNumericLists(w);
    h.fileDialog.choices.push_back(h.emu.dos(mame + u"MAME.EXE"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    QSignalSpy checked(&w, &FormMain::romCheckFinished);
    w.cmdReBuild_Click();
    test::waitForList(w);
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"5"_s);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the ROM check did not end";
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    for (const QString &name : names) {
        EXPECT_EQ(h.emu.read(u"mine/"_s + name), "the player's own " + name.toLatin1()) << name.toStdString();
        EXPECT_FALSE(QFileInfo(h.emu.host(mame + name)).isSymLink()) << name.toStdString();
    }
}

namespace {

// Chooses an item of a filter's list as the player does: picks it from the list.
void choose(FormMain &w, const char *box, const QString &item)
{
    auto *list = control<QComboBox>(w, box);
    const int at = list->findText(item);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    ASSERT_GE(at, 0) << box << ": " << item.toStdString() << " is not offered, only "
                     << offered.join(u", "_s).toStdString();
    list->setCurrentIndex(at);
    emit list->activated(at);
}

QStringList shown(const FormMain &w)
{
    return w.session().games().shownTitles();
}

} // namespace

// Browsing the demo: the filters from the stand-in's information and the demo's CATVER.INI list
// exactly the games they name, together with the find text and "Show Working ROMs", and are
// there again at the next start; the history shows for a set and for its clone; the exported ROM
// list reads back as the same sets.
TEST_F(GameInfoThroughDosBox, FiltersHistoryAndTheRomListOfTheDemo)
{
    FormMain w(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    fillNumericLists(w);
    h.fileDialog.choices.push_back(h.emu.dos(u"My Games/MAME/MAME.EXE"_s));
    w.cmdSetPath_Click();
    test::waitForList(w);
    QSignalSpy checked(&w, &FormMain::romCheckFinished);
    QSignalSpy support(&w.session(), &Session::supportFilesRead);
    w.cmdReBuild_Click();
    test::waitForList(w);
    ASSERT_TRUE(!checked.isEmpty() || checked.wait(30000)) << "the ROM check did not end";
    ASSERT_TRUE(!support.isEmpty() || support.wait(10000));
    ASSERT_TRUE(w.session().hasCategories()) << "the demo's CATVER.INI was not read";
    const QString pacman = u"\"Pac-Man (Midway)\""_s;
    const QString msPacman = u"\"Ms. Pac-Man\""_s;
    const QString dkong = u"\"Donkey Kong (US set 1)\""_s;
    const QString galaga = u"\"Galaga (Namco rev. B)\""_s;
    const QString invaders = u"\"Space Invaders\""_s;
    auto *total = control<QLabel>(w, "lblTotalAvail");

    choose(w, "cmbPlayers", u"1"_s);
    EXPECT_EQ(shown(w), QStringList{invaders});
    EXPECT_EQ(total->text(), u"1"_s);
    choose(w, "cmbPlayers", u"Any"_s);
    choose(w, "cmbScreen", u"Vertical"_s);
    EXPECT_EQ(shown(w), (QStringList{dkong, galaga, msPacman, pacman}));
    EXPECT_EQ(total->text(), u"4"_s);
    choose(w, "cmbScreen", u"Horizontal"_s);
    EXPECT_EQ(shown(w), QStringList{invaders});
    choose(w, "cmbScreen", u"Any"_s);
    choose(w, "cmbCategory", u"Maze"_s); // the genre, offered before its categories
    EXPECT_EQ(shown(w), (QStringList{msPacman, pacman}));
    control<QCheckBox>(w, "chkHideMature")->click();
    EXPECT_EQ(shown(w), QStringList{pacman});
    choose(w, "cmbCategory", u"Shooter / Field"_s);
    EXPECT_EQ(shown(w), QStringList{invaders});
    choose(w, "cmbCategory", u"Any"_s);
    EXPECT_EQ(shown(w), (QStringList{dkong, galaga, pacman, invaders})); // only the mature one hidden

    // With "Show Working ROMs" (Good: dkong, mspacman, pacman) and the find field.
    control<QCheckBox>(w, "chkHideMature")->click();
    choose(w, "cmbScreen", u"Vertical"_s);
    control<GameDetailsPanel>(w, "gameDetails")->showWorking()->click();
    test::waitForList(w);
    EXPECT_EQ(shown(w), (QStringList{dkong, msPacman, pacman}));
    w.session().setFindText(u"pac"_s);
    EXPECT_EQ(shown(w), (QStringList{msPacman, pacman}));
    control<QCheckBox>(w, "chkHideMature")->click();
    EXPECT_EQ(shown(w), QStringList{pacman});
    EXPECT_EQ(total->text(), u"2"_s); // Donkey Kong and Pac-Man, before the find text
    w.session().setFindText(u""_s);

    // The history: the set's own from the information, the clone's through its parent.
    auto *panel = control<GameDetailsPanel>(w, "gameDetails");
    control<QCheckBox>(w, "chkHideMature")->click();
    control<QTabBar>(w, "tabDetails")->setCurrentIndex(GameDetailsPanel::HistoryPage);
    EXPECT_TRUE(panel->history()->isVisibleTo(panel));
    EXPECT_FALSE(panel->picture()->isVisibleTo(panel));
    detailsOf(w, pacman);
    const QString history = panel->history()->toPlainText();
    EXPECT_TRUE(history.startsWith(u"Pac-Man (c) 1980 Namco.\n\nEat every dot"_s)) << history.toStdString();
    EXPECT_TRUE(panel->history()->isReadOnly());
    detailsOf(w, msPacman);
    EXPECT_EQ(panel->history()->toPlainText(), history);
    detailsOf(w, dkong);
    EXPECT_TRUE(panel->history()->toPlainText().isEmpty());

    // The ROM list, in both forms: read back by Kivrel's own reader, and well-formed XML.
    QSignalSpy exported(&w, &FormMain::romListExported);
    h.fileDialog.saveChoices.push_back(h.emu.dos(u"out/MAME.dat"_s));
    QDir().mkpath(h.emu.host(u"out"_s));
    control<QAction>(w, "menuExportRomList")->trigger();
    ASSERT_TRUE(exported.wait(10000));
    const InfoListing back = readInfoFile(h.emu.host(u"out/MAME.dat"_s));
    const InfoListing asked = readInfoFile(h.emu.host(u"My Games/MAME/QZFINFO.TXT"_s)); // what the emulator said
    ASSERT_EQ(back.games.size(), 5u);
    ASSERT_EQ(asked.games.size(), 5u);
    for (const GameInfo &set : back.games) {
        SCOPED_TRACE(set.name.toStdString());
        const auto known = std::find_if(asked.games.begin(), asked.games.end(),
                                        [&set](const GameInfo &g) { return g.name == set.name; });
        ASSERT_NE(known, asked.games.end());
        EXPECT_EQ(set.roms, known->roms);
        EXPECT_EQ(set.cloneOf, known->cloneOf);
        EXPECT_EQ(set.romOf, known->romOf);
        EXPECT_EQ(set.description, known->description);
        EXPECT_EQ(set.manufacturer, known->manufacturer);
    }
    h.fileDialog.saveChoices.push_back(h.emu.dos(u"out/MAME.xml"_s));
    control<QAction>(w, "menuExportRomList")->trigger();
    ASSERT_TRUE(exported.wait(10000));
    QFile xmlFile(h.emu.host(u"out/MAME.xml"_s));
    ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&xmlFile);
    int games = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"game"_s)
            ++games;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(games, 5);
    // Each export says where it wrote.
    EXPECT_EQ(
        h.messageBox.texts(),
        (QStringList{u"ReBuilding List!"_s, u"Kivrel wrote the ROM list to %1."_s.arg(h.emu.dos(u"out/MAME.dat"_s)),
                     u"Kivrel wrote the ROM list to %1."_s.arg(h.emu.dos(u"out/MAME.xml"_s))}));

    // The next start shows the same filters, and lists what they let through.
    const GameFilters kept = w.session().filters();
    EXPECT_EQ(kept.screen, GameFilters::Screen::Vertical);
    FormMain again(Platform{&h.messageBox, &h.fileDialog, dosbox.get(), &h.programDir, h.platform().dataDir});
    QSignalSpy known(&again, &FormMain::knowledgeLoaded);
    again.Form_Load();
    test::waitForList(again);
    ASSERT_TRUE(!known.isEmpty() || known.wait(30000));
    EXPECT_EQ(again.session().filters(), kept);
    EXPECT_EQ(control<QComboBox>(again, "cmbScreen")->currentText(), u"Vertical"_s);
    EXPECT_EQ(shown(again), (QStringList{dkong, galaga, msPacman, pacman}));
}
