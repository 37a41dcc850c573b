#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kivrel {

// The About dialog: the program's name and version, six credit lines and "Done!". It is shown
// without a modal loop; the main window disables itself while it is open.
class FormAbout : public QDialog {
    Q_OBJECT

public:
    explicit FormAbout(QWidget *owner);

    void showCentred();

signals:
    // "Done!" was pressed or the dialog was closed from its title bar.
    void dismissed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *Label1 = nullptr;
    QPushButton *cmdDone = nullptr;
};

} // namespace kivrel
