#pragma once

class QApplication;

namespace kivrel {

// The program's font and style, chosen so that every caption fits the size the design gives it.
void applyLook(QApplication &app);

} // namespace kivrel
