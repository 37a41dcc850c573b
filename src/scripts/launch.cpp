#include "scripts/launch.h"

#include "window/formMain.h"

namespace kivrel {

// The launch script and the Save and Run Game commands come with the launch through DOSBox.
void WriteLaunchScript(FormMain &) {}
void SaveCommand(FormMain &) {}
void RunGameCommand(FormMain &) {}

} // namespace kivrel
