#pragma once

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kivrel {

// A control of a window found by its object name; a benchmark without it measures nothing, so it
// ends at once.
template <typename T>
T *control(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "the window has no control named %s\n", name);
        std::abort();
    }
    return found;
}

template <typename T>
T *control(const QObject *window, const char *name)
{
    return control<T>(*window, name);
}

template <typename T, typename W>
T *control(const std::unique_ptr<W> &window, const char *name)
{
    return control<T>(*window, name);
}

} // namespace kivrel
