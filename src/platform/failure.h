#pragma once

#include <QString>

#include <exception>

namespace kivrel {

// A failure of a platform service or a procedure: the text says, in words a user understands,
// what could not be done and why. Procedures that have a failure path catch it; everything else
// lets it reach the command that was run, which shows the text in a message box. A failure may
// quote a text from outside after its own words (what the emulator wrote), which the box shows as
// written, its columns kept.
class Failure : public std::exception {
public:
    explicit Failure(QString words, QString quote = {})
        : m_words(std::move(words)), m_quote(std::move(quote)),
          m_text(m_quote.isEmpty() ? m_words : m_words + QStringLiteral("\n\n") + m_quote), m_utf8(m_text.toUtf8())
    {
    }
    // The whole text: the words, then the quote after a blank line.
    const QString &text() const noexcept { return m_text; }
    const QString &words() const noexcept { return m_words; }
    // Empty when the failure quotes nothing.
    const QString &quote() const noexcept { return m_quote; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_words;
    QString m_quote;
    QString m_text;
    QByteArray m_utf8;
};

} // namespace kivrel
