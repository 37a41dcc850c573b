// The window with the keyboard alone: every dialog lets the player out with Tab, and the focus is
// on a window of Kivrel's after each.

#include "support/controls.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// The object names of the controls Tab (or Shift+Tab) reaches, from the focused one, once round.
QStringList tabRound(QWidget *window, bool backwards)
{
    QStringList reached;
    for (int step = 0; step < 40; ++step) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || focused->window() != window)
            break;
        QTest::keyClick(focused, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        if (QWidget *now = QApplication::focusWidget())
            reached.append(now->objectName());
    }
    return reached;
}

} // namespace

TEST(Keyboard, TabLeavesTheEmulatorsTableForItsButtons)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    h.emu.write(u"V60/MAME.EXE"_s, "emulator");
    h.emu.write(u"V60/QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\n");
    w.show();
    h.fileDialog.choices.push_back(h.emu.dos(u"V60/MAME.EXE"_s));
    control<QAction>(w, "menuAddEmulator")->trigger();
    control<QAction>(w, "menuEmulators")->trigger();
    auto *table = control<QTableWidget>(w, "tblBuilds");
    QWidget *dialog = table->window();
    QApplication::setActiveWindow(dialog);
    table->selectRow(1);
    table->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), table);

    for (const bool backwards : {false, true}) {
        const QStringList reached = tabRound(dialog, backwards);
        const QSet<QString> names(reached.begin(), reached.end());
        for (const char *button : {"cmdBuildDefault", "cmdBuildRebuild", "cmdBuildRemove", "cmdBuildClose"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(button)))
                << button << (backwards ? " with Shift+Tab: " : " with Tab: ") << reached.join(u", "_s).toStdString();
        EXPECT_TRUE(names.contains(u"tblBuilds"_s)) << "and back to the table";
    }
}

TEST(Keyboard, TheGameListRunsAGameByDoubleClickAndOffersItsMenuFromTheKeyboard)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    h.emu.write(u"ROMS/pacman.zip"_s, "zip");
    auto *list = control<QListView>(w, "listGames");
    auto *run = control<QAction>(w, "menuRun");
    list->setCurrentIndex(w.session().games().index(0));
    ASSERT_TRUE(run->isEnabled());

    // The context menu begins with Run Game.
    ASSERT_FALSE(list->actions().isEmpty());
    EXPECT_EQ(list->actions().front(), run);

    // A double click on the game runs it; one on the empty space under it does not.
    const QPoint onGame = list->visualRect(list->currentIndex()).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onGame);
    EXPECT_EQ(h.programStart.commands.size(), 1u);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    EXPECT_EQ(h.programStart.commands.size(), 1u);

    // Shift+F10 asks for the context menu at the current game, as the Menu key does.
    struct MenuAsked : QObject {
        QList<QPoint> at;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::ContextMenu)
                return false;
            at.append(static_cast<QContextMenuEvent *>(event)->pos());
            return true; // the menu itself would wait for the player
        }
    } asked;
    list->viewport()->installEventFilter(&asked);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.at.size(), 1);
    EXPECT_TRUE(list->visualRect(list->currentIndex()).contains(asked.at.front()));
}

TEST(Keyboard, F10OpensTheFirstMenu)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    QApplication::setActiveWindow(&w);
    auto *list = control<QListView>(w, "listGames");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F10);
    EXPECT_EQ(w.menuBar()->activeAction(), control<QMenu>(w, "menuFile")->menuAction());
    EXPECT_TRUE(control<QMenu>(w, "menuFile")->isVisible());
    control<QMenu>(w, "menuFile")->close();
}

namespace {

// The letter Alt reaches a caption by, in lower case; none when it has no mark.
QChar mnemonicOf(const QString &caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2))
        if (caption[at + 1] != u'&')
            return caption[at + 1].toLower();
    return {};
}

// Every caption of a set has a letter of its own.
void expectEachItsOwnLetter(const QStringList &captions, const char *where)
{
    QSet<QChar> letters;
    for (const QString &caption : captions) {
        const QChar letter = mnemonicOf(caption);
        EXPECT_FALSE(letter.isNull()) << where << ": " << caption.toStdString();
        EXPECT_FALSE(letters.contains(letter)) << where << ": " << caption.toStdString() << " shares its letter";
        letters.insert(letter);
    }
}

// The menu bar's letters hold in the whole window, with those of the Games page's buttons; each
// menu's and the game list's menu's among themselves.
void expectLettersOfTheirOwn(FormMain &w)
{
    QStringList windowWide;
    for (const QAction *entry : w.menuBar()->actions())
        windowWide.append(entry->text());
    for (const char *name :
         {"optShowAll", "optShowAvail", "optShowWorking", "optShowFavourites", "cmdReBuild", "chkFavourite"})
        windowWide.append(control<QAbstractButton>(w, name)->text());
    expectEachItsOwnLetter(windowWide, "menu bar and Games page");
    for (const QAction *entry : w.menuBar()->actions())
        if (QMenu *menu = entry->menu()) {
            QStringList inMenu;
            for (const QAction *item : menu->actions())
                if (!item->isSeparator())
                    inMenu.append(item->text());
            expectEachItsOwnLetter(inMenu, entry->text().toUtf8().constData());
        }
    QStringList inContextMenu;
    for (const QAction *item : control<QListView>(w, "listGames")->actions())
        if (!item->isSeparator())
            inContextMenu.append(item->text());
    expectEachItsOwnLetter(inContextMenu, "the game list's menu");
}

} // namespace

TEST(Keyboard, EveryMenuAndButtonHasALetterOfItsOwnAndAltOpensTheMenu)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    QApplication::setActiveWindow(&w);
    expectLettersOfTheirOwn(w);

    // Alt and F opens the File menu.
    QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(w, "menuFile")->isVisible(); }));
    control<QMenu>(w, "menuFile")->close();
}

// The same in German, whose letters are its own: Alt and D opens "Datei".
TEST(Keyboard, InGermanEveryMenuAndButtonHasALetterOfItsOwnToo)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(KIVREL_BINARY_DIR "/translations/kivrel_de.qm")));
    QCoreApplication::installTranslator(&german);
    {
        Harness h;
        FormMain &w = h.startWithEmulator();
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(control<QMenu>(w, "menuFile")->title(), u"&Datei"_s);
        expectLettersOfTheirOwn(w);
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return control<QMenu>(w, "menuFile")->isVisible(); }));
        control<QMenu>(w, "menuFile")->close();
    }
    QCoreApplication::removeTranslator(&german);
}

TEST(Keyboard, TabEntersTheShowChoiceOnItsCheckedButton)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    QApplication::setActiveWindow(&w);
    control<QAbstractButton>(w, "optShowAvail")->click();
    auto *list = control<QListView>(w, "listGames");
    list->setFocus();
    const QStringList reached = tabRound(&w, false);
    QStringList choices;
    for (const QString &name : reached)
        if (name.startsWith(u"optShow"_s) && !choices.contains(name))
            choices.append(name);
    EXPECT_EQ(choices, QStringList{u"optShowAvail"_s}) << reached.join(u", "_s).toStdString();

    // Round the page as it reads: the pages, the list and its find field, the choice, Rebuild
    // List, then the details.
    control<QListWidget>(w, "listMain")->setFocus();
    EXPECT_EQ(tabRound(&w, false).mid(0, 6), (QStringList{u"listGames"_s, u"txtFind"_s, u"optShowAvail"_s,
                                                          u"cmdReBuild"_s, u"cmbOrder"_s, u"tabDetails"_s}));
}

TEST(Keyboard, TheWholeTextOfACutLineIsReachedWithTab)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    QApplication::setActiveWindow(&w);
    auto *list = control<QListView>(w, "listGames");
    list->setCurrentIndex(w.session().games().index(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isCheckingRoms(); }));
    SetCheck bad{RomStatus::Bad, {}, {}};
    for (int i = 0; i < 12; ++i)
        bad.problems.push_back(
            {RomProblem::WrongCrc, QByteArray("namcopac.") + QByteArray::number(i) + "e", 0x1a2b3c4d, 0, 4096, 4096});
    w.session().setCheckResults(0, {{u"pacman"_s, bad}});
    auto *romCheck = control<QLabel>(w, "lblRomCheck");
    ASSERT_TRUE(romCheck->text().endsWith(u'…')) << romCheck->text().toStdString();

    list->setFocus();
    const QStringList reached = tabRound(&w, false);
    EXPECT_TRUE(reached.contains(u"lblRomCheck"_s)) << reached.join(u", "_s).toStdString();
    // Its whole text is what a screen reader reads of it, and its tooltip, shown while it has the
    // focus.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(romCheck);
    EXPECT_TRUE(reader->text(QAccessible::Name).contains(u"namcopac.11e"_s));
    EXPECT_TRUE(romCheck->toolTip().contains(u"namcopac.11e"_s));

    // The System page's paths, selectable and copied with the keyboard.
    control<QListWidget>(w, "listMain")->setCurrentRow(7);
    auto *path = control<QLabel>(w, "lblMamePath");
    EXPECT_TRUE(path->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(path->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}
