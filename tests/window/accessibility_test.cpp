// What a screen reader is given: each control's name, role and value read through Qt's
// accessibility interface, as assistive technology reads them.

#include "support/controls.h"
#include "support/fakes.h"
#include "support/qtprint.h"
#include "window/messagetext.h"
#include "window/qtplatform.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QString();
}

} // namespace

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
    w.session().setCheckResults({{u"galaga"_s, SetCheck{RomStatus::Bad, {}, {}}},
                                 {u"invaders"_s, SetCheck{RomStatus::Missing, {}, {}}}});
    w.session().setFavourite(u"galaga"_s, true);
    w.session().setFavourite(u"pacman"_s, true);

    auto *list = control<QListView>(w, "listGames");
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    QStringList heard;
    for (int i = 0; i < table->childCount(); ++i)
        heard.append(table->child(i)->text(QAccessible::Name));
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
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
        const auto labels = face->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    };
    const std::pair<const char *, QString> boxes[] = {
        {"cmbPlayers", u"Players:"_s}, {"cmbControls", u"Controls:"_s}, {"cmbScreen", u"Screen:"_s},
        {"cmbYearFrom", u"Year:"_s}, {"cmbManufacturerFilter", u"Manufacturer:"_s}, {"cmbStatus", u"Status:"_s},
        {"cmbCategory", u"Category:"_s}, {"cmbOrder", u"Order:"_s},
    };
    for (const auto &[name, caption] : boxes)
        EXPECT_EQ(labelOf(control<QComboBox>(w, name)), caption) << name;
    EXPECT_EQ(accessibleText(control<QListWidget>(w, "listMain"), QAccessible::Name), u"Pages"_s);
}

