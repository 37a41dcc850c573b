#pragma once

#include <QScrollArea>
#include <QString>

class QLabel;

namespace kivrel {

// A message's text as the program shows it in a box: its own words, wrapped to the box's width,
// and after them any text it quotes from outside (the emulator's words) as written, in a
// fixed-width font so that the emulator's columns line up. Both are plain text that assistive
// technology reads. The whole is as large as its text up to a bound, and scrolls past that.
class MessageText final : public QScrollArea {
    Q_OBJECT

public:
    explicit MessageText(QWidget *parent);

    void setMessage(const QString &text, const QString &quote = QString());
    // The quote's lines are kept whole (scrolled sideways when wider than the box) unless
    // wrapped, as where the letters are large.
    void setQuoteWrapped(bool wrapped);
    // The text, and after a blank line the quote when there is one.
    QString message() const;
    QLabel *textLabel() const { return m_text; }
    QLabel *quoteLabel() const { return m_quote; }

    // The size the whole message needs at most this wide, no larger than most; a scroll bar is
    // counted where the message needs one.
    QSize fittedSize(int mostWidth, int mostHeight) const;
    // Bounds sizeHint (an invalid size: half the screen wide, two thirds high).
    void setMostSize(const QSize &most) { m_most = most; }
    QSize sizeHint() const override;

private:
    QLabel *m_text = nullptr;
    QLabel *m_quote = nullptr;
    QSize m_most;
};

} // namespace kivrel
