#pragma once

#include "platform/services.h"

#include <QObject>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kivrel {

class Session;
struct DosBoxIdentity;

// The System page: where the emulator is (its full path, folder and program, as the session holds
// them), "Set Mame Path" and "Save Config", and the DOSBox that runs the games. The DOSBox
// programs installed are looked for on a worker (each asked for its --version, see
// platform/dosboxlookup.cpp), listed in an editable list beside their kind and version (a command
// may be typed, "flatpak run io.github.dosbox-staging"), and the one chosen is handed to the
// program start, which speaks its dialect (platform/dosboxdialect.cpp), and kept in
// Kivrel-window.ini through the session's settings. Until the worker answers, the kept choice is
// used as it was kept.
class SystemPage : public QObject {
    Q_OBJECT

public:
    // Builds the page's controls into the page's frame; the page lives as long as the frame.
    SystemPage(QGroupBox *page, Session &session, const Platform &platform);

signals:
    // The buttons, clicked: the window runs the procedures they name.
    void setPathClicked();
    void saveClicked();

private:
    void showLocation();
    void buildDosBoxChoice();
    void lookForDosBoxes();
    void chooseDosBox(const QString &command);
    void useDosBox(const DosBoxIdentity &identity, bool keep);

    QGroupBox *m_page;
    Session &m_session;
    const Platform &m_platform;
    QLabel *lblMamePath = nullptr;
    QLabel *lblMameDir = nullptr;
    QLabel *lblMameExec = nullptr;
    QPushButton *cmdSetPath = nullptr;
    QPushButton *cmdSave = nullptr;
    QComboBox *cboDosBox = nullptr;
    QLabel *lblDosBox = nullptr;
    quint64 m_dosBoxLookups = 0; // the number of the last lookup: only its answer is taken
    QStringList m_dosBoxNoticesShown;
};

} // namespace kivrel
