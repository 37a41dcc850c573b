#pragma once

#include "window/elidedlabel.h"

namespace kivrel {

// A status line whose every new text a screen reader speaks at once, wherever the focus is: it is
// a notification to assistive technology, shown anew with each text.
class AnnouncementLabel : public ElidedLabel {
    Q_OBJECT

public:
    explicit AnnouncementLabel(QWidget *parent = nullptr);
    void announce(const QString &text);
};

} // namespace kivrel
