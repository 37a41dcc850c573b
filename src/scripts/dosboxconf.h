#pragma once

#include "platform/dosboxdialect.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel {

// How fast DOSBox runs one game, and the emulator's frameskip for it: for all games the fastest
// DOSBox offers (cycles max, core auto) and the emulator's own frameskip; a game may have its own.
struct DosBoxTuning {
    enum class Cycles { Max, Auto, Fixed };
    Cycles cycles = Cycles::Max;
    int fixedCycles = 0;                   // with Cycles::Fixed: instructions a millisecond
    QString core = QStringLiteral("auto"); // one of dosBoxCores()
    int frameskip = -1;                    // the emulator's -frameskip; -1: as for all games

    bool isDefault() const { return *this == DosBoxTuning(); }
    bool operator==(const DosBoxTuning &) const = default;
};

// The bounds of a fixed speed (DOSBox takes any; these are what a DOS build of the emulator can
// use) and of the emulator's frameskip (it skips 0 to 11 frames of 12).
inline constexpr int kFewestCycles = 100;
inline constexpr int kMostCycles = 2'000'000;
inline constexpr int kMostFrameskip = 11;

// The cores every kind of DOSBox takes, in the order offered: "auto" first.
const QStringList &dosBoxCores();

// The cycles as DOSBox's configuration and Kivrel's store write them: "max", "auto", "20000".
QString cyclesText(const DosBoxTuning &tuning);
// A tuning from its stored words; nothing when one of them is not one it can be (another core, a
// number out of bounds).
std::optional<DosBoxTuning> tuningFrom(const QString &cycles, const QString &core, int frameskip);

// DOSBox's configuration for a launch, from the option profile the launch script was written from,
// so that the hardware DOSBox emulates is the hardware the options ask the emulator for.
//
// The base: an S3 card with VESA 2.0 and 2 MB (machine=svga_s3), 63 MB of memory, the fastest CPU
// DOSBox offers (cputype, core auto; cycles max). The sound card option turns on the matching
// DOSBox device (Sound Blaster: an SB16; Ultrasound: the Gravis Ultrasound, which also sets
// ULTRASND); "Silence", or no sound card option, turns the sound devices off. The joystick option
// sets DOSBox's joystick type; the HotRod pads are keyboards to DOS, so they ask for none. Full
// screen scales the picture to the desktop. The keys and values a kind of DOSBox reads differently
// (the cycles, the output, the speaker's devices, Staging's own drive) come from its dialect.
struct DosBoxSetup {
    QStringList configuration; // the configuration file's lines
    QStringList notHonoured;   // the options DOSBox cannot give the emulator, each as a short text
};
// The tuning sets the CPU's cycles and core (the emulator's frameskip goes on its command line).
DosBoxSetup dosBoxSetup(const QStringList &profileLines, bool fullScreen,
                        const DosBoxDialect &dialect = dosBoxDialect(DosBoxKind::Classic),
                        const DosBoxTuning &tuning = {});

// The message that names what DOSBox cannot honour; an empty text when nothing is named.
QString notHonouredMessage(const QStringList &notHonoured);

} // namespace kivrel
