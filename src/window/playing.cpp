// Playing a game for real through DOSBox, as the window sees it: the launch (catalogue/gamelaunch.cpp)
// starts the planned game with the output mirror (platform/dosbox.cpp, tools/mirror/kvmirror.asm),
// a resident DOS program that copies what the emulator writes to the screen into a log and records
// the code it ended with; Kivrel goes on answering, and the launch tells the game's end. Only an
// emulator that ended with a code other than 0 did not start, and then its words are shown here
// (catalogue/emulatortext.cpp), with the window or the full-screen view back in front.

#include "catalogue/gamelaunch.h"
#include "platform/dpmistub.h"
#include "platform/failure.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::gameEnded(const GameEnd &end)
{
    // The full-screen view when it is open, else this window.
    if (fullScreenView->isOpen()) {
        fullScreenView->bringToFront();
    } else {
        raise();
        activateWindow();
    }
    if (end.message)
        m_platform.messageBox->showWithQuote(end.message->text, end.message->quote, messageTitle());
}

void FormMain::tellMissingDpmiHost()
{
    const QString &exec = location().exec;
    if (exec.isEmpty())
        return;
    if (const QString text =
            missingDpmiHostText(location().folder() + exec, m_platform.programStart->dosBox().dialect());
        !text.isEmpty())
        m_platform.messageBox->show(text, messageTitle());
}

void FormMain::failOnCatalogueError(const QString &errorText)
{
    const QString dir = mameDir();
    const std::optional<QString> error = errorText;
    QString advice;
    if (error->contains(u"no DPMI"_s, Qt::CaseInsensitive)) {
        advice = missingDpmiHostText(dir + location().exec, m_platform.programStart->dosBox().dialect());
        if (advice.isEmpty())
            advice = tr("The emulator needs CWSDPMI.EXE in its folder.");
    } else if (error->contains(u"Illegal command"_s, Qt::CaseInsensitive)) {
        advice = tr("DOSBox found no emulator %1 in %2. Choose it again with \"Set Mame Path\" on the System page.")
                     .arg(location().exec, dir);
    } else {
        advice = tr("Check on the System page that the emulator's path is right.");
    }
    // The emulator's words come last, as it wrote them.
    throw Failure(tr("The emulator did not list its games; the game list file QZFLIST.MGL holds its message instead, "
                     "below. %1 Then press \"Rebuild List\".")
                      .arg(advice),
                  *error);
}

} // namespace kivrel
