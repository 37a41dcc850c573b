// The window with the keyboard alone: every dialog lets the player out with Tab, and the focus is
// on a window of Kivrel's after each.

#include "support/controls.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// The object names of the controls Tab (or Shift+Tab) reaches, from the focused one, once round.
QStringList tabRound(QWidget *window, bool backwards)
{
    QStringList reached;
    for (int step = 0; step < 12; ++step) {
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
                << button << (backwards ? " with Shift+Tab: " : " with Tab: ")
                << reached.join(u", "_s).toStdString();
        EXPECT_TRUE(names.contains(u"tblBuilds"_s)) << "and back to the table";
    }
}
