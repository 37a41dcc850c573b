#include "window/formabout.h"

#include "window/formmain.h"
#include "window/mnemonics.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

FormAbout::FormAbout(QWidget *owner) : QDialog(owner)
{
    setObjectName(u"formAbout"_s);
    setWindowTitle(tr("About Kivrel"));
    // A fixed dialog border with a close box only; as a dialog of the main window it has no
    // task-bar button of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    setFixedSize(twips(4665), twips(3195));
    if (owner)
        setWindowIcon(owner->windowIcon());

    Label1 = new QLabel(tr("Kivrel v1.0"), this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    placeTw(Label1, 120, 240, 4455, 255);

    const QString credits[6] = {
        tr("A front end for the DOS build"), tr("of the MAME arcade emulator"), tr("Runs the emulator through"),
        tr("a DOS command interpreter"),     tr("Written with C++ and Qt"),     tr("by the Kivrel team"),
    };
    const int tops[6] = {600, 840, 1200, 1440, 1800, 2040};
    for (int i = 0; i < 6; ++i) {
        auto *line = new QLabel(credits[i], this);
        line->setObjectName(u"Label%1"_s.arg(i + 2));
        line->setAlignment(Qt::AlignCenter);
        line->setTextFormat(Qt::PlainText);
        placeTw(line, 0, tops[i], 4695, 255);
    }

    cmdDone = new QPushButton(tr("Done!"), this);
    cmdDone->setObjectName(u"cmdDone"_s);
    cmdDone->setAutoDefault(false);
    cmdDone->setDefault(false);
    placeTw(cmdDone, 1920, 2520, 975, 495);
    connect(cmdDone, &QPushButton::clicked, this, &FormAbout::dismissed);
    giveMnemonics(this);
}

void FormAbout::showCentred()
{
    if (QWidget *owner = parentWidget()) {
        const QPoint centre = owner->frameGeometry().center();
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    cmdDone->setFocus();
}

void FormAbout::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar dismisses the dialog exactly as "Done!" does.
    event->ignore();
    emit dismissed();
}

void FormAbout::keyPressEvent(QKeyEvent *event)
{
    // Esc does not press "Done!" and does not close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Return presses the button that has the focus, as Space does ("Done!" is no default button,
    // so the dialog would take Return for nothing).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && cmdDone->hasFocus()) {
        event->accept();
        cmdDone->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kivrel
