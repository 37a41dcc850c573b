#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace kivrel::cp437 {

// Code page 437, the character set of DOS and of the emulator's own output: the bytes below 0x80
// are ASCII (control characters included), the 128 above are accented letters, Greek letters,
// box-drawing and other signs. Every byte stands for one character, so decoding never fails; a
// character outside the set has no byte, so encoding can.

// The character a byte stands for.
QChar toUnicode(unsigned char byte);

// The byte for a character, or nothing when code page 437 has none.
std::optional<char> fromUnicode(QChar c);

// The text of a run of bytes.
QString decode(QByteArrayView bytes);
// The same into an existing text, reusing its storage where it can.
void decode(QByteArrayView bytes, QString &into);

// The bytes of a text, one per character; nothing when a character has no byte.
std::optional<QByteArray> encode(QStringView text);

// Where the first character of a text that code page 437 cannot hold begins, or -1 when it holds
// all of them. A character beyond the 16-bit range (two code units) counts from its first unit.
qsizetype firstUnencodable(QStringView text);

// The character that begins at position i, whole: one code unit, or two for a surrogate pair.
// For messages ("the letter "€"").
QString characterAt(QStringView text, qsizetype i);

} // namespace kivrel::cp437
