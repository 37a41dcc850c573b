// The player's own list on the Games page: favourites (the "Favourite" box, the list's context
// menu and Ctrl+D, Y on a pad in the full-screen view), "Show Favourites", the plays counted when a
// game ended normally, the list's order and "File > Export My Games…". The favourites and plays
// live in Kivrel's database, keyed by the emulator's host path and the set; the session's game
// model holds this run's copy. The order is kept with the window's size in "Kivrel-window.ini", beside the
// database.

#include "catalogue/catalogue.h"
#include "catalogue/windowsettings.h"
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
constexpr std::array<GameModel::Order, 3> kOrders{GameModel::Order::Title, GameModel::Order::MostPlayed,
                                                  GameModel::Order::LastPlayed};

// A field as CSV needs it: a text that a spreadsheet would read as a formula (one beginning with
// "=", "+", "-" or "@", or with a tab or CR before such a character) behind an apostrophe, which
// makes it text; then quoted, with its quotes doubled, when it holds a comma, a quote or a line
// end.
QString csvField(const QString &field)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    QString text = !field.isEmpty() && formulaStarts.contains(field.front()) ? u'\'' + field : field;
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QString unquotedTitle(const QString &title)
{
    if (title.size() >= 2 && title.startsWith(u'"') && title.endsWith(u'"'))
        return title.sliced(1, title.size() - 2);
    return title;
}

QStringList myGamesCsv(const GameListing &listing, const QHash<QString, PlayerRecord> &records,
                       const QHash<QString, int> &ownOptions)
{
    QHash<QString, QString> titles;
    titles.reserve(records.size());
    for (qsizetype game = 0; game < listing.size(); ++game) {
        const QString set = listing.romSet(game);
        if (records.contains(set) && !titles.contains(set))
            titles.insert(set, unquotedTitle(listing.title(game)));
    }
    QStringList sets = records.keys();
    std::sort(sets.begin(), sets.end());
    QStringList lines{u"set,title,favourite,times played,total seconds,last played,own options"_s};
    for (const QString &set : sets) {
        const PlayerRecord &r = records[set];
        lines.append(QStringList{csvField(set), csvField(titles.value(set)), r.favourite ? u"yes"_s : u"no"_s,
                                 QString::number(r.timesPlayed), QString::number(r.totalSeconds),
                                 r.lastPlayed.isValid() ? r.lastPlayed.toUTC().toString(Qt::ISODate) : QString(),
                                 QString::number(ownOptions.value(set.toLower()))}
                         .join(u','));
    }
    return lines;
}

void FormMain::buildPlayerList()
{
    connect(gameDetails->showFavourites(), &QRadioButton::clicked, this, &FormMain::optShowFavourites_Click);
    gameDetails->favourite()->setEnabled(false); // until a game is selected
    connect(gameDetails->favourite(), &QCheckBox::clicked, this, &FormMain::chkFavourite_Click);
    connect(gameDetails->order(), &QComboBox::activated, this, &FormMain::cmbOrder_Click);

    // The list's context menu, and Ctrl+D anywhere in the window.
    menuFavourite = new QAction(u"Favourite"_s, this);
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
        runCommand([&] { m_session->setFavourite(set, gameDetails->favourite()->isChecked()); });
    }
}

void FormMain::menuFavourite_Click()
{
    // From the model, not the entry's check: Ctrl+D toggles whatever the entry showed last.
    if (const std::optional<SelectedGame> &selected = m_session->selected()) {
        const QString set = selected->romSet;
        runCommand([&] { m_session->setFavourite(set, !m_session->games().playerRecord(set).favourite); });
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
    m_session->games().setOrder(kOrders[std::size_t(chosen)]);
    m_session->settings().setOrder(kOrders[std::size_t(chosen)]);
}

void FormMain::restoreOrder()
{
    const std::optional<GameModel::Order> kept = m_session->settings().order();
    if (!kept)
        return; // none kept, or one this program does not know: by title
    const auto found = std::find(kOrders.begin(), kOrders.end(), *kept);
    gameDetails->order()->setCurrentIndex(int(found - kOrders.begin()));
    m_session->games().setOrder(*kept);
}

void FormMain::menuExport_Click()
{
    runCommand([this] { exportMyGames(); });
}

void FormMain::exportMyGames()
{
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(u"Export My Games"_s);
    if (!dialog.showSave(u"My Games.csv"_s) || dialog.fileName().isEmpty())
        return;
    const GameModel &games = m_session->games();
    m_session->fileSlot().writeFile(dialog.fileName(),
                                    myGamesCsv(games.listing(), games.playerRecords(), m_session->ownOptionCounts()));
}

} // namespace kivrel
