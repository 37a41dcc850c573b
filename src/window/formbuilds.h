#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace kivrel {

class Session;

// File > "Emulators…": the builds of the emulator the collection is played with, one row each
// (its name, which the player can change in place and which is its version until the player
// gives one; the version it printed, which the player can type; its folder, cut in the middle,
// whole in the field under the table; when its listing was made), the default first and marked
// so. Its buttons make a build the default, make its listing again, or take it off the list;
// below, the options the selected build refused (left off its launch line), which the player can
// have it forget. It shows the session's builds and calls the session, and leaves what needs the
// window (a rebuild through DOSBox, the question before a build is taken off, a failure's message)
// to the window.
class FormBuilds final : public QDialog {
    Q_OBJECT

public:
    // run: the window's way of running a command (a Failure is shown there).
    FormBuilds(Session &session, std::function<void(const std::function<void()> &)> run, QWidget *parent = nullptr);

    // The build of the row selected; -1 when none is.
    qsizetype selectedBuild() const;

signals:
    // The player asked to make a build's listing and information again.
    void rebuildWanted(qsizetype build);
    // The player asked to take a build off the list.
    void removeWanted(qsizetype build);
    // A build was made the default or taken off the list: the list of games changes.
    void listChanged();

private:
    void showBuilds();
    void showButtons();
    void cellEdited(QTableWidgetItem *item);
    void showSelectedFolder();
    // The options the selected build refused, and the button that forgets them.
    void showRefusedOptions();

    Session &m_session;
    std::function<void(const std::function<void()> &)> m_run;
    QTableWidget *tblBuilds = nullptr;
    QLineEdit *txtBuildFolder = nullptr;
    QPushButton *cmdBuildDefault = nullptr;
    QPushButton *cmdBuildRebuild = nullptr;
    QPushButton *cmdBuildRemove = nullptr;
    QPushButton *cmdBuildClose = nullptr;
    QLabel *lblBuildRefused = nullptr;
    QPushButton *cmdBuildForgetOptions = nullptr;
    bool m_showing = false;
};

} // namespace kivrel
