#include "catalogue/catalogue.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/gamefind.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// The Games page of a shown, active window listing kCatalogue, with the sets of Pac-Man and
// Galaga present.
class GameFindTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        writeCatalogue(kCatalogue);
        h.emu.write(u"ROMS/pacman.zip"_s, "zip");
        h.emu.write(u"ROMS/galaga.zip"_s, "zip");
        control<QListWidget>(w, "listMain")->setCurrentRow(0);
        w->ShowAllGames();
        test::waitForList(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        field = control<GameFind>(w, "gameFind")->field();
        shown = control<GameFind>(w, "gameFind")->shownCount();
        ASSERT_EQ(listed(), (QStringList{kGalaga88, kGalaga, kMsPacMan, kPacMan, kPuckMan, kStreetFighter}));
    }

    // Types into the field as a user does, after emptying it.
    void type(const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    QString shownText() const { return shown->isVisible() ? shown->text() : QString(); }
    QWidget *focused() const { return QApplication::focusWidget(); }

    QLineEdit *field = nullptr;
    QLabel *shown = nullptr;
};

} // namespace

TEST_F(GameFindTest, TypingShowsTheGamesWhoseTitleOrSetNameHoldsTheText)
{
    EXPECT_EQ(field->placeholderText(), u"Find game"_s);
    EXPECT_EQ(field->accessibleName(), u"Find game"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->accessibleName(), u"Games"_s);
    EXPECT_EQ(shownText(), QString());
    const QStringList everything = listed();

    // Letter by letter, the list narrows as the text grows.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_P);
    EXPECT_EQ(listed(), (QStringList{kMsPacMan, kPacMan, kPuckMan}));
    EXPECT_EQ(shownText(), u"3 of 6 shown"_s);
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(listed(), (QStringList{kMsPacMan, kPacMan, kPuckMan})); // "Japan"
    QTest::keyClick(field, Qt::Key_C);
    EXPECT_EQ(listed(), (QStringList{kMsPacMan, kPacMan}));
    EXPECT_EQ(shownText(), u"2 of 6 shown"_s);
    EXPECT_EQ(count(), u"6"_s); // "Total:" counts the listing

    struct Case {
        QString typed;
        QStringList listed;
        QString shown;
    };
    const Case cases[] = {
        {u"GALAGA"_s, {kGalaga88, kGalaga}, u"2 of 6 shown"_s},
        {u"\"Galaga\""_s, {kGalaga88, kGalaga}, u"2 of 6 shown"_s},
        {u"88"_s, {kGalaga88}, u"1 of 6 shown"_s},
        {u"mspac"_s, {kMsPacMan}, u"1 of 6 shown"_s}, // by the set name
        {u"SF2"_s, {kStreetFighter}, u"1 of 6 shown"_s},
        {u"(world 9"_s, {kStreetFighter}, u"1 of 6 shown"_s},
        {u"88galaga"_s, {}, u"0 of 6 shown"_s},
        {u"\""_s, everything, QString()}, // nothing to find but the quote mark: the whole listing
    };
    for (const Case &c : cases) {
        type(c.typed);
        EXPECT_EQ(listed(), c.listed) << c.typed.toStdString();
        EXPECT_EQ(shownText(), c.shown) << c.typed.toStdString();
    }

    // Back to an empty field letter by letter: the whole listing, no count of the shown.
    type(u"pu"_s);
    ASSERT_EQ(listed(), QStringList{kPuckMan});
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(listed().size(), 3);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(listed(), everything);
    EXPECT_EQ(shownText(), QString());

    // A pasted title, quote marks, line end and all.
    QGuiApplication::clipboard()->setText(u"\"Ms. Pac-Man\"\n"_s);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(listed(), QStringList{kMsPacMan});
}

TEST_F(GameFindTest, TheTextOutlivesEveryRefill)
{
    type(u"galaga"_s);
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(field->text(), u"galaga"_s);
    EXPECT_EQ(listed(), QStringList{kGalaga});
    EXPECT_EQ(count(), u"2"_s); // Pac-Man and Galaga are present
    EXPECT_EQ(shownText(), u"1 of 2 shown"_s);

    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(listed(), (QStringList{kGalaga88, kGalaga}));
    EXPECT_EQ(count(), u"6"_s);
    EXPECT_EQ(shownText(), u"2 of 6 shown"_s);

    // A rebuild whose listing has one Galaga more.
    h.programStart.onStart = [this](const QString &) {
        writeCatalogue(kCatalogue + QStringList{u"gaplus    \"Gaplus (Galaga 3)\""_s});
    };
    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(field->text(), u"galaga"_s);
    EXPECT_EQ(listed(), (QStringList{kGalaga88, kGalaga, u"\"Gaplus (Galaga 3)\""_s}));
    EXPECT_EQ(count(), u"7"_s);
    EXPECT_EQ(shownText(), u"3 of 7 shown"_s);

    // Emptied again, the field shows the new listing whole.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(listed().size(), 7);
}

TEST_F(GameFindTest, AKeystrokeNeverReadsTheCatalogue)
{
    type(u"88"_s);
    ASSERT_EQ(listed(), QStringList{kGalaga88});
    // Selecting a shown title by mouse runs the selection as ever: it looks the title up.
    const QRect row = control<QListView>(w, "listGames")->visualRect(model()->index(0));
    QTest::mouseClick(control<QListView>(w, "listGames")->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(selection(), (Selection{u"galaga88"_s, kGalaga88, u"No"_s, false}));

    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));
    type(u"pac"_s);
    EXPECT_EQ(listed(), (QStringList{kMsPacMan, kPacMan}));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(listed().size(), 6);
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->fileSlot().isOpen());
}

TEST_F(GameFindTest, KeyboardFromTheFieldToTheListAndRunGame)
{
    // Ctrl+F from another page shows the Games page with the cursor in the field.
    control<QListWidget>(w, "listMain")->setCurrentRow(1);
    ASSERT_FALSE(control<QGroupBox>(w, "frameGames")->isVisible());
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(control<QGroupBox>(w, "frameGames")->isVisible());
    EXPECT_EQ(focused(), field);

    QTest::keyClicks(focused(), u"PAC"_s);
    ASSERT_EQ(listed(), (QStringList{kMsPacMan, kPacMan}));
    // Enter with nothing selected runs nothing.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(h.programStart.started.empty());

    // Down goes into the list at its first title, which is selected as a click selects it.
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), control<QListView>(w, "listGames"));
    EXPECT_EQ(control<QListView>(w, "listGames")->selectionModel()->selectedIndexes(),
              QModelIndexList{model()->index(0)});
    EXPECT_EQ(selection(), (Selection{u"mspacman"_s, kMsPacMan, u"No"_s, false}));
    QTest::keyClick(focused(), Qt::Key_Return); // its set is missing: Run Game is off
    EXPECT_TRUE(h.programStart.started.empty());

    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(selection(), (Selection{u"pacman"_s, kPacMan, u"Yes"_s, true}));
    QTest::keyClick(focused(), Qt::Key_Enter); // the keypad's Enter
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(h.programStart.started[0].first.contains(u"pacman"_s));

    // Ctrl+F again takes the cursor back, the text ready to be typed over; Enter there runs too.
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(focused(), field);
    EXPECT_EQ(field->selectedText(), u"PAC"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(h.programStart.started.size(), 2u);

    // Esc empties the field: the whole listing is back, the selection as it was.
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(listed().size(), 6);
    EXPECT_EQ(shownText(), QString());
    EXPECT_EQ(selection(), (Selection{u"pacman"_s, kPacMan, u"Yes"_s, true}));
}

TEST_F(GameFindTest, TypingInTheListJumpsPastTheQuoteMark)
{
    control<QListView>(w, "listGames")->setFocus();                // the list's first title becomes current
    QTest::keyClicks(control<QListView>(w, "listGames"), u"pu"_s); // one text: not Pac-Man, which begins with "p"
    EXPECT_EQ(selection(), (Selection{u"puckman"_s, kPuckMan, u"No"_s, false}));

    // After a pause a letter starts a new text, looked for after the current title and round.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(control<QListView>(w, "listGames"), u"P"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->currentIndex().data().toString(), kPacMan);

    // The same letter again and again steps through the titles that begin with it.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(control<QListView>(w, "listGames"), u"gg"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->currentIndex().data().toString(), kGalaga);

    // In a filtered list, among the titles shown.
    type(u"man"_s);
    ASSERT_EQ(listed(), (QStringList{kMsPacMan, kPacMan, kPuckMan}));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(control<QListView>(w, "listGames"), u"pu"_s);
    EXPECT_EQ(control<QListView>(w, "listGames")->currentIndex().data().toString(), kPuckMan);
    EXPECT_EQ(w->session().selected().value_or(SelectedGame{}).romSet, u"puckman"_s);
    EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), u"puckman"_s);
}

TEST_F(GameFindTest, FieldAndCountStandOnTheGamesPageBesideTheDesignedControls)
{
    QWidget *page = control<QGroupBox>(w, "frameGames");
    EXPECT_EQ(field->parentWidget(), page);
    EXPECT_EQ(shown->parentWidget(), page);
    EXPECT_TRUE(page->rect().contains(field->geometry()));
    EXPECT_TRUE(page->rect().contains(shown->geometry()));
    for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == field || other == shown || other->objectName().isEmpty())
            continue;
        EXPECT_FALSE(other->geometry().intersects(field->geometry())) << other->objectName().toStdString();
        EXPECT_FALSE(other->geometry().intersects(shown->geometry())) << other->objectName().toStdString();
    }
    EXPECT_GE(field->height(), field->sizeHint().height());
}

TEST_F(GameFindTest, RealListingCountsWithThousandsAndFits)
{
    QFile fixture(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/listfull-45k.txt"));
    if (!fixture.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the 45k listing is not beside the project: " << fixture.fileName().toStdString();
    writeCatalogueBytes(fixture.readAll());
    w->ShowAllGames();
    test::waitForList(w);
    const QStringList all = listed();
    ASSERT_GT(all.size(), 45000);

    type(u"a"_s); // nearly everything
    const qsizetype withA =
        std::count_if(all.begin(), all.end(), [](const QString &t) { return t.contains(u'a', Qt::CaseInsensitive); });
    ASSERT_GE(listed().size(), withA); // the set names may add some
    const QString total = QLocale(QLocale::English).toString(all.size());
    EXPECT_EQ(shownText(), QLocale(QLocale::English).toString(listed().size()) + u" of "_s + total + u" shown"_s);
    EXPECT_LE(shown->sizeHint().width(), shown->width());

    type(u"10-yard"_s);
    EXPECT_TRUE(listed().contains(u"\"10-Yard Fight (World, set 1)\""_s));
    EXPECT_EQ(shownText(), QString::number(listed().size()) + u" of "_s + total + u" shown"_s);
}
