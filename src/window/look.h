#pragma once

#include <QPalette>

class QApplication;

namespace kivrel {

// The program's font and style, chosen so that every caption fits the size the design gives it.
void applyLook(QApplication &app);
// The style's colours made readable: text at 4.5:1 at least, the focused list's selection apart
// from the others'.
QPalette readablePalette(QPalette colours);

} // namespace kivrel
