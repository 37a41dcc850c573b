#pragma once

namespace kivrel {

class FormMain;

// Writes the catalogue script "MAKELIST.BAT" into the emulator's folder.
void WriteListScript(FormMain &w);

} // namespace kivrel
