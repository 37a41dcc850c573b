// Knowing the games before Run: through the real DOSBox, a rebuild brings the stand-in's game
// information in; the ROM check (no DOSBox) finds the demo folder's Good, Bad and Missing sets and
// a clone whose files are all in its parent's archive; the details and "Show Working ROMs" show it.
#include "platform/dosbox.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/headlessdosbox.h"
#include "support/qtprint.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/optionpages.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QString demoFolder = QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME");

// Copies a folder and everything in it.
bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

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
    QSignalSpy checked(&w, &FormMain::romCheckFinished);
    w.cmdReBuild_Click();
    ASSERT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"5"_s);
    const qint64 rebuildPid = dosbox->lastProcessId();
    ASSERT_TRUE(checked.wait(30000)) << "the ROM check did not end";
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    EXPECT_EQ(dosbox->lastProcessId(), rebuildPid); // the check started no DOSBox

    // Year, manufacturer, parent, driver, ROM check.
    EXPECT_EQ(detailsOf(w, u"\"Pac-Man (Midway)\""_s),
              (QStringList{u"1980"_s, u"Namco (Midway license)"_s, u""_s, u"good"_s, u"Good"_s}));
    const QStringList galaga = detailsOf(w, u"\"Galaga (Namco rev. B)\""_s);
    ASSERT_EQ(galaga.size(), 5);
    EXPECT_TRUE(galaga[4].startsWith(u"Bad: "_s)) << galaga[4].toStdString();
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
    ASSERT_TRUE(known.wait(30000) || !known.isEmpty()) << "what the database knows was never shown";
    EXPECT_EQ(detailsOf(again, u"\"Space Invaders\""_s)[0], u"1978"_s);
    EXPECT_EQ(detailsOf(again, u"\"Pac-Man (Midway)\""_s)[4], u"Good"_s);
    ASSERT_TRUE(checkedAgain.wait(30000) || !checkedAgain.isEmpty());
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
    QSignalSpy checked(&w, &FormMain::romCheckFinished);
    w.cmdReBuild_Click();
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"5"_s);
    ASSERT_TRUE(checked.wait(30000)) << "the ROM check did not end";
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    for (const QString &name : names) {
        EXPECT_EQ(h.emu.read(u"mine/"_s + name), "the player's own " + name.toLatin1()) << name.toStdString();
        EXPECT_FALSE(QFileInfo(h.emu.host(mame + name)).isSymLink()) << name.toStdString();
    }
}
