/*
 * Converts between the sound-card digit of the list and the number a build takes, through one
 * array indexed by the digit: soundCardNumber looks up a place, soundCardDigit searches for a
 * value and returns its place.
 */
#include "settings/soundcards.h"

#include "settings/optiontable.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// For each digit of the list (its place), the number from 0.35 on.
constexpr std::array<int, 7> kWithAwe32{0, 1, 3, 4, 5, 6, 7};

} // namespace

QString soundCardNumber(const QString &digit, SoundCardNumbers numbers)
{
    if (numbers == SoundCardNumbers::AsListed || !soundCardItemFor(digit))
        return digit;
    // The test above lets only "0" to "6" through, so front() exists and the index stays within
    // the seven entries; "4" gives 5.
    return QString::number(kWithAwe32[std::size_t(digit.front().digitValue())]);
}

std::optional<QString> soundCardDigit(const QString &number, SoundCardNumbers numbers)
{
    if (numbers == SoundCardNumbers::AsListed)
        return number;
    bool isNumber = false;
    const int value = number.trimmed().toInt(&isNumber);
    for (std::size_t digit = 0; isNumber && digit < kWithAwe32.size(); ++digit) {
        if (kWithAwe32[digit] == value)
            return QString::number(digit);
    }
    return std::nullopt;
}

bool soundCardNumbersDiffer(const QString &digit)
{
    return soundCardNumber(digit, SoundCardNumbers::AsListed) != soundCardNumber(digit, SoundCardNumbers::WithAwe32);
}

QString defaultSoundCard()
{
    return u"1"_s;
}

} // namespace kivrel
