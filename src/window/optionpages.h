#pragma once

#include "settings/optiontable.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace kivrel {

// The controls of one option of the option table, as the main window holds them.
struct OptionControls {
    const OptionRow *row = nullptr;
    QCheckBox *box = nullptr;
    QComboBox *list = nullptr; // a drop-down list's field
    QLineEdit *text = nullptr; // a text box's field
    QWidget *field() const;    // the value field; nullptr for a bare option
    QString fieldText() const; // its text; empty for a bare option
};

// The option pages' controls, indexed like the option table.
using OptionControlSet = std::array<OptionControls, kOptionCount>;

// Builds the controls of the six option pages into their frames from the option table, hands
// them to the set and connects their rules: a check box's rule runs each time its state
// changes, whether the user or the program changed it.
void buildOptionPages(OptionControlSet &controls, const std::array<QGroupBox *, 8> &frames);

// Fills the six numeric choice lists (start-up's first step). The items are appended and none is
// chosen.
void fillNumericLists(const OptionControlSet &controls);

// Sets a drop-down list's text from the program: chooses the item with exactly that text. Any
// other text, the empty text included, is refused (false) and leaves the choice as it was.
[[nodiscard]] bool setListText(QComboBox &list, const QString &text);

} // namespace kivrel
