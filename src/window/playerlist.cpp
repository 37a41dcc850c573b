// The player's own list on the Games page: favourites (the "Favourite" box, the list's context
// menu and Ctrl+D, Y on a pad in the full-screen view), "Show Favourites", the list's order and
// "File > Export My Games…". The records themselves (favourites, plays, pins, the order, the CSV)
// are the core's PlayerRecords, which the session owns; these handlers call it and show its model.

#include "catalogue/catalogue.h"
#include "catalogue/playerrecords.h"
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

void FormMain::buildPlayerList()
{
    connect(gameDetails->showFavourites(), &QRadioButton::clicked, this, &FormMain::optShowFavourites_Click);
    gameDetails->favourite()->setEnabled(false); // until a game is selected
    connect(gameDetails->favourite(), &QCheckBox::clicked, this, &FormMain::chkFavourite_Click);
    connect(gameDetails->order(), &QComboBox::activated, this, &FormMain::cmbOrder_Click);

    // The list's context menu, and Ctrl+D anywhere in the window.
    menuFavourite = new QAction(tr("Favourite"), this);
    menuFavourite->setObjectName(u"menuFavourite"_s);
    menuFavourite->setCheckable(true);
    menuFavourite->setEnabled(false);
    menuFavourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    menuFavourite->setShortcutContext(Qt::WindowShortcut);
    listGames->setContextMenuPolicy(Qt::ActionsContextMenu);
    listGames->addAction(menuFavourite);
    addAction(menuFavourite);
    connect(menuFavourite, &QAction::triggered, this, &FormMain::menuFavourite_Click);

    connect(fullScreenView, &FullScreenView::favouriteToggleWanted, this, &FormMain::favouriteToggleWanted);
    connect(&m_session->records(), &PlayerRecords::orderChanged, this, &FormMain::showOrder);
}

void FormMain::optShowFavourites_Click()
{
    runCommand([this] { ShowFavouriteGames(); });
}

void FormMain::ShowFavouriteGames()
{
    showCatalogue(GameModel::Shown::Favourites);
}

void FormMain::chkFavourite_Click()
{
    if (const std::optional<SelectedGame> &selected = m_session->selected()) {
        const QString set = selected->romSet;
        runCommand([&] { m_session->records().markFavourite(set, gameDetails->favourite()->isChecked()); });
    }
}

void FormMain::menuFavourite_Click()
{
    // From the model, not the entry's check: Ctrl+D toggles whatever the entry showed last.
    if (const std::optional<SelectedGame> &selected = m_session->selected()) {
        const QString set = selected->romSet;
        runCommand([&] { m_session->records().markFavourite(set, !m_session->records().isFavourite(set)); });
    }
}

void FormMain::favouriteToggleWanted(const QModelIndex &index)
{
    // The game at the pad's place becomes the selected one first, then its mark is toggled.
    if (index.isValid() && index.model() == &m_session->games() && index.row() != m_session->selectedRow())
        m_session->selectRow(index.row());
    menuFavourite_Click();
}

void FormMain::cmbOrder_Click()
{
    const int chosen = gameDetails->order()->currentIndex();
    if (chosen < 0 || chosen >= int(kOrders.size()))
        return;
    m_session->records().setOrder(kOrders[std::size_t(chosen)]);
}

void FormMain::showOrder()
{
    // The records' order, whoever chose it (the session takes the one kept when it begins).
    const auto shown = std::find(kOrders.begin(), kOrders.end(), m_session->records().order());
    if (shown != kOrders.end())
        gameDetails->order()->setCurrentIndex(int(shown - kOrders.begin()));
}

void FormMain::menuExport_Click()
{
    runCommand([this] { exportMyGames(); });
}

void FormMain::exportMyGames()
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Export My Games"));
    dialog.save(tr("My Games.csv"),
                [later = commandLater([this] {
                     const QString chosen = m_platform.fileDialog->fileName();
                     if (chosen.isEmpty())
                         return;
                     m_session->fileSlot().writeFile(chosen,
                                                     m_session->records().myGamesCsv(m_session->ownOptionCounts()));
                     m_platform.messageBox->show(tr("Kivrel wrote your games to %1.").arg(chosen), messageTitle());
                 })](bool chosen) {
                    if (chosen)
                        later();
                });
}

} // namespace kivrel
