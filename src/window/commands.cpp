/*
 * Runs commands at once or wraps them for later, turning a thrown Failure into a message.
 */
#include "window/commands.h"

#include "catalogue/session.h"
#include "platform/failure.h"
#include "window/formmain.h"

namespace kivrel {

void Commands::run(const std::function<void()> &command) const
{
    try {
        command();
    } catch (const Failure &failure) {
        // Done even when there is no box to show the failure in.
        m_session->fileSlot().release();
        MessageBox *box = m_platform->messageBox;
        if (box && failure.quote().isEmpty())
            box->show(failure.text(), FormMain::messageTitle());
        else if (box)
            box->showWithQuote(failure.words(), failure.quote(), FormMain::messageTitle());
    }
}

std::function<void()> Commands::later(std::function<void()> command) const
{
    // The callback holds its own copy, so it does not depend on this object's lifetime.
    return [commands = *this, command = std::move(command)] {
        if (commands.m_window)
            commands.run(command);
    };
}

} // namespace kivrel
