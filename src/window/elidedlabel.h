#pragma once

#include <QLabel>

namespace kivrel {

// A one-line label that never widens what holds it: its text, plain, is drawn cut with "…" where
// it is wider than the label, and is whole for assistive technology and in its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    void setWholeText(const QString &text);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kivrel
