#pragma once

#include <QLibrary>
#include <QString>

namespace kivrel {

// A shared library loaded by its name when first needed rather than linked, and its calls found
// by name. The library stays loaded to the end of the program. problem() says why it cannot be
// used: it could not be loaded, or a call was not found (the first one).
class LibraryCalls {
public:
    explicit LibraryCalls(const char *sharedName) : m_library(QString::fromLatin1(sharedName))
    {
        if (!m_library.load())
            m_problem = m_library.errorString();
    }

    // Sets call to the library's function of that name; nullptr when there is none.
    template <typename Function>
    void resolve(Function *&call, const char *name)
    {
        call = m_library.isLoaded() ? reinterpret_cast<Function *>(m_library.resolve(name)) : nullptr;
        if (!call && m_problem.isEmpty())
            m_problem = QStringLiteral("%1 has no %2").arg(m_library.fileName(), QLatin1String(name));
    }

    QString problem() const { return m_problem; }

private:
    QLibrary m_library;
    QString m_problem;
};

} // namespace kivrel
