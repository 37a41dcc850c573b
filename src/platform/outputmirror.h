#pragma once

#include <QByteArray>

namespace kivrel {

// The output mirror KVMIRROR.COM (tools/mirror/kvmirror.asm): a resident DOS program that copies
// what DOS programs write to the screen through DOS into a log file as well, the screen showing
// it all the same. Its bytes, as the build assembled them, from the program's resources.
QByteArray outputMirrorProgram();

} // namespace kivrel
