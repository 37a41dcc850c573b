// The program's own message boxes and file dialogs: each opens and returns at once, the event loop
// running on, and what follows comes once it is closed.

#include "platform/dospath.h"
#include "support/fakes.h"
#include "support/tempdir.h"
#include "window/qtplatform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {
namespace {

QDialog *openDialog()
{
    return qobject_cast<QDialog *>(QApplication::activeModalWidget());
}

// Types a file's path into the dialog's name field and presses its Open or Save button.
void choose(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_NE(name, nullptr);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
}

// Closes whatever box is open, the way the player would, until none is.
void closeEveryBox()
{
    for (int i = 0; i < 20 && openDialog(); ++i) {
        openDialog()->reject();
        QCoreApplication::processEvents();
    }
}

TEST(QtBoxes, MessagesOpenWithoutWaitingAndComeOneAfterAnotherInTheOrderSaid)
{
    QtMessageBox boxes;
    std::vector<QString> happened;
    boxes.show(u"First <b>words</b>."_s, u"Kivrel"_s);
    boxes.showWithQuote(u"The emulator said:"_s, u"ERROR: no roms"_s, u"Kivrel"_s);
    boxes.askThen(u"Start it all the same?"_s, u"Kivrel"_s,
                  [&happened](bool ok) { happened.push_back(ok ? u"ok"_s : u"cancel"_s); });
    boxes.showThen(u"Last."_s, u"Kivrel"_s, [&happened] { happened.push_back(u"closed"_s); });

    // Every call returned; the first message is the one open, shown as plain text.
    auto *first = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), u"First <b>words</b>."_s);
    EXPECT_EQ(first->textFormat(), Qt::PlainText);
    first->done(QMessageBox::Ok);

    QDialog *quoting = openDialog();
    ASSERT_NE(quoting, nullptr);
    EXPECT_EQ(quoting->objectName(), u"quotingBox"_s);
    quoting->accept();

    auto *question = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), u"Start it all the same?"_s);
    EXPECT_TRUE(happened.empty()) << "nothing is answered before the question is closed";
    question->done(QMessageBox::Cancel);
    EXPECT_EQ(happened, std::vector<QString>{u"cancel"_s});

    auto *last = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), u"Last."_s);
    last->done(QMessageBox::Ok);
    EXPECT_EQ(happened, (std::vector<QString>{u"cancel"_s, u"closed"_s}));
    QCoreApplication::processEvents();
    EXPECT_EQ(openDialog(), nullptr);

    // A message said while its box's continuation runs opens after it.
    boxes.showThen(u"One."_s, u"Kivrel"_s, [&boxes] { boxes.show(u"Two."_s, u"Kivrel"_s); });
    ASSERT_NE(qobject_cast<QMessageBox *>(openDialog()), nullptr);
    openDialog()->accept();
    auto *two = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->text(), u"Two."_s);
    closeEveryBox();
}

TEST(QtBoxes, AMessageWaitingForABoxThatWentWithItsWindowOpensAllTheSame)
{
    QtMessageBox boxes;
    auto window = std::make_unique<QWidget>();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    boxes.show(u"Over the window."_s, u"Kivrel"_s);
    boxes.show(u"After it."_s, u"Kivrel"_s);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(openDialog()->parentWidget(), window.get()) << "modal to the window, not to another box";
    window.reset(); // the window closes with its box open
    QCoreApplication::processEvents();
    auto *after = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->text(), u"After it."_s);
    closeEveryBox();
}

TEST(QtFileDialogs, AChoiceIsTakenOnceTheDialogClosesAndCancelKeepsThePreviousOne)
{
    test::TempDosDir dir;
    dir.write(u"MAME.EXE"_s, "MZ");
    QtFileDialog dialogs;
    dialogs.setDialogTitle(u"Choose Your MAME Executable"_s);
    int closed = 0;
    dialogs.open([&closed] { ++closed; });
    auto *open = qobject_cast<QFileDialog *>(openDialog());
    ASSERT_NE(open, nullptr) << "the dialog is open once the call returned";
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(open->windowTitle(), u"Choose Your MAME Executable"_s);
    choose(open, dir.host(u"MAME.EXE"_s));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialogs.fileName(), dos::fromHost(dir.host(u"MAME.EXE"_s)));
    EXPECT_EQ(dialogs.fileTitle(), u"MAME.EXE"_s);

    dialogs.open([&closed] { ++closed; });
    ASSERT_NE(qobject_cast<QFileDialog *>(openDialog()), nullptr);
    openDialog()->reject();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(dialogs.fileTitle(), u"MAME.EXE"_s) << "cancelled: the previous choice stays";

    // Saving: a name without an extension takes the one of the kind chosen; Cancel chooses nothing.
    std::vector<bool> chosen;
    dialogs.setNameFilters({u"clrmamepro DAT (*.dat)"_s, u"Logiqx XML (*.xml)"_s});
    dialogs.save(u"MAME.dat"_s, [&chosen](bool file) { chosen.push_back(file); });
    auto *save = qobject_cast<QFileDialog *>(openDialog());
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(chosen.empty());
    save->selectNameFilter(u"Logiqx XML (*.xml)"_s);
    choose(save, dir.host(u"roms"_s));
    EXPECT_EQ(chosen, std::vector<bool>{true});
    EXPECT_EQ(dialogs.fileName(), dos::fromHost(dir.host(u"roms.xml"_s)));

    dialogs.save(u"My Games.csv"_s, [&chosen](bool file) { chosen.push_back(file); });
    ASSERT_NE(qobject_cast<QFileDialog *>(openDialog()), nullptr);
    openDialog()->reject();
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
    QCoreApplication::processEvents();
    EXPECT_EQ(openDialog(), nullptr);
}

TEST(QtFileDialogs, TheFirstStartGoesOnWithTheEmulatorChosenOnceTheDialogCloses)
{
    // The first start's message and the file dialog are open while the window's event loop runs;
    // the games are read once the emulator is chosen, not before.
    test::Harness h;
    QtMessageBox boxes;
    QtFileDialog dialogs;
    h.emu.write(u"MAME.EXE"_s, "MZ");
    h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\n");
    Platform platform = h.platform();
    platform.messageBox = &boxes;
    platform.fileDialog = &dialogs;
    FormMain window(platform);
    window.Form_Load();

    auto *welcome = qobject_cast<QMessageBox *>(openDialog());
    ASSERT_NE(welcome, nullptr) << "the start returned with its message open";
    EXPECT_TRUE(welcome->text().startsWith(u"It appears you have never run Kivrel before."_s));
    welcome->done(QMessageBox::Ok);

    auto *dialog = qobject_cast<QFileDialog *>(openDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Choose Your MAME Executable"_s);
    EXPECT_TRUE(window.session().location().exec.isEmpty());
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    test::waitForList(window);
    EXPECT_EQ(window.session().games().rowCount(), 0);
    choose(dialog, h.emu.host(u"MAME.EXE"_s));

    EXPECT_EQ(window.session().location().exec, u"MAME.EXE"_s);
    EXPECT_TRUE(h.program.exists(u"QXCONFIG.CFG"_s));
    EXPECT_TRUE(h.emu.exists(u"MAKELIST.BAT"_s));
    test::waitForList(window);
    EXPECT_EQ(window.session().games().rowCount(), 1) << "the chosen emulator's games are listed";
    closeEveryBox();
    window.session().database().finish();
}

TEST(QtFileDialogs, ADialogClosedAfterItsWindowWentDoesNothing)
{
    test::Harness h;
    QtFileDialog dialogs;
    Platform platform = h.platform();
    platform.fileDialog = &dialogs;
    auto window = std::make_unique<FormMain>(platform);
    window->cmdSetPath_Click();
    auto *dialog = qobject_cast<QFileDialog *>(openDialog());
    ASSERT_NE(dialog, nullptr);
    window->session().database().finish();
    window.reset();
    // The window was never shown, so the dialog belongs to no window and stays open.
    const QPointer<QFileDialog> open(dialog);
    ASSERT_TRUE(open);
    h.emu.write(u"MAME.EXE"_s, "MZ");
    choose(open, h.emu.host(u"MAME.EXE"_s)); // its choice has no window to go to
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));
    closeEveryBox();
}

} // namespace
} // namespace kivrel
