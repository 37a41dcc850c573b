// The Games page's filters and history without DOSBox: a catver.ini chosen by the player, the
// emulator's history.dat beside it, and filters without information.

#include "catalogue/supportfiles.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/qtprint.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Waits for the support files to be read (again).
bool supportRead(FormMain &w, const std::function<void()> &begin)
{
    QSignalSpy read(&w.session(), &Session::supportFilesRead);
    begin();
    return !read.isEmpty() || read.wait(10000); // the start may have let it through already
}

} // namespace

TEST(Browsing, ACatverIniChosenByThePlayerGivesTheCategoriesAndIsKept)
{
    Harness h;
    FormMain *w = &h.startWithEmulator();
    EXPECT_FALSE(w->session().hasCategories()); // none beside the emulator: no error, nothing said
    EXPECT_TRUE(h.messageBox.texts().isEmpty());
    auto *category = control<QComboBox>(*w, "cmbCategory");
    EXPECT_FALSE(category->isEnabled());
    EXPECT_EQ(items(category), QStringList{u"Any"_s});
    EXPECT_TRUE(category->toolTip().contains(u"not listed while this filter is set"_s));

    // In a folder with a space, under a name of its own, chosen with "catver.ini…".
    h.emu.write(u"My Support/catver (1).ini"_s,
                "[Category]\r\npacman=Maze / Collect\r\ngalaga=Shooter / Flying * Mature *\r\n");
    h.fileDialog.choices.push_back(h.emu.dos(u"My Support/catver (1).ini"_s));
    ASSERT_TRUE(supportRead(*w, [w] { control<QPushButton>(*w, "cmdCategoryFile")->click(); }));
    EXPECT_TRUE(w->session().hasCategories());
    EXPECT_TRUE(category->isEnabled());
    EXPECT_EQ(items(category),
              (QStringList{u"Any"_s, u"Maze"_s, u"Maze / Collect"_s, u"Shooter"_s, u"Shooter / Flying"_s}));
    EXPECT_TRUE(control<QCheckBox>(*w, "chkHideMature")->isEnabled());

    // The next start reads the same file, and shows the category chosen.
    category->setCurrentIndex(category->findText(u"Maze"_s));
    emit category->activated(category->currentIndex());
    EXPECT_EQ(w->session().filters().category, u"Maze"_s);
    h.window.reset();
    w = nullptr;
    FormMain &again = h.make();
    ASSERT_TRUE(supportRead(again, [&again] { again.Form_Load(); }));
    EXPECT_TRUE(again.session().hasCategories());
    EXPECT_EQ(again.session().filters().category, u"Maze"_s);
    EXPECT_EQ(control<QComboBox>(again, "cmbCategory")->currentText(), u"Maze"_s);
}

TEST(Browsing, TheHistoryComesFromHistoryDatBesideTheEmulatorElseTheParentsAndAllAnyListsEverything)
{
    Harness h;
    h.emu.write(u"HISTORY.DAT"_s, "$info=galaga,\r\n$bio\r\n\r\nGalaga (c) 1981 Namco.\r\n\r\n- TRIVIA -\r\n$end\r\n");
    FormMain &w = h.startWithEmulator();
    QHash<QString, GameInfo> information;
    for (const auto &[set, parent] : {std::pair(u"galaga"_s, QString()), std::pair(u"gallag"_s, u"galaga"_s)}) {
        GameInfo info;
        info.name = set;
        info.cloneOf = parent;
        information.insert(set, info);
    }
    w.session().setInformation(0, information, false);
    // The start reads the support files on a worker.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.session().historyOf(u"galaga"_s).isEmpty(); }, 10000));
    EXPECT_EQ(w.session().historyOf(u"galaga"_s), u"Galaga (c) 1981 Namco.\n\n- TRIVIA -"_s);
    EXPECT_EQ(w.session().historyOf(u"gallag"_s), w.session().historyOf(u"galaga"_s));
    EXPECT_TRUE(w.session().historyOf(u"pacman"_s).isEmpty());

    // The history box shows the selected game's, as plain text.
    const QStringList titles = w.session().games().shownTitles();
    for (int row = 0; row < titles.size(); ++row) {
        w.session().selectRow(row);
        const QString set = w.session().selected()->romSet;
        EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->history()->toPlainText(), w.session().historyOf(set))
            << set.toStdString();
    }

    // A filter set lists only what the information names; "All Any" lists everything again.
    const qsizetype all = w.session().games().rowCount();
    auto *screen = control<QComboBox>(w, "cmbScreen");
    screen->setCurrentIndex(screen->findText(u"Vertical"_s));
    emit screen->activated(screen->currentIndex());
    EXPECT_EQ(w.session().games().rowCount(), 0); // no orientation is known
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"0"_s);
    control<QPushButton>(w, "cmdClearFilters")->click();
    EXPECT_EQ(w.session().games().rowCount(), all);
    EXPECT_EQ(screen->currentText(), u"Any"_s);
}

// history.dat and mameinfo.dat chosen by the player (each once, with its own button under the
// history) are read over the ones beside the emulator, kept for the next start, and the line
// under the history says where each is read from; a chosen file gone falls back to the one found.
TEST(Browsing, AHistoryDatAndAMameinfoDatChosenByThePlayerAreReadOverTheOnesFoundAndKept)
{
    Harness h;
    h.emu.write(u"HISTORY.DAT"_s, "$info=galaga,\r\n$bio\r\nBeside the emulator.\r\n$end\r\n");
    FormMain *w = &h.startWithEmulator();
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->session().historyOf(u"galaga"_s).isEmpty(); }, 10000));
    const auto sources = [&h] { return control<QLabel>(*h.window, "lblHistorySources")->accessibleName(); };
    const QString beside = h.emu.dos(u"HISTORY.DAT"_s);
    EXPECT_EQ(sources(), u"history.dat: %1; mameinfo.dat: none found"_s.arg(beside));

    h.emu.write(u"My Support/history (new).dat"_s, "$info=galaga,\r\n$bio\r\nChosen by the player.\r\n$end\r\n");
    h.emu.write(u"My Support/mameinfo.dat"_s, "$info=dkong,\r\n$mame\r\nFrom mameinfo.dat.\r\n$end\r\n");
    h.fileDialog.choices.push_back(h.emu.dos(u"My Support/history (new).dat"_s));
    ASSERT_TRUE(supportRead(*w, [w] { control<QPushButton>(*w, "cmdHistoryFile")->click(); }));
    EXPECT_EQ(w->session().historyOf(u"galaga"_s), u"Chosen by the player."_s);
    h.fileDialog.choices.push_back(h.emu.dos(u"My Support/mameinfo.dat"_s));
    ASSERT_TRUE(supportRead(*w, [w] { control<QPushButton>(*w, "cmdMameInfoFile")->click(); }));
    EXPECT_EQ(w->session().historyOf(u"dkong"_s), u"From mameinfo.dat."_s);
    EXPECT_EQ(w->session().historyOf(u"galaga"_s), u"Chosen by the player."_s) << "history.dat comes first";
    EXPECT_EQ(sources(), u"history.dat: %1; mameinfo.dat: %2"_s.arg(h.emu.dos(u"My Support/history (new).dat"_s),
                                                                    h.emu.dos(u"My Support/mameinfo.dat"_s)));
    EXPECT_EQ(h.fileDialog.titles.mid(h.fileDialog.titles.size() - 2),
              (QStringList{u"Choose history.dat"_s, u"Choose mameinfo.dat"_s}));
    // A dialog cancelled changes nothing.
    h.fileDialog.choices.push_back(QString());
    control<QPushButton>(*w, "cmdHistoryFile")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->session().chosenSupportFile(SupportFile::History), h.emu.host(u"My Support/history (new).dat"_s));

    // The next start reads the same files; once the chosen history.dat is gone, the one found.
    h.window.reset();
    w = nullptr;
    FormMain &again = h.make();
    ASSERT_TRUE(supportRead(again, [&again] { again.Form_Load(); }));
    EXPECT_EQ(again.session().historyOf(u"galaga"_s), u"Chosen by the player."_s);
    EXPECT_EQ(again.session().historyOf(u"dkong"_s), u"From mameinfo.dat."_s);
    ASSERT_TRUE(QFile::remove(h.emu.host(u"My Support/history (new).dat"_s)));
    ASSERT_TRUE(supportRead(again, [&again] { again.session().loadSupportFiles(); }));
    EXPECT_EQ(again.session().historyOf(u"galaga"_s), u"Beside the emulator."_s);
    EXPECT_EQ(again.session().supportFileSource(SupportFile::History), h.emu.host(u"HISTORY.DAT"_s));
}

// A support file beside the emulator that Kivrel reads only in part: said once, at the start,
// naming the file and what was left out; read again as it is (a rebuild reads them again), it
// is not said again; once mended and then cut again, it is said again.
TEST(Browsing, WhatASupportFileLeavesOutIsSaidOnce)
{
    Harness h;
    QByteArray entry = "$info=";
    for (int i = 0; i <= kMaxSetsOfAnEntry; ++i)
        entry += "set" + QByteArray::number(i) + ',';
    const QByteArray cut = entry + "\r\n$bio\r\nOne text for them all.\r\n$end\r\n";
    h.emu.write(u"HISTORY.DAT"_s, cut);
    FormMain &w = h.startWithEmulator();
    ASSERT_TRUE(QTest::qWaitFor([&h] { return !h.messageBox.texts().isEmpty(); }, 10000)) << "nothing was said";
    ASSERT_EQ(h.messageBox.texts().size(), 1) << h.messageBox.texts().join(u'\n').toStdString();
    const QString said = h.messageBox.texts().front();
    EXPECT_TRUE(said.contains(h.emu.dos(u"HISTORY.DAT"_s))) << said.toStdString();
    EXPECT_TRUE(said.contains(u"more than 10000 sets"_s)) << said.toStdString();
    EXPECT_FALSE(w.session().historyOf(u"set0"_s).isEmpty()) << "what is kept is shown";

    ASSERT_TRUE(supportRead(w, [&w] { w.session().loadSupportFiles(); }));
    EXPECT_EQ(h.messageBox.texts().size(), 1) << h.messageBox.texts().join(u'\n').toStdString();

    h.emu.write(u"HISTORY.DAT"_s, "$info=set0\r\n$bio\r\nIts own.\r\n$end\r\n");
    ASSERT_TRUE(supportRead(w, [&w] { w.session().loadSupportFiles(); }));
    EXPECT_EQ(h.messageBox.texts().size(), 1);
    h.emu.write(u"HISTORY.DAT"_s, cut);
    ASSERT_TRUE(supportRead(w, [&w] { w.session().loadSupportFiles(); }));
    EXPECT_EQ(h.messageBox.texts().size(), 2);
}
