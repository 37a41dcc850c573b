#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <memory>

namespace kivrel {

// A control of a window found by its object name, as a user finds it by what it shows; a test
// fails when the window has none of that name and type.
template <typename T>
T *control(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "the window has no control named " << name;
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

// A caption as the player reads it: without the mark ("&") of the letter that Alt reaches it by.
inline QString shownCaption(QString caption)
{
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 1))
        caption.remove(at, 1); // "&&" stands for one "&", kept
    return caption;
}

} // namespace kivrel
