// What the window says of changes a player may not see happen: the status bar's line (the count
// after a find or a filter, a rebuild's end, the ROM check's progress and result, a game's start
// and end, why Run Game did not start one), "Filters on" while a filter narrows the list, and why
// an empty list is empty. Assistive technology reads the status line as it changes; the find
// field also carries its count as its description, which a screen reader says while the player
// types there.

#include "catalogue/gamelaunch.h"
#include "catalogue/gamemodel.h"
#include "catalogue/playerrecords.h"
#include "window/announcementlabel.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamefind.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QStatusBar>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::buildStatusLine()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"statusMain"_s);
    bar->setSizeGripEnabled(true);
    lblStatus = new AnnouncementLabel(bar);
    lblStatus->setObjectName(u"lblStatus"_s);
    bar->addWidget(lblStatus, 1);
    lblFiltersOn = new QLabel(tr("Filters on"), bar);
    lblFiltersOn->setObjectName(u"lblFiltersOn"_s);
    lblFiltersOn->setTextFormat(Qt::PlainText);
    lblFiltersOn->setToolTip(tr("A filter of the Filters tab narrows the list; \"All Any\" there clears them."));
    lblFiltersOn->hide();
    bar->addPermanentWidget(lblFiltersOn);
    connect(&m_session->games(), &QAbstractItemModel::modelReset, this, &FormMain::showListState);
    connect(m_session.get(), &Session::filtersChanged, this, &FormMain::showListState);
    connect(m_launch, &GameLaunch::started, this,
            [this](const LaunchPlan &plan) { announce(tr("%1 started.").arg(unquotedTitle(plan.title))); });
    connect(m_launch, &GameLaunch::ended, this, [this](const GameEnd &end) {
        const QString title = unquotedTitle(end.plan.title);
        announce(end.message ? tr("%1 did not start.").arg(title) : tr("%1 ended.").arg(title));
    });
}

void FormMain::announceChoices()
{
    // A closed list changed with the arrow keys is said with its caption ("Specify Resolution:
    // 640x480"): Qt's accessibility of this version gives a list no selection a screen reader
    // could follow.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            if (!box->hasFocus() || box->view()->isVisible() || box->currentText().isEmpty())
                return;
            QString caption = box->accessibleName();
            if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box)) {
                const auto labels = face->relations(QAccessible::Label);
                if (!labels.isEmpty())
                    caption = labels.front().first->text(QAccessible::Name);
            }
            caption = caption.trimmed();
            if (caption.endsWith(u':'))
                caption.chop(1);
            announce(caption.isEmpty() ? box->currentText() : tr("%1: %2").arg(caption, box->currentText()));
        });
    }
}

void FormMain::announce(const QString &text)
{
    // Bounded, as every outside text is: a title may be of any length.
    const QString shown = text.size() > 300 ? text.first(300) + u'…' : text;
    // Only while the window is shown: while the full-screen view is open, it says it.
    if (fullScreenView->isOpen())
        lblStatus->setWholeText(shown);
    else
        lblStatus->announce(shown);
    fullScreenView->announce(shown);
}

QString FormMain::emptyListReason() const
{
    const GameModel &games = m_session->games();
    if (games.shownCount() > 0)
        return {};
    if (games.isFinding() && games.listedCount() > 0)
        return tr("Nothing matches \"%1\".").arg(m_session->findText());
    if (games.listing().size() == 0)
        return tr("No games listed yet: \"Rebuild List\" asks the emulator for them.");
    if (!games.filters().isAny())
        return tr("No game passes the filters: \"All Any\" on the Filters tab clears them.");
    switch (games.shown()) {
    case GameModel::Shown::Favourites: return tr("No favourites yet: mark a game with Favourite or Ctrl+D.");
    case GameModel::Shown::Available: return tr("No game's ROM set is in the emulator's ROMS folder.");
    case GameModel::Shown::Working: return tr("No game is known to work yet.");
    case GameModel::Shown::All: break;
    }
    return tr("No games listed.");
}

void FormMain::showListState()
{
    const GameModel &games = m_session->games();
    lblFiltersOn->setVisible(!games.filters().isAny());
    const QString empty = emptyListReason();
    static_cast<GameListView *>(listGames)->setEmptyText(empty);
    fullScreenView->setEmptyText(empty);
    QString count;
    if (!empty.isEmpty())
        count = empty;
    else if (games.isFinding())
        count = shownCountText(games);
    else if (const int shown = int(games.shownCount()); shown == 1)
        count = tr("%n game listed.", nullptr, shown);
    else
        count = tr("%n games listed.", nullptr, shown);
    gameFind->field()->setAccessibleDescription(games.isFinding() ? count : QString());
    announce(count);
    // The details and Run Game follow what is listed: with nothing listed, no game is shown.
    showSelection();
    selectLastGame();
}

void FormMain::selectLastGame()
{
    const GameModel &games = m_session->games();
    if (m_lastGame.isEmpty() || games.shownCount() == 0)
        return;
    const QString wanted = std::exchange(m_lastGame, QString()); // once, at the first list
    if (m_session->selected())
        return;
    for (int row = 0; row < int(games.shownCount()); ++row) {
        if (games.listing().romSet(games.gameAt(row)) == wanted) {
            m_session->selectRow(row);
            listGames->scrollTo(games.index(row), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

bool FormMain::isSelectionListed() const
{
    return m_session->selected().has_value() && m_session->games().shownCount() > 0;
}

QString FormMain::whyNotRun() const
{
    const std::optional<SelectedGame> &selected = m_session->selected();
    if (!isSelectionListed()) {
        const QString empty = emptyListReason();
        return empty.isEmpty() ? tr("No game is selected: choose one in the list first.")
                               : tr("No game to run. %1").arg(empty);
    }
    return tr("%1 cannot be run: its ROM set %2 is not in the emulator's ROMS folder.")
        .arg(unquotedTitle(selected->title), selected->romSet);
}

} // namespace kivrel
