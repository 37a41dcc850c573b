/*
 * Connects the controls for favourites and list order to the session's player records, and exports
 * those records as CSV. A control used by the player only emits a signal here; the window's
 * handlers are expected to answer by calling back into methods such as toggleFavourite or
 * takeOrder, which change the records. The order returns the other way: the records' orderChanged
 * signal sets the combo box through showOrder.
 */
#include "window/playerlist.h"

#include "catalogue/catalogue.h"
#include "catalogue/playerrecords.h"
#include "catalogue/session.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The orders as cmbOrder lists them.
constexpr std::array<GameModel::Order, 4> kOrders{GameModel::Order::Title, GameModel::Order::MostPlayed,
                                                  GameModel::Order::LastPlayed, GameModel::Order::Slowest};

} // namespace

// The window becomes the parent of this object and of the action. Session and platform are kept by
// reference and must outlive it.
PlayerList::PlayerList(QWidget *window, QListView *games, GameDetailsPanel *details, FullScreenView *view,
                       Session &session, const Platform &platform, Commands commands)
    : QObject(window), m_details(details), m_session(session), m_platform(platform), m_commands(std::move(commands))
{
    connect(details->showFavourites(), &QRadioButton::clicked, this, &PlayerList::showFavouritesClicked);
    details->favourite()->setEnabled(false); // until a game is selected
    // clicked, unlike toggled, is not emitted by setChecked, so showing a game's mark from the
    // program does not write it back to the records.
    connect(details->favourite(), &QCheckBox::clicked, this, &PlayerList::favouriteBoxClicked);
    connect(details->order(), &QComboBox::activated, this, &PlayerList::orderChosen);

    // The list's context menu, and Ctrl+D anywhere in the window.
    m_favourite = new QAction(tr("Favourite"), window);
    m_favourite->setObjectName(u"menuFavourite"_s);
    m_favourite->setCheckable(true);
    m_favourite->setEnabled(false);
    m_favourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_favourite->setShortcutContext(Qt::WindowShortcut);
    games->setContextMenuPolicy(Qt::ActionsContextMenu);
    games->addAction(m_favourite);
    // One action serves both widgets: on the list it fills the context menu, on the window it
    // keeps the shortcut working while the list is hidden.
    window->addAction(m_favourite);
    connect(m_favourite, &QAction::triggered, this, &PlayerList::favouriteTriggered);

    connect(view, &FullScreenView::favouriteToggleWanted, this, &PlayerList::favouriteToggleWanted);
    connect(&session.records(), &PlayerRecords::orderChanged, this, &PlayerList::showOrder);
}

void PlayerList::markFromBox()
{
    if (const std::optional<SelectedGame> &selected = m_session.selected()) {
        const QString set = selected->romSet;
        // The body borrows set by reference, so it has to run before this block ends.
        m_commands.run([&] { m_session.records().markFavourite(set, m_details->favourite()->isChecked()); });
    }
}

void PlayerList::toggleFavourite()
{
    // From the model, not the entry's check: Ctrl+D toggles whatever the entry showed last.
    if (const std::optional<SelectedGame> &selected = m_session.selected()) {
        const QString set = selected->romSet;
        m_commands.run([&] { m_session.records().markFavourite(set, !m_session.records().isFavourite(set)); });
    }
}

void PlayerList::favouriteToggleWanted(const QModelIndex &index)
{
    // The game at the pad's place becomes the selected one first, then its mark is toggled.
    if (index.isValid() && index.model() == &m_session.games() && index.row() != m_session.selectedRow())
        m_session.selectRow(index.row());
    // Sent as a signal so that the pad takes the same road as the menu entry and Ctrl+D.
    emit favouriteTriggered();
}

void PlayerList::takeOrder()
{
    const int chosen = m_details->order()->currentIndex();
    // The index is -1 when nothing is chosen; 0 to 3 are positions in kOrders, so 1 gives
    // MostPlayed.
    if (chosen < 0 || chosen >= int(kOrders.size()))
        return;
    m_session.records().setOrder(kOrders[std::size_t(chosen)]);
}

void PlayerList::showOrder()
{
    const auto shown = std::find(kOrders.begin(), kOrders.end(), m_session.records().order());
    // LastPlayed, for example, sets index 2. setCurrentIndex does not emit activated, so this does
    // not come back as a choice by the player.
    if (shown != kOrders.end())
        m_details->order()->setCurrentIndex(int(shown - kOrders.begin()));
}

void PlayerList::exportMyGames()
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Export My Games"));
    dialog.save(tr("My Games.csv"), [later = m_commands.later([this] {
                    const QString chosen = m_platform.fileDialog->fileName();
                    if (chosen.isEmpty())
                        return;
                    // The CSV is made after the file is chosen, so it holds the records as they
                    // are then. An exception here skips the message below.
                    m_session.fileSlot().writeFile(chosen, m_session.records().myGamesCsv(m_session.ownOptionCounts()));
                    m_platform.messageBox->show(tr("Kivrel wrote your games to %1.").arg(chosen),
                                                FormMain::messageTitle());
                })](bool chosen) {
        // The answer decides, not the file name, since a cancelled dialog can still name an
        // earlier file.
        if (chosen)
            later();
    });
}

} // namespace kivrel
