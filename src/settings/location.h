#pragma once

#include <QString>

namespace kivrel {

class FormMain;

// The emulator location: read at start-up from the location file beside the program, or chosen
// with the file-open dialog on a first run and with "Set Mame Path".
void LoadSettings(FormMain &w);
void FirstRunSetup(FormMain &w);
void ReadLocationFile(FormMain &w);
void ChooseEmulator(FormMain &w);

// The location file's path: the program's directory followed by "\QXCONFIG.CFG".
QString locationFilePath(const FormMain &w);

// The emulator folder of the System page, always ending with a backslash when it is not empty
// (a hand-edited location file may hold one without).
QString mameDir(const FormMain &w);
QString mameExec(const FormMain &w);

} // namespace kivrel
