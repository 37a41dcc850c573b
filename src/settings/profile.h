#pragma once

#include <QString>

namespace kivrel {

class FormMain;

// The option profile beside the program ("\Kivrel.cfg"): written from the option controls,
// applied to them.
void SaveProfile(FormMain &w);
void LoadProfile(FormMain &w);

QString profilePath(const FormMain &w);

} // namespace kivrel
