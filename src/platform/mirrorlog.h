#pragma once

#include "platform/services.h"

#include <QByteArrayView>
#include <QString>

namespace kivrel {

// The output mirror's log (tools/mirror/kvmirror.asm writes it): a 16-byte header, then a ring of
// at most kMirrorLogRingBytes of what the DOS programs wrote to the screen.
//   bytes 0-7     "KVMIRROR"
//   byte 8        1 once the emulator has ended, else 0; byte 9 its exit code
//   byte 10       1 once the ring has wrapped, else 0; byte 11 is 0
//   bytes 12-13   where the next byte goes in the ring (little-endian)
//   bytes 14-15   CR LF
// Until the ring wraps, the output is its first (12-13) bytes; once it has wrapped, the output's
// last part is the ring from that place to its end, followed by its start up to that place.
inline constexpr qsizetype kMirrorLogHeaderBytes = 16;
inline constexpr qsizetype kMirrorLogRingBytes = 0x8000;

// How the emulator ended, from the log's bytes (only the first header and ring's worth are
// looked at). A log that is not the mirror's (too short, another beginning, a flag that is
// neither 0 nor 1) tells nothing: no exit code, no output. A ring whose place lies beyond it
// keeps the exit code but no output.
EmulatorEnd readMirrorLog(QByteArrayView log);

// The same from the log file at a host path: read without waiting and without following a link
// (a pipe, a device or a link in its place tells nothing), at most a header and a ring's worth.
EmulatorEnd readMirrorLogFile(const QString &hostPath);

} // namespace kivrel
