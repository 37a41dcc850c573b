#pragma once

#include "platform/dosboxdialect.h"

#include <QByteArray>
#include <QString>

namespace kivrel {

// DOS programs built with DJGPP (the DOS build of MAME among them) run in protected mode and need
// a DPMI host. DOSBox 0.74 and DOSBox Staging have none, so they look for CWSDPMI.EXE in their own folder, then on the
// PATH (only Z:\ in DOSBox); without it they print "Load error: no DPMI - Get csdpmi*b.zip" and
// end. Such a program starts with DJGPP's real-mode stub: an MZ header, then the stub's code and
// its information block, which begins with "go32stub" and names the DPMI host it loads
// ("CWSDPMI").

// True when the bytes (the first kilobytes of an executable) start with an MZ header and carry
// DJGPP's stub.
bool carriesDpmiStub(const QByteArray &head);

// The text for the user when the DOS executable needs a DPMI host and its folder holds no
// CWSDPMI.EXE, run by a DOSBox of this kind; an empty text when it needs none, has one, cannot be
// read, or the DOSBox brings a host of its own (DOSBox-X: CWSDPMI.EXE on its DOS PATH).
QString missingDpmiHostText(const QString &dosExecPath,
                            const DosBoxDialect &dialect = dosBoxDialect(DosBoxKind::Classic));

} // namespace kivrel
