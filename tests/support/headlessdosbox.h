#pragma once

#include "platform/dosbox.h"
#include "support/tempdir.h"

namespace kivrel::test {

// The options of a DOSBox run headless for a test: dummy SDL drivers, no sound, the test's own
// settings file, cache folder and home, all inside the test's temporary folder.
DosBoxProgramStart::Options headlessDosBox(const TempDosDir &tmp);

} // namespace kivrel::test
