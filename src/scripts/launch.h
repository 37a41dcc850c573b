#pragma once

namespace kivrel {

class FormMain;

// Writes the launch script "RUNMAME.BAT" into the emulator's folder from the option profile.
void WriteLaunchScript(FormMain &w);

// File > Save and Run Game.
void SaveCommand(FormMain &w);
void RunGameCommand(FormMain &w);

} // namespace kivrel
