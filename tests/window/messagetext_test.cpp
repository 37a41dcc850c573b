// The box of a message that quotes the emulator's words: Kivrel's words wrapped, the emulator's as
// written in a fixed-width font, both plain text; as large as they are up to a part of the screen,
// scrolled past that.

#include "window/messagetext.h"
#include "window/qtplatform.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const QString kWords = u"\"Galaga\" (galaga) did not start. The emulator said:"_s;
const QString kColumns = u"galaga.3p     NOT FOUND\ngg1-5.3f      NOT FOUND\n"
                         "<b>name</b>   size  crc\nERROR: required files are missing, the game cannot be run."_s;

} // namespace

TEST(QuotingBox, ShowsTheEmulatorsColumnsAsWrittenInAFixedWidthFont)
{
    const std::unique_ptr<QDialog> box = quotingBox(kWords, kColumns, u"Kivrel"_s, nullptr);
    EXPECT_EQ(box->windowTitle(), u"Kivrel"_s);
    auto *message = box->findChild<MessageText *>();
    ASSERT_NE(message, nullptr);
    QLabel *words = message->textLabel();
    QLabel *quote = message->quoteLabel();
    EXPECT_EQ(words->text(), kWords);
    EXPECT_EQ(quote->text(), kColumns);
    EXPECT_EQ(message->message(), kWords + u"\n\n"_s + kColumns);
    for (const QLabel *label : {words, quote})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // The columns line up in the font the quote is drawn in, whichever the system has: every
    // letter as wide as any other, so "NOT FOUND" begins at the same place on both lines. Kivrel's
    // own words are in the ordinary font, whose letters differ.
    EXPECT_EQ(quote->fontMetrics().horizontalAdvance(u'i'), quote->fontMetrics().horizontalAdvance(u'W'));
    EXPECT_EQ(quote->fontMetrics().horizontalAdvance(u"galaga.3p     "_s),
              quote->fontMetrics().horizontalAdvance(u"gg1-5.3f      "_s));
    EXPECT_NE(words->fontMetrics().horizontalAdvance(u'i'), words->fontMetrics().horizontalAdvance(u'W'));
    EXPECT_FALSE(quote->wordWrap()) << "a line of columns is never broken";
    // What the quote is, for a screen reader, which reads the words themselves as its name.
    EXPECT_FALSE(quote->accessibleDescription().isEmpty());

    // Short: shown whole, with no scroll bar.
    box->show();
    box->adjustSize();
    QCoreApplication::processEvents();
    EXPECT_EQ(message->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(message->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(quote->width(), quote->sizeHint().width());
}

TEST(QuotingBox, ALongQuoteScrollsInABoxThatStaysOnTheScreen)
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines.append(u"line %1 of the emulator's words, which go on and on"_s.arg(i));
    lines.append(QString(300, u'x')); // a line the width of a screen and more
    const std::unique_ptr<QDialog> box = quotingBox(kWords, lines.join(u'\n'), u"Kivrel"_s, nullptr);
    auto *message = box->findChild<MessageText *>();
    ASSERT_NE(message, nullptr);
    box->show();
    box->adjustSize();
    QCoreApplication::processEvents();
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_LE(box->height(), screen.height());
    EXPECT_LE(box->width(), screen.width());
    EXPECT_GT(message->height(), screen.height() / 3) << "as tall as the screen allows";
    EXPECT_GT(message->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(message->horizontalScrollBar()->maximum(), 0);
}

TEST(QuotingBox, WithoutAQuoteItIsThePlainMessage)
{
    // A message box that cannot set a quote apart puts it after a blank line.
    struct Joining final : MessageBox {
        void show(const QString &text, const QString &) override { shown = text; }
        void askThen(const QString &, const QString &, const std::function<void(bool)> &answered) override
        {
            answered(true);
        }
        QString shown;
    } box;
    box.showWithQuote(kWords, kColumns, u"Kivrel"_s);
    EXPECT_EQ(box.shown, kWords + u"\n\n"_s + kColumns);
    box.showWithQuote(u"Nothing quoted."_s, QString(), u"Kivrel"_s);
    EXPECT_EQ(box.shown, u"Nothing quoted."_s);

    MessageText text(nullptr);
    text.setMessage(u"Nothing quoted."_s);
    EXPECT_EQ(text.message(), u"Nothing quoted."_s);
    EXPECT_TRUE(text.quoteLabel()->isHidden());
}
