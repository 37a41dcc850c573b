/*
 * Offers the emulator builds through menu entries, a submenu of builds for the selected game, and
 * a separate window. The session holds the state: its signals make the submenu be built again, and
 * the entries read their texts and ticks from it. Pinning and removing a build go straight to the
 * session, while running, rebuilding and relisting are only signalled, for the owner to carry out.
 */
#include "window/buildsmenus.h"

#include "catalogue/session.h"
#include "window/formbuilds.h"
#include "window/formmain.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

BuildsMenus::BuildsMenus(QMainWindow *window, QMenu *fileMenu, QAction *separator, QListView *games, Session &session,
                         const Platform &platform, Commands commands)
    : QObject(window), m_window(window), m_session(session), m_platform(platform), m_commands(std::move(commands))
{
    menuAddEmulator = new QAction(tr("Add Emulator…"), window);
    menuAddEmulator->setObjectName(u"menuAddEmulator"_s);
    menuEmulators = new QAction(tr("Emulators…"), window);
    menuEmulators->setObjectName(u"menuEmulators"_s);
    // Each goes directly before the separator, so the one inserted first stands higher.
    fileMenu->insertAction(separator, menuAddEmulator);
    fileMenu->insertAction(separator, menuEmulators);
    // Signal joined to signal: the click is passed on, and nothing here acts on it.
    connect(menuAddEmulator, &QAction::triggered, this, &BuildsMenus::addEmulatorClicked);
    connect(menuEmulators, &QAction::triggered, this, &BuildsMenus::emulatorsClicked);

    // Offered once there are several builds: in the Game menu and the list's context menu.
    menuRunWith = new QMenu(tr("Run with"), window);
    menuRunWith->setObjectName(u"menuRunWith"_s);
    // Found by object name, so the Game menu must already be in the menu bar; otherwise the
    // submenu appears for the list alone.
    if (auto *game = window->menuBar()->findChild<QMenu *>(u"menuGame"_s))
        game->addMenu(menuRunWith);
    // Both places share this one action, so hiding or disabling it counts for both.
    games->addAction(menuRunWith->menuAction());
    connect(&session, &Session::buildsChanged, this, &BuildsMenus::showRunWith);
    connect(&session, &Session::selectionChanged, this, &BuildsMenus::showRunWith);
    connect(&session, &Session::gameKnowledgeChanged, this, &BuildsMenus::showRunWith);
    // The signals tell only of later changes, so the first state is set here.
    showRunWith();
}

// Fills the submenu afresh on every change instead of adjusting entries. Visibility and enabling
// are set before the early return, so that a drop to one build also hides it.
void BuildsMenus::showRunWith()
{
    const std::vector<Build> &builds = m_session.builds();
    menuRunWith->menuAction()->setVisible(builds.size() > 1);
    menuRunWith->clear();
    const std::optional<SelectedGame> &selected = m_session.selected();
    menuRunWith->setEnabled(selected.has_value() && builds.size() > 1);
    if (!selected || builds.size() <= 1)
        return;
    // Copied, because the entries keep it: each acts on the game it was made for.
    const QString romSet = selected->romSet;
    const qsizetype pinned = m_session.records().pinnedBuild(romSet);
    // Used below as an index into the builds, so it has to be a valid place in the list.
    const qsizetype chosen = m_session.buildToRun(romSet);
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const qsizetype build = qsizetype(i);
        QString text = plainLabelText(builds[i].label());
        // Without a result for this set the label stands alone. Both values are filled in by one
        // call, so a "%2" inside a label is not replaced.
        if (const SetCheck *check = m_session.checkIn(build, romSet))
            text = tr("%1 (%2)", "a build, its ROM check's result for the set").arg(text, statusWord(check->status));
        QAction *action = menuRunWith->addAction(text);
        action->setObjectName(u"menuRunWith%1"_s.arg(i));
        action->setCheckable(true);
        // A negative pin matches no build and ticks the last entry instead: of three builds, pin 1
        // ticks the second, pin -1 only the last entry.
        action->setChecked(pinned == build);
        // Pins the game to the build and runs it with it.
        connect(action, &QAction::triggered, this, [this, romSet, build] {
            m_session.records().pinBuild(romSet, build);
            // Comes after the pin, so that the run finds the new choice.
            emit runWanted();
        });
    }
    menuRunWith->addSeparator();
    QAction *any = menuRunWith->addAction(
        tr("Newest Build Where Good (now %1)").arg(plainLabelText(builds[std::size_t(chosen)].label())));
    any->setObjectName(u"menuRunWithAny"_s);
    any->setCheckable(true);
    any->setChecked(pinned < 0);
    // Removes the pin and, unlike the entries above, does not start the game.
    connect(any, &QAction::triggered, this, [this, romSet] { m_session.records().pinBuild(romSet, -1); });
}

void BuildsMenus::showBuilds()
{
    if (!m_builds) {
        m_builds = new FormBuilds(
            m_session, [commands = m_commands](const std::function<void()> &command) { commands.run(command); },
            m_window);
        connect(m_builds, &FormBuilds::rebuildWanted, this, &BuildsMenus::rebuildWanted);
        connect(m_builds, &FormBuilds::listChanged, this, &BuildsMenus::listChanged);
        connect(m_builds, &FormBuilds::removeWanted, this, &BuildsMenus::askToRemoveBuild);
        connect(m_builds, &QDialog::finished, this, &BuildsMenus::buildsClosed);
    }
    // Also brings forward a window that is already open behind others.
    m_builds->show();
    m_builds->raise();
    m_builds->activateWindow();
}

void BuildsMenus::askToRemoveBuild(qsizetype build)
{
    // The build at index 0 cannot be taken off: of three, only 1 and 2 get as far as the question.
    if (build <= 0 || build >= qsizetype(m_session.builds().size()))
        return;
    const Build &asked = m_session.builds()[std::size_t(build)];
    // The path is kept for the answer, since an index or reference may no longer fit by then.
    const QString path = asked.hostPath();
    const QString question =
        tr("Take the build %1 (%2) off Kivrel's list?\n\nIts folder and its files stay as they are. The favourites "
           "and plays of its games stay and still count; the games only it lists leave the list, and the games "
           "chosen to run with it run with the newest build where they are Good.\n\nPress OK to take it off the "
           "list, or Cancel to keep it.")
            .arg(plainLabelText(asked.label()), plainLabelText(asked.location.path));
    m_platform.messageBox->askThen(question, FormMain::messageTitle(),
                                   [menus = QPointer<BuildsMenus>(this), path](bool ok) {
                                       if (!menus || !ok)
                                           return;
                                       // The build asked about, wherever it stands in the list by now.
                                       const qsizetype now = menus->m_session.buildOf(path);
                                       // Negative when the build has left the list meanwhile, 0
                                       // when it has become the first.
                                       if (now <= 0)
                                           return;
                                       menus->m_session.removeBuild(now);
                                       emit menus->listChanged();
                                   });
}

} // namespace kivrel
