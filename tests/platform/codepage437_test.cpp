#include "platform/codepage437.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(CodePage437, EveryByteIsOneCharacterAndBack)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = cp437::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp437::firstUnencodable(text), -1);
    EXPECT_EQ(cp437::encode(text), all);
    EXPECT_EQ(text.left(128), QString::fromLatin1(all.left(128))); // the lower half is ASCII, controls and all
}

// The table against the C library's own (glibc's IBM437), byte by byte.
TEST(CodePage437, TheUpperHalfIsTheCLibrarys)
{
    iconv_t cd = iconv_open("UTF-16LE", "IBM437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library has no IBM437 converter here";
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        char16_t out = 0;
        char *inPtr = &in;
        auto *outPtr = reinterpret_cast<char *>(&out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(cp437::toUnicode(static_cast<unsigned char>(b)).unicode(), out) << std::hex << b;
    }
    iconv_close(cd);
}

TEST(CodePage437, LettersOfDosNames)
{
    // é is what the emulator writes as 0x82 in a title; ß, ñ and the no-break space at the top.
    const std::pair<QString, QByteArray> cases[] = {
        {u"Caf\u00e9"_s, "Caf\x82"_ba}, {u"\u00c7\u00fc\u00dc\u00f1\u00df"_s, "\x80\x81\x9A\xA4\xE1"_ba},
        {u"\u00a0"_s, "\xFF"_ba},       {u"\u2591\u2593\u2588"_s, "\xB0\xB2\xDB"_ba},
        {QString(), QByteArray()},
    };
    for (const auto &[text, bytes] : cases) {
        EXPECT_EQ(cp437::encode(text), bytes) << text.toStdString();
        EXPECT_EQ(cp437::decode(bytes), text) << text.toStdString();
    }
}

TEST(CodePage437, TellsTheFirstCharacterItCannotHold)
{
    struct Case {
        QString text;
        qsizetype at;
        QString character;
    };
    const Case cases[] = {
        {u"MAME"_s, -1, QString()},
        {u"Caf\u00e9 \u20ac5"_s, 5, u"\u20ac"_s},                           // the euro sign came after code page 437
        {u"\u00c9\u00c8"_s, 1, u"\u00c8"_s},                                // É is there, È is not
        {u"a\U0001F600b\u20ac"_s, 1, u"\U0001F600"_s},                      // a character of two code units, whole
        {u"\u0100"_s, 0, u"\u0100"_s},                                      // Latin Extended-A
        {QString(1, QChar(0xDC00)) + u"x"_s, 0, QString(1, QChar(0xDC00))}, // a lone surrogate
    };
    for (const Case &c : cases) {
        const qsizetype at = cp437::firstUnencodable(c.text);
        EXPECT_EQ(at, c.at) << c.text.toStdString();
        EXPECT_EQ(cp437::characterAt(c.text, at), c.character) << c.text.toStdString();
        EXPECT_EQ(cp437::encode(c.text).has_value(), c.at < 0) << c.text.toStdString();
    }
}
