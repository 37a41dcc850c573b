#pragma once

#include <QString>

#include <optional>

namespace kivrel {

// The sound card as each build of the emulator numbers it. The profile and the list's captions keep
// the list's digits ("4-Ultrasound"); the command line gives the build its own number for the card.
//
// Up to 0.34 the emulator's number is the list's digit. From 0.35 on it hands the number to its
// sound library, whose list holds the Sound Blaster AWE32 at 2 (the emulator's own menu hides it),
// so every card from the Pro Audio Spectrum on is one further: Pro Audio Spectrum 3, Ultrasound Max
// 4, Ultrasound 5, Windows Sound System 6, Ensoniq Soundscape 7. Silence and the Sound Blaster keep
// 0 and 1 in both.
enum class SoundCardNumbers {
    AsListed,  // 0.34 and earlier
    WithAwe32, // 0.35 and later
};

// The number a build takes on its command line for a profile's sound-card digit; a value that is no
// digit of the list comes back as it is.
QString soundCardNumber(const QString &digit, SoundCardNumbers numbers);

// The list's digit for the number a build reads (in its MAME.CFG): the inverse of
// soundCardNumber. Nothing for a number that stands for no card of the list in that numbering
// (the AWE32's 2 from 0.35 on); as listed, the number as it is.
std::optional<QString> soundCardDigit(const QString &number, SoundCardNumbers numbers);

// True when the two numberings give a different number for this digit (the Pro Audio Spectrum and
// the cards after it).
bool soundCardNumbersDiffer(const QString &digit);

// The card a game is given, emulator and DOSBox alike, when the profile chooses none: without one
// the emulator stops at its "Select the audio device" menu before every game. Its profile digit.
QString defaultSoundCard();

} // namespace kivrel
