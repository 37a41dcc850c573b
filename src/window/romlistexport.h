#pragma once

#include "window/commands.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace kivrel {

class Session;

// "File > Export ROM List…": the sets of a build with their ROM files, as the cache holds them,
// written as a clrmamepro DAT or a Logiqx XML file where the player chooses. With several builds
// the player says whose list it is first. The sets are read on the database's thread, the file
// written whole on a worker (a temporary file renamed over the target); what went wrong, or where
// the list went, is said once it is done.
class RomListExport : public QObject {
    Q_OBJECT

public:
    // Puts its entry into the File menu before separator.
    RomListExport(QWidget *window, QMenu *fileMenu, QAction *separator, Session &session, const Platform &platform,
                  Commands commands);

signals:
    // The file is written (or what kept it from being written was said).
    void exported();

private:
    void exportRomList();
    // The ROM list of one build, written where the player chooses.
    void exportRomListOf(qsizetype build);
    void exportRomListTo(qsizetype build, const QString &fileName); // once the dialog is closed

    QWidget *m_window;
    Session &m_session;
    const Platform &m_platform;
    Commands m_commands;
    QAction *menuExportRomList = nullptr;
};

} // namespace kivrel
