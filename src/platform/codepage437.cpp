#include "platform/codepage437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kivrel::cp437 {

namespace {

// The characters of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> upperHalf{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// The same pairs ordered by character, for encoding.
using Pair = std::pair<char16_t, unsigned char>;
constexpr std::array<Pair, 128> byCharacter = [] {
    std::array<Pair, 128> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = {upperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}();

} // namespace

QChar toUnicode(unsigned char byte)
{
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(upperHalf[byte - 0x80]);
}

std::optional<char> fromUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return static_cast<char>(u);
    const auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(), Pair{u, 0});
    if (it == byCharacter.end() || it->first != u)
        return std::nullopt;
    return static_cast<char>(it->second);
}

void decode(QByteArrayView bytes, QString &into)
{
    into.resize(bytes.size());
    QChar *out = into.data();
    for (const char b : bytes)
        *out++ = toUnicode(static_cast<unsigned char>(b));
}

QString decode(QByteArrayView bytes)
{
    // Nearly every text is ASCII, which reads as Latin-1 does.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(bytes);
    QString text;
    decode(bytes, text);
    return text;
}

std::optional<QByteArray> encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const std::optional<char> b = fromUnicode(c);
        if (!b)
            return std::nullopt;
        *out++ = *b;
    }
    return bytes;
}

qsizetype firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!fromUnicode(text[i]))
            return i;
    }
    return -1;
}

QString characterAt(QStringView text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return {};
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return text.mid(i, pair ? 2 : 1).toString();
}

} // namespace kivrel::cp437
