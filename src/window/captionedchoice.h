#pragma once

#include <QComboBox>
#include <QPointer>

namespace kivrel {

// A drop-down list whose caption is another control beside it (an option's check box), not a
// label: assistive technology hears that caption as the list's label, and the chosen item as its
// name and value, as it hears a list a label names ("Resolution", "640x480").
class CaptionedChoice : public QComboBox {
    Q_OBJECT

public:
    explicit CaptionedChoice(QWidget *parent);
    void setCaption(QWidget *caption) { m_caption = caption; }
    QWidget *caption() const { return m_caption; }

private:
    QPointer<QWidget> m_caption;
};

} // namespace kivrel
