#include "window/messagetext.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

QLabel *plainText(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

MessageText::MessageText(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"messageText"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The box's own ground shows through.
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = plainText(content, u"messageWords"_s);
    m_text->setWordWrap(true);
    m_quote = plainText(content, u"messageQuote"_s);
    // A screen reader reads the words themselves; what they are is the description.
    m_quote->setAccessibleDescription(tr("The emulator's words"));
    // The family alone: the size is the box's, large in the full-screen view.
    QFont fixed;
    fixed.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    m_quote->setFont(fixed);
    m_quote->hide();
    layout->addWidget(m_text);
    layout->addWidget(m_quote);
    layout->addStretch(1);
    setWidget(content);
}

void MessageText::setQuoteWrapped(bool wrapped)
{
    m_quote->setWordWrap(wrapped);
    updateGeometry();
}

void MessageText::setMessage(const QString &text, const QString &quote)
{
    m_text->setText(text);
    m_quote->setText(quote);
    m_quote->setVisible(!quote.isEmpty());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    updateGeometry();
}

QString MessageText::message() const
{
    return m_quote->text().isEmpty() ? m_text->text() : m_text->text() + u"\n\n"_s + m_quote->text();
}

QSize MessageText::fittedSize(int mostWidth, int mostHeight) const
{
    const int frame = 2 * frameWidth();
    const int quoteWidth = m_quote->text().isEmpty() ? 0 : m_quote->sizeHint().width();
    int width = std::min(mostWidth - frame, std::max(m_text->sizeHint().width(), quoteWidth));
    int height = widget()->layout()->totalHeightForWidth(width);
    if (!m_quote->wordWrap() && quoteWidth > width)
        height += horizontalScrollBar()->sizeHint().height();
    if (height + frame > mostHeight) {
        height = mostHeight - frame;
        width = std::min(mostWidth - frame, width + verticalScrollBar()->sizeHint().width());
    }
    return {std::max(0, width + frame), std::max(0, height + frame)};
}

QSize MessageText::sizeHint() const
{
    QSize most = m_most;
    if (!most.isValid()) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
        most = QSize(room.width() / 2, room.height() * 2 / 3);
    }
    return fittedSize(most.width(), most.height());
}

} // namespace kivrel
