/*
 * Drives the main window and its About dialog through a test harness and compares their widgets,
 * found by object name, with written expectations. A test takes the window from make() as it is
 * constructed, or from startWithEmulator() when it needs a started program. The page tests share
 * two constant lists, kFrames and kEntries, whose index is also the row in listMain. Clicks,
 * triggers and resizes stand in for the user, and where the effect arrives later the test waits
 * for the list or processes events before it compares.
 */
#include "catalogue/startreading.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/tempdir.h"
#include "window/formabout.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;
using kivrel::test::Harness;

namespace {

// The index of a frame is the row that shows it: choosing row 7, "System", must show kFrames[7],
// frameMain. Keep the order in step with kEntries and with the captions in IsBuiltAsDesigned.
const QStringList kFrames = {u"frameGames"_s, u"frameVideo"_s,    u"frameVAdvanced"_s, u"frameVectors"_s,
                             u"frameAudio"_s, u"frameControls"_s, u"frameMisc"_s,      u"frameMain"_s};
// Compared exactly, so the two leading spaces that indent "Advanced" and "Vectors" below "Video"
// belong to the expected text.
const QStringList kEntries = {u"Games"_s, u"Video"_s,    u"  Advanced"_s,    u"  Vectors"_s,
                              u"Audio"_s, u"Controls"_s, u"Miscellaneous"_s, u"System"_s};

// Names come back in the order of kFrames, which the expected lists must follow. A frame that is
// not found is left out, just like a hidden one.
QStringList visibleFrames(FormMain &w)
{
    // isHidden() asks about the frame's own state. isVisible() would be false for each frame while
    // the window itself has not been shown, and several tests here never show it.
    QStringList visible;
    for (const QString &name : kFrames) {
        auto *frame = w.findChild<QGroupBox *>(name);
        if (frame && !frame->isHidden())
            visible.append(name);
    }
    return visible;
}

} // namespace

// Uses make() without Form_Load(), so this is the state the constructor leaves, before a start has
// read files or chosen a page.
TEST(FormMain, IsBuiltAsDesigned)
{
    Harness h;
    FormMain &w = h.make();
    EXPECT_EQ(w.objectName(), u"formMain"_s);
    EXPECT_EQ(w.windowTitle(), u"Kivrel"_s);
    // The client area is larger than the design by the Games page's find field and the game's
    // details beside the list.
    EXPECT_EQ(w.centralWidget()->size(), QSize(476 + 316, 317 + 103));
    EXPECT_FALSE(w.windowIcon().isNull());

    auto *list = w.findChild<QListWidget *>(u"listMain"_s);
    ASSERT_NE(list, nullptr);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    EXPECT_EQ(entries, kEntries);
    EXPECT_EQ(list->geometry(), QRect(8, 8, 89, 277));

    // One caption for each entry of kFrames, in the same order. The loop below runs over kFrames
    // and indexes this list, so a new frame needs a caption here too, or the index runs past the
    // end.
    const QStringList captions = {u"Games"_s,
                                  u"Video Configuration"_s,
                                  u"Video Confiuration - Advanced"_s,
                                  u"Video Configuration - Vectors"_s,
                                  u"Audio Configuration"_s,
                                  u"Control Configuration"_s,
                                  u"Miscellaneous Configuration"_s,
                                  u"System Configuration"_s};
    for (int i = 0; i < kFrames.size(); ++i) {
        auto *frame = w.findChild<QGroupBox *>(kFrames[i]);
        ASSERT_NE(frame, nullptr) << kFrames[i].toStdString();
        EXPECT_EQ(frame->title(), captions[i]);
        // Games holds the find field and the details.
        EXPECT_EQ(frame->geometry(), i == 0 ? QRect(104, 0, 369 + 316, 313 + 103) : QRect(104, 0, 369, 289));
    }
    // Before start-up, the four frames the design leaves visible are visible.
    EXPECT_EQ(visibleFrames(w), (QStringList{u"frameVideo"_s, u"frameVectors"_s, u"frameControls"_s, u"frameMisc"_s}));

    // The three path labels are expected to be empty, as no emulator has been set; the game labels
    // say "None Selected" and the counts start at none.
    const std::pair<QString, QString> labels[] = {
        {u"lblAvail"_s, u"No"_s},           {u"lblTotalAvail"_s, u"0"_s},  {u"lblRomSet"_s, u"None Selected"_s},
        {u"lblGame"_s, u"None Selected"_s}, {u"lblMamePath"_s, QString()}, {u"lblMameDir"_s, QString()},
        {u"lblMameExec"_s, QString()},
    };
    for (const auto &[name, text] : labels) {
        auto *label = w.findChild<QLabel *>(name);
        ASSERT_NE(label, nullptr) << name.toStdString();
        EXPECT_EQ(label->text(), text) << name.toStdString();
    }
    const std::pair<QString, QString> buttons[] = {
        {u"optShowAll"_s, u"Show All ROMs"_s}, {u"optShowAvail"_s, u"Show Available ROMs"_s},
        {u"cmdReBuild"_s, u"Rebuild List"_s},  {u"cmdSetPath"_s, u"Set Mame Path"_s},
        {u"cmdSave"_s, u"Save Config"_s},
    };
    for (const auto &[name, text] : buttons) {
        auto *button = w.findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        EXPECT_EQ(shownCaption(button->text()), text);
    }
    EXPECT_TRUE(w.findChild<QAbstractButton *>(u"optShowAll"_s)->isChecked());
    EXPECT_FALSE(w.findChild<QAbstractButton *>(u"optShowAvail"_s)->isChecked());
}

TEST(FormMain, MenuBar)
{
    Harness h;
    FormMain &w = h.make();
    const QList<QAction *> top = w.menuBar()->actions();
    // An assertion rather than an expectation: the indexes 0 to 4 below would read past the end of
    // a shorter menu bar.
    ASSERT_EQ(top.size(), 5);
    EXPECT_EQ(shownCaption(top[0]->text()), u"File"_s);
    EXPECT_EQ(top[0]->menu(), w.findChild<QMenu *>(u"menuFile"_s));
    EXPECT_EQ(top[1]->objectName(), u"menuRun"_s);
    EXPECT_EQ(shownCaption(top[1]->text()), u"Run Game"_s);
    // No game is selected yet, so there is nothing to run.
    EXPECT_FALSE(top[1]->isEnabled());
    EXPECT_EQ(top[2]->objectName(), u"menuAbout"_s);
    EXPECT_EQ(shownCaption(top[2]->text()), u"About"_s);
    EXPECT_EQ(top[3]->menu(), w.findChild<QMenu *>(u"menuView"_s)); // the full-screen view's
    EXPECT_EQ(top[4]->menu(), w.findChild<QMenu *>(u"menuGame"_s)); // what the player does with the games

    const QList<QAction *> file = top[0]->menu()->actions();
    ASSERT_EQ(file.size(), 8);
    const QStringList names = {u"menuRevert"_s,      u"menuSave"_s,      u"menuExport"_s, u"menuExportRomList"_s,
                               u"menuAddEmulator"_s, u"menuEmulators"_s, u"menuBar"_s,    u"menuExit"_s};
    // Matches names by index. The empty text at index 6 belongs to the separator, which is an
    // action like the others and so counts towards the eight.
    const QStringList texts = {
        u"Load"_s, u"Save"_s, u"Export My Games…"_s, u"Export ROM List…"_s, u"Add Emulator…"_s, u"Emulators…"_s,
        QString(), u"Exit"_s};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(file[i]->objectName(), names[i]);
        EXPECT_EQ(shownCaption(file[i]->text()), texts[i]);
        EXPECT_TRUE(file[i]->isEnabled());
        // No File entry may claim a key.
        EXPECT_TRUE(file[i]->shortcut().isEmpty());
    }
    EXPECT_TRUE(file[6]->isSeparator());
}

// Before the start four frames are visible at once, as IsBuiltAsDesigned shows. The start has to
// hide those and show frameGames alone, without a message.
TEST(FormMain, StartUpShowsOnlyTheGamesPage)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    EXPECT_EQ(visibleFrames(w), QStringList{u"frameGames"_s});
    EXPECT_EQ(control<QListWidget>(w, "listMain")->currentItem()->text(), u"Games"_s);
    EXPECT_FALSE(control<QAction>(w, "menuRun")->isEnabled());
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
}

TEST(FormMain, TheStartShowsWhatWasReadAheadAndLaterCommandsReadAnew)
{
    Harness h;
    // The configuration and the listing must be on the disk before the StartReading below is made,
    // since that object does the reading ahead from this folder.
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                             u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    h.emu.write(u"MAME.EXE"_s, "emulator");
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\ndkong   \"Donkey Kong\"\r\n");
    StartReading reading(h.programDir.dosPath());
    FormMain &w = h.make();
    // Handed over before Form_Load(), which is where the window takes its start-up files; later it
    // would be of no use to the start.
    w.readAtStart(&reading);
    w.Form_Load();
    test::waitForList(w);
    EXPECT_EQ(control<QLabel>(w, "lblMameDir")->text(), h.emu.dos() + u'\\');
    // The file names Pac-Man first, but the titles are shown sorted, so Donkey Kong leads.
    EXPECT_EQ(w.session().games().shownTitles(), (QStringList{u"\"Donkey Kong\""_s, u"\"Pac-Man\""_s}));
    // Three lines were written, and the heading "Name:     Description:" is not counted as a game,
    // which leaves 2.
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"2"_s);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
    // The start took both files; what comes after reads them anew.
    EXPECT_EQ(reading.takeLocation(h.programDir.dosPath()), std::nullopt);
    // What was read ahead can be taken once: a second take gives nullopt, which proves that the
    // start used it and that nothing stale remains for a later command.
    EXPECT_EQ(reading.takeListing(control<QLabel>(w, "lblMameDir")->text()), std::nullopt);
    // The listing now holds one other game. Had the click below used the earlier reading, the two
    // old titles would still be shown.
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\n");
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(w.session().games().shownTitles(), QStringList{u"\"Galaga\""_s});
}

TEST(FormMain, PageSwitchShowsExactlyTheSelectedPage)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    // Every entry, then back to an entry, then the entry already shown.
    const int order[] = {3, 1, 2, 4, 5, 6, 7, 0, 7, 7};
    for (int row : order) {
        control<QListWidget>(w, "listMain")->setCurrentRow(row);
        // Comparing with a list of one name catches both failures: the chosen page not shown, and
        // the previous page left visible beside it.
        EXPECT_EQ(visibleFrames(w), QStringList{kFrames[row]}) << row;
    }
    // Clearing the selection changes no frame.
    control<QListWidget>(w, "listMain")->setCurrentRow(-1);
    // Row 7 was the last one chosen, and row -1 has no page of its own, so frameMain has to stay.
    EXPECT_EQ(visibleFrames(w), QStringList{kFrames[7]});
}

TEST(FormMain, ExitAndTheCloseBoxEndTheProgramWithoutWriting)
{
    // Each way out gets its own Harness, so the second pass does not see the files or the window
    // of the first.
    for (const bool useCloseBox : {false, true}) {
        Harness h;
        FormMain &w = h.startWithEmulator();
        w.show();
        // The names are taken before the end is asked for, so a file created on the way out would
        // show up as an extra entry.
        const QStringList before = QDir(h.program.host()).entryList(QDir::Files);
        int code = -1;
        // Queued so that it runs inside exec() below. Asking a Qt application to quit before its
        // event loop runs has no effect, and the loop would then go on until the guard.
        QTimer::singleShot(0, [&] {
            if (useCloseBox)
                w.close();
            else
                control<QAction>(w, "menuExit")->trigger();
        });
        QTimer::singleShot(2000, [] { QCoreApplication::exit(99); }); // a guard, should the end not come
        code = QCoreApplication::exec();
        // 0 is the program's own end. If the window did not end the loop, the guard's 99 arrives
        // here and the test fails instead of hanging.
        EXPECT_EQ(code, 0) << (useCloseBox ? "close box" : "File > Exit");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(QDir(h.program.host()).entryList(QDir::Files), before);
    }
}

TEST(FormAbout, DisablesTheMainWindowUntilDismissed)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    // trigger() returns while the dialog is still open, so the dialog runs no event loop of its
    // own, and it holds the player by disabling the main window instead.
    control<QAction>(w, "menuAbout")->trigger();
    FormAbout *about = w.findChild<FormAbout *>(u"formAbout"_s);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(w.isEnabled());
    // The dialog is a child of the main window, and disabling a widget in Qt disables its children
    // too, so the dialog has to be enabled again on its own.
    EXPECT_TRUE(about->isEnabled()); // the dialog itself still takes input
    EXPECT_TRUE(control<QPushButton>(about, "cmdDone")->isEnabled());
    EXPECT_EQ(about->windowTitle(), u"About Kivrel"_s);
    EXPECT_EQ(about->findChild<QLabel *>(u"Label1"_s)->text(), u"Kivrel v1.0"_s);
    EXPECT_EQ(about->size(), QSize(311, 213));
    EXPECT_FALSE(control<QPushButton>(about, "cmdDone")->isDefault());

    control<QPushButton>(about, "cmdDone")->click();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(about->isVisible());

    // The close box dismisses it the same way, and a second About shows the same dialog again.
    control<QAction>(w, "menuAbout")->trigger();
    // The same pointer: dismissing the dialog hides it and does not delete it, so state left from
    // one opening, such as being disabled, could reach the next.
    EXPECT_EQ(w.findChild<FormAbout *>(u"formAbout"_s), about);
    EXPECT_TRUE(about->isVisible());
    about->close();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(about->isVisible());

    // Every later opening takes input as the first did: "Done!" can be pressed with the keyboard.
    for (int opening = 3; opening <= 4; ++opening) {
        control<QAction>(w, "menuAbout")->trigger();
        auto *done = control<QPushButton>(about, "cmdDone");
        EXPECT_TRUE(about->isEnabled()) << "opening " << opening;
        EXPECT_TRUE(done->isEnabled()) << "opening " << opening;
        QTest::keyClick(done, Qt::Key_Space);
        EXPECT_TRUE(w.isEnabled()) << "opening " << opening;
        EXPECT_FALSE(about->isVisible()) << "opening " << opening;
    }
}

TEST(FormMain, EveryCaptionFitsItsControl)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    w.show();
    // Takes the width the text needs and the width the control leaves for it. The height check
    // asks for one line of the widget's own font.
    auto fits = [](QWidget *widget, int textWidth, int available) {
        EXPECT_LE(textWidth, available) << widget->objectName().toStdString() << " is too narrow for its caption";
        EXPECT_LE(widget->fontMetrics().height(), widget->height())
            << widget->objectName().toStdString() << " is too low for its caption";
    };
    // Walks the named widgets below root and returns how many were measured. The callers check
    // that number, because a walk that found nothing would otherwise pass.
    auto check = [&](QWidget *root) {
        int checked = 0;
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            // Widgets without a name include the inner parts Qt makes for its own controls, which
            // carry no caption of the design.
            if (widget->objectName().isEmpty())
                continue;
            const QFontMetrics &fm = widget->fontMetrics();
            if (auto *box = qobject_cast<QCheckBox *>(widget)) {
                QStyleOptionButton option;
                option.initFrom(box);
                option.text = box->text();
                // The style's contents rectangle leaves out the tick box, so only the room beside
                // it counts as available.
                const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
                fits(box, fm.horizontalAdvance(box->text()), text.width());
            } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
                QStyleOptionButton option;
                option.initFrom(radio);
                option.text = radio->text();
                const QRect text = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
                fits(radio, fm.horizontalAdvance(radio->text()), text.width());
            } else if (auto *push = qobject_cast<QPushButton *>(widget)) {
                // The 8 pixels leave room for the button's edges: a caption 60 pixels wide needs a
                // button of at least 68.
                fits(push, fm.horizontalAdvance(push->text()) + 8, push->width());
            } else if (auto *label = qobject_cast<QLabel *>(widget)) {
                // An empty label has nothing to cut off, and a wrapped one breaks its text over
                // lines, so the width of a single line says nothing about it.
                if (label->text().isEmpty() || label->wordWrap())
                    continue;
                fits(label, label->sizeHint().width(), label->width());
            } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                // The widest entry decides, not the current one, since any of them can be chosen.
                int widest = 0;
                for (int i = 0; i < combo->count(); ++i)
                    widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
                fits(combo, widest + 24, combo->width()); // the text beside the drop-down arrow
            } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
                fits(frame, fm.horizontalAdvance(frame->title()) + 8, frame->width());
            } else {
                continue;
            }
            ++checked;
        }
        return checked;
    };
    EXPECT_GT(check(&w), 20);
    for (int i = 0; i < control<QListWidget>(w, "listMain")->count(); ++i)
        EXPECT_LE(control<QListWidget>(w, "listMain")
                      ->fontMetrics()
                      .horizontalAdvance(control<QListWidget>(w, "listMain")->item(i)->text()),
                  control<QListWidget>(w, "listMain")->viewport()->width() - 4);
    control<QAction>(w, "menuAbout")->trigger();
    EXPECT_GT(check(w.findChild<FormAbout *>(u"formAbout"_s)), 6);
    // Closes the dialog through the window's own handler, which also enables the main window
    // again.
    w.cmdDone_Click();
}

TEST(FormMain, TheGamesPageGrowsWithTheWindowAndTheOptionPagesKeepTheirPlaces)
{
    Harness h;
    FormMain &w = h.make();
    w.show();
    // Row 0 brings up the Games page, so the positions recorded next are those of the page in use.
    control<QListWidget>(w, "listMain")->setCurrentRow(0);
    const QRect list = control<QListView>(w, "listGames")->geometry();
    const QRect details = control<GameDetailsPanel>(w, "gameDetails")->geometry();
    const QRect video = control<QGroupBox>(w, "frameVideo")->geometry();
    const QRect rebuild = control<QPushButton>(w, "cmdReBuild")->geometry();
    // The 200 extra pixels of width are shared equally: the list grows by 100, the details move
    // right by 100 and grow by 100. Both take the whole 100 of height, and the Rebuild button only
    // moves right with the list's edge.
    w.resize(w.size() + QSize(200, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QListView>(w, "listGames")->geometry(), list.adjusted(0, 0, 100, 100));
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->geometry(), details.adjusted(100, 0, 200, 100));
    EXPECT_EQ(control<QPushButton>(w, "cmdReBuild")->geometry(), rebuild.translated(100, 0));
    EXPECT_EQ(control<QGroupBox>(w, "frameVideo")->geometry(), video);
    // Never smaller than the design.
    w.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(w.centralWidget()->width(), FormMain::defaultClientSize().width());
    // The list returns exactly to its first place, so shrinking stops at the size the window had
    // when it was made.
    EXPECT_EQ(control<QListView>(w, "listGames")->geometry(), list);
}

TEST(FormMain, TheWindowsSizeIsRememberedOutsideTheProfile)
{
    Harness h;
    FormMain &first = h.startWithEmulator();
    first.show();
    // Larger, within the screen's room (which a kept size never exceeds, see below).
    const QSize room = first.screen()->availableGeometry().size();
    const QSize larger = (first.size() + QSize(120, 60)).boundedTo(room);
    // On a screen with no room to grow, larger would equal the first size, and the restored size
    // would prove nothing.
    ASSERT_NE(larger, first.size());
    first.resize(larger);
    QCoreApplication::processEvents();
    // Read before the exit and compared after it, to show that keeping the window's size does not
    // touch the profile.
    const QByteArray profile = h.program.read(u"Kivrel.cfg"_s);
    control<QAction>(first, "menuExit")->trigger();
    EXPECT_EQ(h.program.read(u"Kivrel.cfg"_s), profile);
    EXPECT_FALSE(h.program.exists(u"Kivrel-window.ini"_s)); // not beside the program's own files

    FormMain &second = h.startWithEmulator(); // a new start
    EXPECT_EQ(second.size(), larger);

    // A size kept on a larger screen (or at a smaller scale) comes back within this one.
    second.show();
    // Twice the room in both directions, so the size kept at exit is certain not to fit: with a
    // room of 800x600 it asks for 1600x1200.
    second.resize(room * 2);
    QCoreApplication::processEvents();
    control<QAction>(second, "menuExit")->trigger();
    FormMain &third = h.startWithEmulator();
    // A window cannot go below its minimum. With a room 800 wide and a minimum of 900, 900 is
    // accepted; otherwise the room is the limit.
    EXPECT_LE(third.width(), std::max(room.width(), third.minimumSizeHint().width()));
    EXPECT_LE(third.height(), std::max(room.height(), third.minimumSizeHint().height()));
}
