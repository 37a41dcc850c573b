#pragma once

class QComboBox;
class QString;

namespace kivrel {

class FormMain;

// Builds the controls of the six option pages into their frames and connects their rules: a check
// box's rule runs each time its state changes, whether the user or the program changed it.
void buildOptionPages(FormMain &w);

// Fills the six numeric choice lists (start-up's first step). The items are appended and none is
// chosen.
void fillNumericLists(FormMain &w);

// Sets a drop-down list's text from the program: chooses the item with exactly that text. Any
// other text, the empty text included, is refused (false) and leaves the choice as it was.
[[nodiscard]] bool setListText(QComboBox &list, const QString &text);

} // namespace kivrel
