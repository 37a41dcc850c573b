#pragma once

#include "platform/services.h"

#include <QPointer>

#include <functional>

namespace kivrel {

class Session;

// How the window's views run what the player asked for: a failure that nothing inside caught is
// shown in a message box (the file slot let go first), so that no command fails silently, and the
// program goes on afterwards. A command that goes on once a box or dialog is closed runs the same
// way, and not at all when the window has gone meanwhile.
class Commands {
public:
    Commands(QObject *window, Session &session, const Platform &platform)
        : m_window(window), m_session(&session), m_platform(&platform)
    {
    }

    void run(const std::function<void()> &command) const;
    std::function<void()> later(std::function<void()> command) const;

private:
    QPointer<QObject> m_window;
    Session *m_session;
    const Platform *m_platform; // read when a failure is shown: the full-screen view puts its box in
};

} // namespace kivrel
