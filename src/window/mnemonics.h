#pragma once

class QWidget;

namespace kivrel {

// Gives the menus and buttons under a window their mnemonics (Alt and the underlined letter): the
// captions as they stand, with one letter marked, each letter once among what can be reached at
// the same time.
void giveMnemonics(QWidget *window);

} // namespace kivrel
