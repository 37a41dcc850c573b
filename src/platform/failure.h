#pragma once

#include <QString>

#include <exception>

namespace kivrel {

// A failure of a platform service or a procedure: the text says, in words a user understands,
// what could not be done and why. Procedures that have a failure path catch it; everything else
// lets it reach the command that was run, which shows the text in a message box.
class Failure : public std::exception {
public:
    explicit Failure(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace kivrel
