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
    return QString::number(kWithAwe32[std::size_t(digit.front().digitValue())]);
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
