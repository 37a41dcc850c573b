// Several builds of the emulator in one collection: File > "Add Emulator…" and "Emulators…", and
// "Run with ▸" in the Game menu and the list's context menu. The session keeps the builds and
// chooses the one a game runs with; here the window offers them.

#include "window/formbuilds.h"
#include "window/formmain.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::buildBuildMenus()
{
    menuAddEmulator = new QAction(tr("Add Emulator…"), this);
    menuAddEmulator->setObjectName(u"menuAddEmulator"_s);
    menuEmulators = new QAction(tr("Emulators…"), this);
    menuEmulators->setObjectName(u"menuEmulators"_s);
    menuFile->insertAction(menuBar_, menuAddEmulator);
    menuFile->insertAction(menuBar_, menuEmulators);
    connect(menuAddEmulator, &QAction::triggered, this, &FormMain::menuAddEmulator_Click);
    connect(menuEmulators, &QAction::triggered, this, &FormMain::menuEmulators_Click);

    // Offered once there are several builds: in the Game menu and the list's context menu.
    menuRunWith = new QMenu(tr("Run with"), this);
    menuRunWith->setObjectName(u"menuRunWith"_s);
    if (auto *game = menuBar()->findChild<QMenu *>(u"menuGame"_s))
        game->addMenu(menuRunWith);
    listGames->addAction(menuRunWith->menuAction());
    connect(m_session.get(), &Session::buildsChanged, this, &FormMain::showRunWith);
    connect(m_session.get(), &Session::selectionChanged, this, &FormMain::showRunWith);
    connect(m_session.get(), &Session::gameKnowledgeChanged, this, &FormMain::showRunWith);
    showRunWith();
}

void FormMain::showRunWith()
{
    const std::vector<Build> &builds = m_session->builds();
    menuRunWith->menuAction()->setVisible(builds.size() > 1);
    menuRunWith->clear();
    const std::optional<SelectedGame> &selected = m_session->selected();
    menuRunWith->setEnabled(selected.has_value() && builds.size() > 1);
    if (!selected || builds.size() <= 1)
        return;
    const QString romSet = selected->romSet;
    const qsizetype pinned = m_session->records().pinnedBuild(romSet);
    const qsizetype chosen = m_session->buildToRun(romSet);
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const qsizetype build = qsizetype(i);
        QString text = plainLabelText(builds[i].label());
        if (const SetCheck *check = m_session->checkIn(build, romSet))
            text = tr("%1 (%2)", "a build, its ROM check's result for the set").arg(text, statusWord(check->status));
        QAction *action = menuRunWith->addAction(text);
        action->setObjectName(u"menuRunWith%1"_s.arg(i));
        action->setCheckable(true);
        action->setChecked(pinned == build);
        // Pins the game to the build and runs it with it.
        connect(action, &QAction::triggered, this, [this, romSet, build] {
            m_session->records().pinBuild(romSet, build);
            menuRun_Click();
        });
    }
    menuRunWith->addSeparator();
    QAction *any = menuRunWith->addAction(
        tr("Newest Build Where Good (now %1)").arg(plainLabelText(builds[std::size_t(chosen)].label())));
    any->setObjectName(u"menuRunWithAny"_s);
    any->setCheckable(true);
    any->setChecked(pinned < 0);
    connect(any, &QAction::triggered, this, [this, romSet] { m_session->records().pinBuild(romSet, -1); });
}

void FormMain::menuAddEmulator_Click()
{
    runCommand([this] { AddEmulator(); });
}

void FormMain::AddEmulator()
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Choose Your MAME Executable"));
    dialog.open(commandLater([this] { addChosenEmulator(); }));
}

void FormMain::addChosenEmulator()
{
    const FileDialog &dialog = *m_platform.fileDialog;
    if (dialog.fileName().isEmpty() || dialog.fileTitle().isEmpty())
        return; // cancelled: nothing changes
    const bool first = location().path.isEmpty();
    m_session->addBuild(dialog.fileName(), dialog.fileTitle());
    if (first) {
        // No emulator yet: this one is the default, as if chosen with "Set Mame Path".
        WriteListScript();
        WriteLaunchScript();
    }
    if (const QString warning = execNameWarning(dialog.fileTitle()); !warning.isEmpty())
        m_platform.messageBox->show(warning, messageTitle());
    if (first)
        tellMissingDpmiHost();
    // The player's records made with it before count at once; its games are listed and checked
    // at once too, by its own DOSBox start, as "Rebuild List" makes them.
    m_session->records().load();
    rebuildBuild(qsizetype(m_session->builds().size()) - 1);
}

void FormMain::menuEmulators_Click()
{
    if (!m_builds) {
        m_builds = new FormBuilds(
            *m_session, [this](const std::function<void()> &command) { runCommand(command); }, this);
        connect(m_builds, &FormBuilds::rebuildWanted, this,
                [this](qsizetype build) { runCommand([this, build] { rebuildBuild(build); }); });
        connect(m_builds, &FormBuilds::listChanged, this, &FormMain::buildsListChanged);
        connect(m_builds, &FormBuilds::removeWanted, this, &FormMain::askToRemoveBuild);
        connect(m_builds, &QDialog::finished, this, &FormMain::takeBackFocus);
    }
    m_builds->show();
    m_builds->raise();
    m_builds->activateWindow();
}

void FormMain::askToRemoveBuild(qsizetype build)
{
    if (build <= 0 || build >= qsizetype(m_session->builds().size()))
        return;
    const Build &asked = m_session->builds()[std::size_t(build)];
    const QString path = asked.hostPath();
    const QString question =
        tr("Take the build %1 (%2) off Kivrel's list?\n\nIts folder and its files stay as they are. The favourites "
           "and plays of its games stay and still count; the games only it lists leave the list, and the games "
           "chosen to run with it run with the newest build where they are Good.\n\nPress OK to take it off the "
           "list, or Cancel to keep it.")
            .arg(plainLabelText(asked.label()), plainLabelText(asked.location.path));
    m_platform.messageBox->askThen(question, messageTitle(), [window = QPointer<FormMain>(this), path](bool ok) {
        if (!window || !ok)
            return;
        // The build asked about, wherever it stands in the list by now.
        const qsizetype now = window->m_session->buildOf(path);
        if (now <= 0)
            return;
        window->m_session->removeBuild(now);
        window->buildsListChanged();
    });
}

void FormMain::buildsListChanged()
{
    // Another default, or a build fewer: the list, the player's records and the support files
    // follow; what each build's check found stays with its build.
    runCommand([this] {
        WriteListScript();
        ShowAllGames();
    });
    m_session->records().load();
    m_session->loadSupportFiles();
}

} // namespace kivrel
