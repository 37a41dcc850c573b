// What a screen reader is given: each control's name, role and value read through Qt's
// accessibility interface, as assistive technology reads them.

#include "settings/optiontable.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "support/qtprint.h"
#include "window/messagetext.h"
#include "window/optionpages.h"
#include "window/qtplatform.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// A missing widget gives an empty string rather than a crash, because Qt returns no interface for
// a null object. A caller can therefore pass a findChild result unchecked and let its expectation
// fail.
QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

} // namespace

// The words hold a double space and a line break on purpose: the accessible name must equal them
// character for character, so trimming or joining lines would show. Whose words they are is told
// in the description, which keeps the name free of additions.
TEST(Accessibility, TheEmulatorsWordsAreReadAsTheyStand)
{
    const QString words = u"namcopac.6e  NOT FOUND\nERROR: required files are missing, the game cannot be run."_s;
    const std::unique_ptr<QDialog> box =
        quotingBox(u"\"PuckMan\" (pacman) did not start. The emulator said:"_s, words, u"Kivrel"_s, nullptr);
    auto *quote = box->findChild<QLabel *>(u"messageQuote"_s);
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(accessibleText(quote, QAccessible::Name), words);
    EXPECT_EQ(accessibleText(quote, QAccessible::Description), u"The emulator's words"_s);
    EXPECT_EQ(accessibleText(box->findChild<QLabel *>(u"messageWords"_s), QAccessible::Name),
              u"\"PuckMan\" (pacman) did not start. The emulator said:"_s);
}

TEST(Accessibility, AGameIsHeardWithItsCheckAndFavourite)
{
    test::Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, test::crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                                   u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    h.emu.write(u"MAME.EXE"_s, "emulator");
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga (Namco rev. B)\"\r\n"
                                  "invaders \"Space Invaders\"\r\npacman   \"Pac-Man\"\r\n");
    FormMain &w = h.start();
    // The three games cover the combinations: galaga has a check result and is a favourite,
    // invaders has only a result, and pacman is only a favourite. Pacman is left out of the
    // results, so no status word may be heard for it.
    w.session().setCheckResults(
        0, {{u"galaga"_s, SetCheck{RomStatus::Bad, {}, {}}}, {u"invaders"_s, SetCheck{RomStatus::Missing, {}, {}}}});
    w.session().records().markFavourite(u"galaga"_s, true);
    w.session().records().markFavourite(u"pacman"_s, true);

    auto *list = control<QListView>(w, "listGames");
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    QStringList heard;
    for (int i = 0; i < table->childCount(); ++i)
        heard.append(table->child(i)->text(QAccessible::Name));
    // The rows come in title order, not in the order of the list file: there invaders stands
    // before pacman, here "Pac-Man" comes before "Space Invaders".
    EXPECT_EQ(heard, (QStringList{u"\"Galaga (Namco rev. B)\", Bad, favourite"_s, u"\"Pac-Man\", favourite"_s,
                                  u"\"Space Invaders\", Missing"_s}));
    // What the list shows is the title alone, its marks drawn beside it.
    EXPECT_EQ(w.session().games().index(0).data(Qt::DisplayRole).toString(), u"\"Galaga (Namco rev. B)\""_s);
}

TEST(Accessibility, EachBoxIsLabelledByItsCaptionAndThePagesHaveAName)
{
    test::Harness h;
    FormMain &w = h.startWithEmulator();
    // A closed box is named by its value where Qt runs on X11 and Wayland; its caption reaches a
    // screen reader as the label it is labelled by.
    const auto labelOf = [](QWidget *box) {
        // A relation is a pair of the related object's interface and the kind of relation, so
        // first is the label itself. A box without a label gives an empty string, which matches
        // none of the captions below.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
        const auto labels = face->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    };
    const std::pair<const char *, QString> boxes[] = {
        {"cmbPlayers", u"Players:"_s},
        {"cmbControls", u"Controls:"_s},
        {"cmbScreen", u"Screen:"_s},
        {"cmbYearFrom", u"Year:"_s},
        {"cmbManufacturerFilter", u"Manufacturer:"_s},
        {"cmbStatus", u"Status:"_s},
        {"cmbCategory", u"Category:"_s},
        {"cmbOrder", u"Order:"_s},
    };
    for (const auto &[name, caption] : boxes)
        EXPECT_EQ(labelOf(control<QComboBox>(w, name)), caption) << name;
    // The list of pages is checked for a name of its own, not for a label as the boxes above are.
    EXPECT_EQ(accessibleText(control<QListWidget>(w, "listMain"), QAccessible::Name), u"Pages"_s);
}

// Goes through the option table rather than a written list of names, so a list option added to the
// table is checked here without a change to the test. Rows of other kinds are skipped.
TEST(Accessibility, EachOptionsListIsLabelledByItsCheckBoxAndNamedByItsValue)
{
    test::Harness h;
    FormMain &w = h.startWithEmulator();
    int lists = 0;
    for (const OptionRow &row : optionTable()) {
        if (row.kind != ValueKind::List)
            continue;
        ++lists;
        auto *list = w.findChild<QComboBox *>(row.valueField);
        auto *box = w.findChild<QCheckBox *>(row.checkBox);
        ASSERT_NE(list, nullptr) << row.valueField.toStdString();
        ASSERT_NE(box, nullptr) << row.checkBox.toStdString();
        box->setChecked(true);
        // Choosing the last entry moves a list of several entries off its first one, so the value
        // read below has to follow the selection and not a text set when the page was built.
        list->setCurrentIndex(list->count() - 1);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::ComboBox);
        EXPECT_EQ(face->text(QAccessible::Value), list->currentText()) << row.valueField.toStdString();
        // Its label is the check box's caption alone, not the page's title as well.
        const auto labels = face->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << row.valueField.toStdString();
        EXPECT_EQ(labels.front().first->object(), box);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), box->text());
    }
    // Guards against a loop that checked nothing: if the table lost its list rows, the
    // expectations above would pass without running. At least six lists must have been seen.
    EXPECT_GT(lists, 5);
    // The chosen resolution is the list's value, its caption the label: "Specify Resolution", "640x480".
    auto *resolution = control<QComboBox>(w, "cmbRes");
    ASSERT_TRUE(setListText(*resolution, u"640x480"_s));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(resolution);
    EXPECT_EQ(face->text(QAccessible::Value), u"640x480"_s);
    EXPECT_EQ(face->relations(QAccessible::Label).front().first->text(QAccessible::Name), u"Specify Resolution"_s);
}

namespace {

// The contrast of two colours as the readability rules measure it (1:1 to 21:1).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve, because luminance is a weighted sum of linear light and not of
        // the stored channel values. Near black the curve is a straight line, hence the two cases.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(Accessibility, TextAndTheFocusedSelectionAreReadable)
{
    const QPalette colours = QApplication::palette();
    EXPECT_GE(contrast(colours.color(QPalette::Active, QPalette::HighlightedText),
                       colours.color(QPalette::Active, QPalette::Highlight)),
              4.5)
        << "the selected row";
    EXPECT_GE(contrast(colours.color(QPalette::Active, QPalette::PlaceholderText),
                       colours.color(QPalette::Active, QPalette::Base)),
              4.5)
        << "a placeholder";

    // A list's selected row shows whether the list has the focus, at 3:1 between the two.
    QWidget window;
    auto *first = new QListWidget(&window);
    auto *second = new QListWidget(&window);
    first->addItems({u"Games"_s, u"Video"_s});
    second->addItems({u"Games"_s, u"Video"_s});
    first->setGeometry(0, 0, 120, 60);
    second->setGeometry(130, 0, 120, 60);
    // Both lists get the same row selected and only one gets the focus, so the focus is the one
    // intended difference between the two pictures.
    first->setCurrentRow(0);
    second->setCurrentRow(0);
    window.show();
    // A widget has the focus only while its window is active, so the window is activated first;
    // the wait below lets the event loop carry that through.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }));
    const auto rowGround = [](QListWidget *list) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect row = list->visualItemRect(list->item(0));
        // The point lies near the right end of the row at half its height, clear of the short text
        // on the left, so it shows the row's ground and not a letter. The picture is of the
        // viewport because visualItemRect counts from there.
        return image.pixelColor(row.right() - 4, row.center().y());
    };
    EXPECT_GE(contrast(rowGround(first), rowGround(second)), 3.0);

    // The focus is drawn on a button from the start, before any key was pressed.
    auto *button = new QPushButton(u"Done!"_s, &window);
    button->setGeometry(0, 70, 80, 30);
    button->show();
    // Taken while the first list still has the focus, so that the second picture differs by what
    // the focus adds.
    const QImage before = button->grab().toImage();
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }));
    const QImage after = button->grab().toImage();
    int changed = 0;
    // Starts as the corner's old colour, whose contrast with itself is 1, so the first changed
    // pixel that differs at all in luminance takes its place.
    QColor mostChanged = before.pixelColor(1, 1);
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixelColor(x, y) != before.pixelColor(x, y)) {
                ++changed;
                if (contrast(after.pixelColor(x, y), before.pixelColor(x, y)) >
                    contrast(mostChanged, before.pixelColor(1, 1)))
                    mostChanged = after.pixelColor(x, y);
            }
    // At one image pixel per unit the button is 80 by 30, so more than 110 pixels must change. A
    // line one pixel wide round the whole edge has 216, so a broken line can pass, but a mark in
    // one corner does not.
    EXPECT_GT(changed, after.width() + after.height()) << "a line round the button";
    EXPECT_GE(contrast(mostChanged, colours.color(QPalette::Button)), 3.0);
}

TEST(Accessibility, TheMarksDifferByShapeAndStandOutFromTheList)
{
    test::Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, test::crlf({u"MamePath="_s + h.emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                                   u"MameDir="_s + h.emu.dos() + u"\\"_s}));
    h.emu.write(u"MAME.EXE"_s, "emulator");
    // The file is out of order on purpose; sorted by title, the rows are A, B, C and D, which is
    // why rows 0 to 3 are read below as good, bad, missing and favourite. The last has no check
    // result, so its favourite mark stands alone.
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\nbbad     \"B\"\r\ncmissing \"C\"\r\n"
                                  "agood    \"A\"\r\ndfav     \"D\"\r\n");
    FormMain &w = h.start();
    w.session().setCheckResults(0, {{u"agood"_s, SetCheck{RomStatus::Good, {}, {}}},
                                    {u"bbad"_s, SetCheck{RomStatus::Bad, {}, {}}},
                                    {u"cmissing"_s, SetCheck{RomStatus::Missing, {}, {}}}});
    w.session().records().markFavourite(u"dfav"_s, true);
    w.show();
    auto *list = control<QListView>(w, "listGames");
    // Has to come before the picture is taken: a highlighted row would differ from the ground by
    // its highlight as well as by its mark.
    list->selectionModel()->clear();
    QImage image = list->viewport()->grab().toImage();
    const QColor ground = list->palette().color(QPalette::Base);

    // Each row's marks: the pixels that stand apart from the ground, and the most apart.
    struct Marks {
        QList<QPoint> ink;
        double strongest = 1;
    };
    // Looks at the left end of the row, two row heights wide: for a row 20 high, x runs from 0 to
    // 39. Points are kept relative to the row's corner, so that marks on different rows can be
    // compared. The image is captured by reference, so a later call reads whatever picture was
    // taken last.
    const auto marksOf = [&](int row) {
        const QRect place = list->visualRect(w.session().games().index(row));
        Marks marks;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x < place.left() + 2 * place.height(); ++x) {
                const double apart = contrast(image.pixelColor(x, y), ground);
                // Faint pixels, such as the soft edge of a shape, do not count as ink, while
                // strongest considers every pixel in the area.
                if (apart > 1.5)
                    marks.ink.append(QPoint(x - place.left(), y - place.top()));
                marks.strongest = std::max(marks.strongest, apart);
            }
        return marks;
    };
    const Marks good = marksOf(0), bad = marksOf(1), missing = marksOf(2), favourite = marksOf(3);
    for (const auto &[name, marks] :
         {std::pair{"Good", good}, {"Bad", bad}, {"Missing", missing}, {"favourite", favourite}}) {
        EXPECT_FALSE(marks.ink.isEmpty()) << name;
        EXPECT_GE(marks.strongest, 3.0) << name;
    }
    // Told apart without colour: the shapes cover different pixels.
    const auto differing = [](const Marks &a, const Marks &b) {
        const QSet<QPoint> left(a.ink.begin(), a.ink.end()), right(b.ink.begin(), b.ink.end());
        // Counts the pixels that belong to just one of the two shapes: {p, q, r} against {q, r, s}
        // gives 2. The same shape in another colour gives close to 0, so colour alone cannot pass
        // the checks below.
        return (left - right).size() + (right - left).size();
    };
    EXPECT_GE(differing(good, bad), 6);
    EXPECT_GE(differing(good, missing), 6);
    EXPECT_GE(differing(bad, missing), 6);
    EXPECT_FALSE(list->toolTip().isEmpty()) << "the marks' legend";

    // The selected game's mark stands out as well: the highlight lies behind its title alone.
    list->setCurrentIndex(w.session().games().index(1));
    // The picture must be taken again after the selection, since marksOf reads image and would
    // otherwise measure the unselected row once more.
    image = list->viewport()->grab().toImage();
    EXPECT_GE(marksOf(1).strongest, 3.0) << "the selected Bad game's mark";
    // bad was measured before the row was selected. A highlight reaching under the mark would turn
    // ground pixels into ink and change the count.
    EXPECT_EQ(marksOf(1).ink.size(), bad.ink.size()) << "drawn as on any other row";
}
