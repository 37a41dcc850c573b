#pragma once

#include "platform/dosboxdialect.h"

#include <QString>
#include <QStringList>

namespace kivrel {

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
DosBoxSetup dosBoxSetup(const QStringList &profileLines, bool fullScreen,
                        const DosBoxDialect &dialect = dosBoxDialect(DosBoxKind::Classic));

// The message that names what DOSBox cannot honour; an empty text when nothing is named.
QString notHonouredMessage(const QStringList &notHonoured);

} // namespace kivrel
