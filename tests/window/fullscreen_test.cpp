// The full-screen view on the keyboard alone: opened with F11 on the desktop window's own list,
// typing finds, Enter runs with the saved options, Escape returns at the same game, the moves
// through a long list, and what a game's end and a failed start bring.

#include "platform/gamepad.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {
// What the details say of the ROM check before the emulator was asked for its information.
const QString unknownCheck = romCheckText(nullptr, false, false);
} // namespace
using namespace kivrel::test;

namespace {

// A rectangle as a failure message shows it.
std::string place(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// True once the widget's window is the application's active one, as keys and shortcuts see it
// (a little after the platform's window is).
bool active(QWidget *widget)
{
    return QTest::qWaitFor([widget] { return QApplication::activeWindow() == widget->window(); });
}

// A shown, active desktop window listing a catalogue, with the sets of Pac-Man and Galaga
// present, and its full-screen view.
class FullScreenTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/pacman.zip"_s, "zip");
        h.emu.write(u"ROMS/galaga.zip"_s, "zip");
        show();
        view = control<FullScreenView>(w, "fullScreenView");
        ASSERT_NE(view, nullptr);
    }

    void show()
    {
        control<QListWidget>(w, "listMain")->setCurrentRow(0);
        w->ShowAllGames();
        test::waitForList(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(active(w));
    }

    void open()
    {
        view->fullScreenAction()->trigger();
        ASSERT_TRUE(active(view));
    }

    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(view->list(), code, modifiers);
    }
    QString current() const { return view->list()->currentIndex().data().toString(); }
    QString desktopCurrent() const { return control<QListView>(w, "listGames")->currentIndex().data().toString(); }
    QString text(const char *name) const
    {
        const auto *label = view->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(view) ? label->text() : QString();
    }
    // The details beside the list, "caption value" a line.
    QStringList detailLines() const
    {
        QStringList lines;
        for (int row = 0;; ++row) {
            const auto *caption = view->findChild<QLabel *>(u"fullScreenCaption%1"_s.arg(row));
            const auto *value = view->findChild<QLabel *>(u"fullScreenValue%1"_s.arg(row));
            if (!caption || !value)
                return lines;
            if (caption->isVisibleTo(view))
                lines.append(caption->text() + u' ' + value->text());
        }
    }

    FullScreenView *view = nullptr;
};

} // namespace

TEST_F(FullScreenTest, F11OpensTheDesktopListLargeAndEscapeReturnsAtTheSameGame)
{
    // A "View" menu after the entries that were there, which stay as they are.
    QStringList entries;
    for (const QAction *entry : w->menuBar()->actions())
        entries.append(shownCaption(entry->text()));
    EXPECT_EQ(entries, (QStringList{u"File"_s, u"Run Game"_s, u"About"_s, u"View"_s, u"Game"_s}));
    auto *menu = w->findChild<QMenu *>(u"menuView"_s);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(shownCaption(menu->actions().front()->text()), u"Full Screen"_s);
    EXPECT_EQ(menu->actions().front()->shortcut(), QKeySequence(Qt::Key_F11));

    select(kMsPacMan);
    QTest::keyClick(w, Qt::Key_F11);
    ASSERT_TRUE(active(view));
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_FALSE(w->isVisible()) << "the desktop window waits hidden";
    // The session's games, not a copy, with the same game selected.
    EXPECT_EQ(view->list()->model(), control<QListView>(w, "listGames")->model());
    EXPECT_EQ(desktopCurrent(), kMsPacMan);
    EXPECT_TRUE(view->list()->uniformItemSizes());
    EXPECT_EQ(current(), kMsPacMan);
    EXPECT_EQ(QApplication::focusWidget(), view->list());
    EXPECT_EQ(text("fullScreenShow"), u"Show All ROMs"_s);
    EXPECT_EQ(text("fullScreenFind"), QString());
    EXPECT_EQ(text("fullScreenTitle"), u"Ms. Pac-Man"_s);
    EXPECT_EQ(detailLines(), (QStringList{u"ROM set: mspacman"_s, u"Available: No"_s, u"ROM check: " + unknownCheck,
                                          u"Played: Never"_s, u"Speed: not measured yet"_s}));

    key(Qt::Key_Down);
    EXPECT_EQ(current(), kPacMan);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"pacman"_s) << "Run Game follows the view's selection";
    EXPECT_EQ(text("fullScreenTitle"), u"Pac-Man (Midway)"_s);
    EXPECT_EQ(detailLines(), (QStringList{u"ROM set: pacman"_s, u"Available: Yes"_s, u"ROM check: " + unknownCheck,
                                          u"Played: Never"_s, u"Speed: not measured yet"_s}));

    key(Qt::Key_Escape);
    EXPECT_FALSE(view->isOpen());
    ASSERT_TRUE(active(w));
    EXPECT_EQ(desktopCurrent(), kPacMan);
    EXPECT_EQ(control<QLabel>(w, "lblGame")->text(), kPacMan);
    EXPECT_TRUE(control<QAction>(w, "menuRun")->isEnabled());

    // F11 leaves as Escape does; the "Show …" choice shown is the page's.
    control<QRadioButton>(w, "optShowAvail")->click();
    QTest::keyClick(w, Qt::Key_F11);
    ASSERT_TRUE(active(view));
    EXPECT_EQ(text("fullScreenShow"), u"Show Available ROMs"_s);
    EXPECT_TRUE(current() == kGalaga || current() == kPacMan) << current().toStdString();
    key(Qt::Key_F11);
    EXPECT_FALSE(view->isOpen());
    EXPECT_TRUE(w->isVisible());

    // Opened from the page list, left: the keys go on in the desktop's game list, at that game.
    control<QListWidget>(w, "listMain")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return control<QListWidget>(w, "listMain")->hasFocus(); }));
    QTest::keyClick(w, Qt::Key_F11);
    ASSERT_TRUE(active(view));
    key(Qt::Key_Escape);
    ASSERT_TRUE(active(w));
    EXPECT_TRUE(QTest::qWaitFor([this] { return control<QListView>(w, "listGames")->hasFocus(); }));
}

TEST_F(FullScreenTest, TypingFindsAsTheFindFieldDoesAndEnterRunsTheGameWithTheSavedOptions)
{
    h.program.write(u"Kivrel.cfg"_s, "vsync\r\n");
    w->LoadProfile();
    select(kMsPacMan);
    open();

    QTest::keyClicks(view->list(), u"gal"_s);
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), u"gal"_s) << "the desktop's find field holds the text";
    EXPECT_EQ(listed(), (QStringList{kGalaga88, kGalaga}));
    EXPECT_EQ(text("fullScreenFind"), u"Find: gal   2 of 6 shown"_s);
    EXPECT_EQ(current(), kGalaga88) << "the first game found is selected";
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"galaga88"_s);

    // Galaga '88's set is not there: Enter starts nothing, as Run Game would not.
    key(Qt::Key_Return);
    EXPECT_TRUE(h.programStart.started.empty());

    key(Qt::Key_Down);
    EXPECT_EQ(current(), kGalaga);
    key(Qt::Key_Return);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(h.programStart.started[0].first, w->session().mameDir() + u"RUNMAME.BAT galaga"_s);
    EXPECT_EQ(h.programStart.started[0].second, WindowStyle::MaximizedFocus);
    EXPECT_TRUE(h.emu.read(u"RUNMAME.BAT"_s).contains("-vsync")) << "with the saved options";
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();

    // Backspace takes letters back; the selected game stays while it is found.
    key(Qt::Key_Backspace);
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), u"ga"_s);
    EXPECT_EQ(current(), kGalaga);
    // Letters that find nothing: an empty list, and Enter starts nothing.
    QTest::keyClicks(view->list(), u"zz"_s);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(text("fullScreenFind"), u"Find: gazz   0 of 6 shown"_s);
    EXPECT_EQ(text("fullScreenTitle"), QString());
    key(Qt::Key_Enter);
    EXPECT_EQ(h.programStart.started.size(), 1u);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), QString());
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(text("fullScreenFind"), QString());
    // A title with a space and capitals, found in either case.
    QTest::keyClicks(view->list(), u"MS. P"_s);
    EXPECT_EQ(listed(), QStringList{kMsPacMan});

    // Back on the desktop, the same filter and game.
    key(Qt::Key_Escape);
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), u"MS. P"_s);
    EXPECT_EQ(desktopCurrent(), kMsPacMan);
}

TEST_F(FullScreenTest, HomeEndAndPagesMoveThroughALongList)
{
    QStringList lines{u"Name:     Description:"_s};
    for (int i = 0; i < 300; ++i)
        lines.append(u"g%1      \"Game %1\""_s.arg(i, 3, 10, QLatin1Char('0')));
    writeCatalogue(lines);
    w->ShowAllGames();
    test::waitForList(w);
    open();
    const auto row = [this] { return view->list()->currentIndex().row(); };
    EXPECT_EQ(row(), 0) << "the first game when none was selected";

    key(Qt::Key_End);
    EXPECT_EQ(row(), 299);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"g299"_s);
    key(Qt::Key_Down);
    EXPECT_EQ(row(), 299) << "the end stays the end";
    key(Qt::Key_Home);
    EXPECT_EQ(row(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(row(), 0);

    // A page is what the view shows, more than a row and less than the list.
    key(Qt::Key_PageDown);
    const int page = row();
    EXPECT_GT(page, 2);
    EXPECT_LT(page, 100);
    EXPECT_TRUE(view->list()->viewport()->rect().intersects(view->list()->visualRect(view->list()->currentIndex())));
    key(Qt::Key_PageDown);
    EXPECT_GT(row(), page);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"g000"_s);
}

TEST_F(FullScreenTest, AfterTheGameTheViewIsInFrontAtTheSameGameAndAFailedStartSaysWhyInIt)
{
    select(kGalaga);
    open();
    // DOSBox's window takes the focus while the game runs.
    QWidget dosbox;
    h.programStart.onStart = [&](const QString &) {
        dosbox.show();
        dosbox.activateWindow();
        ASSERT_TRUE(active(&dosbox));
    };
    h.programStart.end =
        EmulatorEnd{1, "galaga.3p NOT FOUND\r\nERROR: required files are missing, the game cannot be run.\r\n", false};
    key(Qt::Key_Return);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    dosbox.hide();
    QCoreApplication::processEvents(); // the fake's DOSBox ends
    EXPECT_TRUE(view->isOpen());
    EXPECT_TRUE(active(view)) << "the view is back in front";
    EXPECT_EQ(QApplication::focusWidget(), view->list());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(current(), kGalaga);
    const QString said = view->shownMessage();
    EXPECT_TRUE(said.startsWith(u"\"Galaga\" (galaga) did not start."_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"galaga.3p NOT FOUND"_s)) << said.toStdString();
    EXPECT_TRUE(h.messageBox.shown.empty()) << "shown in the view, where the player looks";

    // While the message is shown, keys do not move or run; Enter closes it.
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    EXPECT_EQ(current(), kGalaga);
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(view->shownMessage(), QString()) << "Escape closed it too";

    // A start that fails at once; two messages come one after the other.
    h.programStart.onStart = {};
    h.programStart.fail = true;
    view->showMessage(u"first"_s);
    key(Qt::Key_Down); // not acted on
    EXPECT_EQ(view->shownMessage(), u"first"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(view->shownMessage(), QString());
    key(Qt::Key_Return);
    EXPECT_EQ(h.programStart.started.size(), 2u);
    EXPECT_TRUE(view->shownMessage().contains(u"The test's program start failed"_s))
        << view->shownMessage().toStdString();
    key(Qt::Key_Return);
    EXPECT_EQ(view->shownMessage(), QString());
    EXPECT_EQ(current(), kGalaga);

    // Back on the desktop, messages are the message box's again.
    key(Qt::Key_Escape);
    w->menuRun_Click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"The test's program start failed"_s));
}

TEST_F(FullScreenTest, TheDetailsComeFromTheirSourceAsPlainText)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::red);
    view->setDetailsSource([&](const QModelIndex &index) {
        GameDetails details;
        details.title = u"<b>%1</b>"_s.arg(index.row());
        details.lines = {{u"Year:"_s, u"1981"_s}, {u"Manufacturer:"_s, u"<i>Namco</i>"_s}, {u"Played:"_s, u"Never"_s}};
        details.picture = index.row() == 1 ? picture : QImage();
        return details;
    });
    open();
    EXPECT_EQ(text("fullScreenTitle"), u"<b>0</b>"_s);
    EXPECT_EQ(view->findChild<QLabel *>(u"fullScreenTitle"_s)->textFormat(), Qt::PlainText);
    EXPECT_EQ(detailLines(), (QStringList{u"Year: 1981"_s, u"Manufacturer: <i>Namco</i>"_s, u"Played: Never"_s}));
    const auto *shown = view->findChild<QLabel *>(u"fullScreenPicture"_s);
    EXPECT_FALSE(shown->isVisibleTo(view)) << "no picture, no room for one";
    key(Qt::Key_Down);
    EXPECT_EQ(text("fullScreenTitle"), u"<b>1</b>"_s);
    EXPECT_TRUE(shown->isVisibleTo(view));
    EXPECT_FALSE(shown->pixmap().isNull());
}

TEST_F(FullScreenTest, TheFirstOpeningShowsThePictureAtItsFullSize)
{
    // A cabinet's snapshot, taller than wide, for every game.
    QImage picture(224, 288, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    view->setDetailsSource([&](const QModelIndex &) {
        GameDetails details;
        details.title = u"Pac-Man"_s;
        details.picture = picture;
        return details;
    });
    const auto *shown = view->findChild<QLabel *>(u"fullScreenPicture"_s);
    const auto shownHeight = [&] { return shown->pixmap().height(); };
    open();
    ASSERT_TRUE(shown->isVisibleTo(view));
    // A third of the screen's height, the first time as every time after.
    const int full = view->height() / 3;
    ASSERT_GT(full, 100);
    EXPECT_EQ(shownHeight(), full);
    EXPECT_EQ(shown->pixmap().width(), full * 224 / 288);
    key(Qt::Key_Escape);
    open();
    EXPECT_EQ(shownHeight(), full);
    key(Qt::Key_Down);
    EXPECT_EQ(shownHeight(), full);
}

TEST_F(FullScreenTest, ThePlayersRecordInTheDetailsFollowsAGameAtOnce)
{
    select(kGalaga);
    open();
    EXPECT_TRUE(detailLines().contains(u"Played: Never"_s)) << detailLines().join(u" | ").toStdString();
    // A game that ends normally, the selection never moving.
    h.programStart.end = EmulatorEnd{0, {}, false};
    key(Qt::Key_Return);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    QCoreApplication::processEvents(); // the fake's DOSBox ends
    EXPECT_EQ(current(), kGalaga);
    const QStringList lines = detailLines();
    EXPECT_TRUE(lines.contains(u"Played: once, 0 s"_s)) << lines.join(u" | ").toStdString();
    const bool lastPlayed = std::any_of(lines.begin(), lines.end(),
                                        [](const QString &line) { return line.startsWith(u"Last played: "_s); });
    EXPECT_TRUE(lastPlayed) << lines.join(u" | ").toStdString();
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::Played), u"once, 0 s"_s)
        << "as the desktop window says";
}

TEST_F(FullScreenTest, ARandomGameIsPickedFromTheMenuTheKeyAndThePadAmongThoseListed)
{
    auto *random = w->findChild<QAction *>(u"menuRandom"_s);
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(shownCaption(random->text()), u"Random Game"_s);
    EXPECT_EQ(random->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(w->session().selected());
    EXPECT_EQ(desktopCurrent(), w->session().selected()->title);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), w->session().selected()->romSet);

    open();
    QTest::keyClicks(view->list(), u"gal"_s);
    const QStringList found = listed();
    ASSERT_EQ(found, (QStringList{kGalaga88, kGalaga}));
    QSet<QString> picked;
    for (int pick = 0; pick < 60; ++pick) {
        if (pick % 2 == 0)
            view->padAction(PadAction::Random);
        else
            key(Qt::Key_R, Qt::ControlModifier);
        ASSERT_TRUE(found.contains(current())) << current().toStdString();
        picked.insert(current());
    }
    EXPECT_EQ(picked.size(), 2);
    EXPECT_EQ(control<GameFind>(w, "gameFind")->field()->text(), u"gal"_s) << "a pick is no letter typed";
}

TEST_F(FullScreenTest, APadWaitsWhileTheAboutDialogHasThePlayer)
{
    control<QAction>(w, "menuAbout")->trigger();
    ASSERT_FALSE(w->isEnabled());
    view->padAction(PadAction::Open);
    EXPECT_FALSE(view->isOpen()) << "Start on a pad while About is shown";
    w->cmdDone_Click();
    w->activateWindow();
    ASSERT_TRUE(active(w));
    view->padAction(PadAction::Open);
    EXPECT_TRUE(view->isOpen());
}

TEST_F(FullScreenTest, ASelectionMadeThroughTheSessionIsTheCurrentGameInBothViews)
{
    open();
    const int row = int(w->session().games().shownTitles().indexOf(kGalaga));
    ASSERT_GE(row, 0);
    w->session().selectRow(row);
    EXPECT_EQ(current(), kGalaga);
    EXPECT_EQ(desktopCurrent(), kGalaga);
    EXPECT_EQ(text("fullScreenTitle"), u"Galaga"_s);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"galaga"_s);
    // The same game again (a click on the entry already selected) is one selection more.
    QSignalSpy selections(&w->session(), &Session::selectionChanged);
    w->session().selectRow(row);
    EXPECT_EQ(selections.size(), 1);
    EXPECT_EQ(current(), kGalaga);
}

TEST_F(FullScreenTest, EachDetailIsHeardWithItsValue)
{
    view->setDetailsSource([](const QModelIndex &) {
        GameDetails details;
        details.title = u"Galaga"_s;
        details.lines = {{u"Year:"_s, u"1981"_s}, {u"Manufacturer:"_s, u"Namco"_s}, {u"ROM check:"_s, u"Missing"_s}};
        return details;
    });
    open();
    QStringList heard;
    for (int row = 0; row < 3; ++row) {
        auto *value = view->findChild<QLabel *>(u"fullScreenValue%1"_s.arg(row));
        ASSERT_NE(value, nullptr);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(value);
        ASSERT_NE(reader, nullptr);
        // The caption once, as the value's label, and the value as its name.
        const auto labels = reader->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        heard.append(labels.front().first->text(QAccessible::Name) + u' ' + reader->text(QAccessible::Name));
    }
    EXPECT_EQ(heard, (QStringList{u"Year: 1981"_s, u"Manufacturer: Namco"_s, u"ROM check: Missing"_s}));
}

TEST_F(FullScreenTest, AMessageIsSizedToItsTextAndScrollsPastTheScreen)
{
    select(kGalaga);
    open();
    const auto *frame = view->findChild<QFrame *>(u"fullScreenMessage"_s);
    const auto *text = view->findChild<QLabel *>(u"fullScreenMessageText"_s);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(text, nullptr);
    // The message of a failed start: a sentence, then what the emulator said, its last line the
    // one that says what is missing.
    h.programStart.end = EmulatorEnd{1,
                                     "galaga.3p     NOT FOUND\r\n"
                                     "gg1-5.3f      NOT FOUND\r\n"
                                     "gg1-7b.2c     NOT FOUND\r\n"
                                     "ERROR: required files are missing, the game cannot be run.\r\n",
                                     false};
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->shownMessage().contains(u"required files are missing"_s)) << view->shownMessage().toStdString();
    // The emulator's words as it wrote them, in a fixed-width font: its columns line up.
    const auto *quote = view->findChild<QLabel *>(u"fullScreenMessageQuote"_s);
    ASSERT_NE(quote, nullptr);
    EXPECT_TRUE(quote->text().startsWith(u"galaga.3p     NOT FOUND\ngg1-5.3f      NOT FOUND\n"_s))
        << quote->text().toStdString();
    EXPECT_EQ(quote->textFormat(), Qt::PlainText);
    // Whichever fixed-width font the system has: every letter as wide as any other, so the second
    // column begins at the same place on each line; the sentence above is in the view's own font.
    EXPECT_EQ(quote->fontMetrics().horizontalAdvance(u'i'), quote->fontMetrics().horizontalAdvance(u'W'));
    EXPECT_EQ(quote->fontMetrics().horizontalAdvance(u"galaga.3p     "_s),
              quote->fontMetrics().horizontalAdvance(u"gg1-7b.2c     "_s));
    EXPECT_NE(text->fontMetrics().horizontalAdvance(u'i'), text->fontMetrics().horizontalAdvance(u'W'));
    EXPECT_EQ(text->text(), u"\"Galaga\" (galaga) did not start. The emulator said:"_s);
    // Every line inside the box, the box inside the screen.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_TRUE(view->rect().contains(frame->geometry())) << place(frame->geometry()) << " in " << place(view->rect());
    EXPECT_TRUE(frame->rect().contains(QRect(text->mapTo(frame, QPoint(0, 0)), text->size())))
        << place(QRect(text->mapTo(frame, QPoint(0, 0)), text->size())) << " in " << place(frame->rect());
    key(Qt::Key_Return);
    EXPECT_EQ(view->shownMessage(), QString());

    // A message far longer than the screen: the box is as tall as the screen allows, and Down and
    // Up scroll it while the game stays selected.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(u"line %1"_s.arg(i));
    view->showMessage(lines.join(u'\n'));
    EXPECT_TRUE(view->rect().contains(frame->geometry())) << place(frame->geometry()) << " in " << place(view->rect());
    EXPECT_GT(frame->height(), view->height() / 2);
    auto *area = frame->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    key(Qt::Key_Down);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    key(Qt::Key_Home);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(current(), kGalaga);
    key(Qt::Key_Return);
    EXPECT_EQ(view->shownMessage(), QString());

    // On the desktop, the message box gets the emulator's words apart from Kivrel's.
    key(Qt::Key_Escape);
    w->menuRun_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].quote.startsWith(u"galaga.3p     NOT FOUND\n"_s))
        << h.messageBox.shown[0].quote.toStdString();
}

// The full-screen view lists what the session's filters let through, and Ctrl+P takes the players
// filter through the counts the games name and back to Any; the desktop's list follows.
TEST_F(FullScreenTest, CtrlPCyclesThePlayersFilterAndTheViewListsWhatItLetsThrough)
{
    QHash<QString, GameInfo> information;
    const std::pair<const char *, int> players[] = {
        {"pacman", 2}, {"mspacman", 2}, {"galaga", 2}, {"galaga88", 1}, {"sf2", 2}}; // puckman: no information
    for (const auto &[set, count] : players) {
        GameInfo info;
        info.name = QString::fromLatin1(set);
        info.players = count;
        information.insert(info.name, info);
    }
    w->session().setInformation(0, information, false);
    open();
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(text("fullScreenShow"), u"Show All ROMs"_s);
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->session().filters().players, 1);
    EXPECT_EQ(listed(), QStringList{kGalaga88});
    EXPECT_EQ(current(), kGalaga88); // the one game listed is the current one
    EXPECT_TRUE(text("fullScreenShow").contains(u"Players: 1"_s)) << text("fullScreenShow").toStdString();
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"1"_s);
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{kGalaga, kMsPacMan, kPacMan, kStreetFighter}));
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->session().filters(), GameFilters());
    EXPECT_EQ(listed().size(), 6); // Any again: the set without information too
    EXPECT_EQ(text("fullScreenShow"), u"Show All ROMs"_s);
    EXPECT_TRUE(view->list()->hasFocus() || QApplication::focusWidget() == view->list());
}

TEST_F(FullScreenTest, EveryLineStaysOnTheScreenAndNoTitleWidensTheView)
{
    const QString hugeTitle = QString(20000, u'W');
    const QString longValue = u"Namco (Midway license), Nintendo of America and every other maker of the time"_s;
    view->setDetailsSource([&](const QModelIndex &) {
        GameDetails details;
        details.title = hugeTitle;
        for (int row = 0; row < 12; ++row)
            details.lines.emplace_back(u"Line %1:"_s.arg(row), longValue);
        details.lines.emplace_back(u"ROM check:"_s, u"Bad: 7 files wrong CRC, 3 files missing: " + longValue);
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        details.picture = picture;
        return details;
    });
    open();
    const QRect screen = view->screen()->geometry();
    QCoreApplication::processEvents();
    EXPECT_LE(view->width(), screen.width()) << place(view->geometry());
    // Every label in the view's room, whole, and a value never cut above or below: one line, as
    // tall as a line of its font.
    for (const QLabel *label : view->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(view) || label->window() != view || label->parentWidget() != view)
            continue;
        const QRect at(label->mapTo(view, QPoint(0, 0)), label->size());
        EXPECT_TRUE(view->rect().contains(at)) << label->objectName().toStdString() << " " << place(at);
        if (label->objectName().startsWith(u"fullScreenValue"_s)) {
            EXPECT_GE(label->height(), label->fontMetrics().height()) << label->objectName().toStdString();
            EXPECT_TRUE(label->text() == longValue || label->text().endsWith(longValue)) << "kept whole";
        }
    }
    // The keys are said on the screen.
    EXPECT_TRUE(text("fullScreenKeys").contains(u"Enter"_s));
}

TEST_F(FullScreenTest, TheListShowsTheMarksAndTheStatusLineSaysTheFindAndWhyNothingRuns)
{
    w->session().records().markFavourite(u"galaga"_s, true);
    open();
    // The favourite's star before its title: light ink on the dark ground of its mark's place.
    const int row = int(listed().indexOf(kGalaga));
    ASSERT_GE(row, 0);
    view->list()->scrollTo(view->list()->model()->index(row, 0));
    const QImage image = view->list()->viewport()->grab().toImage();
    const QRect place = view->list()->visualRect(view->list()->model()->index(row, 0));
    const QColor ground = view->list()->palette().color(QPalette::Base);
    int ink = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left() + place.height(); x < place.left() + 2 * place.height(); ++x)
            if (qAbs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60)
                ++ink;
    EXPECT_GT(ink, 10) << "a star";

    QTest::keyClicks(view->list(), u"zzz"_s);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(text("fullScreenStatus"), u"Nothing matches \"zzz\"."_s);
    key(Qt::Key_Return);
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_EQ(text("fullScreenStatus"), u"No game to run. Nothing matches \"zzz\"."_s);
}
