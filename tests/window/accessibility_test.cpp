// What a screen reader is given: each control's name, role and value read through Qt's
// accessibility interface, as assistive technology reads them.

#include "window/messagetext.h"
#include "window/qtplatform.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>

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
