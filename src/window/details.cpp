// What the Games page shows of the selected game beyond its set and title: the emulator's
// information, the ROM check's result, the player's own record and the game's picture, all from
// the game model (no file but the picture is read), and the marks of the game list.

#include "catalogue/gamemodel.h"
#include "catalogue/romcheck.h"
#include "platform/dospath.h"
#include "platform/fileslot.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The largest picture file read for the details.
constexpr qint64 kMostPictureBytes = qint64(16) * 1024 * 1024;

} // namespace

QString playedText(const PlayerRecord &record)
{
    if (record.timesPlayed == 0)
        return u"Never"_s;
    const qint64 minutes = record.totalSeconds / 60;
    const QString times = record.timesPlayed == 1 ? u"once"_s : u"%1 times"_s.arg(record.timesPlayed);
    // Seconds while the whole is under a minute: a short game is not "0 min".
    const QString time = minutes >= 60 ? u"%1 h %2 min"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'))
                         : minutes > 0 ? u"%1 min"_s.arg(minutes)
                                       : u"%1 s"_s.arg(record.totalSeconds);
    return times + u", "_s + time;
}

QString romCheckText(const SetCheck *check, bool checkPossible, bool informationKnown)
{
    if (check)
        return statusWord(check->status);
    if (checkPossible)
        return u"Not checked yet"_s;
    if (informationKnown)
        return u"Not possible: this emulator does not list its ROM files"_s;
    return u"Unknown until \"Rebuild List\" has asked the emulator"_s;
}

void FormMain::showDetails()
{
    const std::optional<SelectedGame> &selected = gameModel->selected();
    GameDetailsPanel &panel = *gameDetails;
    const GameInfo *info = selected ? gameModel->information(selected->romSet) : nullptr;
    panel.setValue(GameDetailsPanel::Year, info ? info->year : QString());
    panel.setValue(GameDetailsPanel::Manufacturer, info ? info->manufacturer : QString());
    QString parent;
    if (info && !info->cloneOf.isEmpty()) {
        const GameInfo *parentInfo = gameModel->information(info->cloneOf);
        parent = parentInfo && !parentInfo->description.isEmpty()
                     ? u"%1 (%2)"_s.arg(unquotedTitle(parentInfo->description), info->cloneOf)
                     : info->cloneOf;
    }
    panel.setValue(GameDetailsPanel::CloneOf, parent);
    panel.setValue(GameDetailsPanel::Driver, info ? info->driverStatus : QString());

    QString check;
    QString problems;
    if (selected) {
        const SetCheck *result = gameModel->checkResult(selected->romSet);
        check = romCheckText(result, m_romCheckPossible, gameModel->hasInformation());
        if (result && result->status == RomStatus::Bad) {
            const QStringList lines = problemLines(*result);
            check += u": "_s + lines.join(u"; "_s);
            problems = lines.join(u'\n');
        }
    }
    panel.setValue(GameDetailsPanel::RomCheck, check, problems);

    const PlayerRecord record = selected ? gameModel->playerRecord(selected->romSet) : PlayerRecord();
    panel.setValue(GameDetailsPanel::Played, selected ? playedText(record) : QString());
    panel.setValue(GameDetailsPanel::LastPlayed,
                   record.lastPlayed.isValid()
                       ? QLocale().toString(record.lastPlayed.toLocalTime(), QLocale::ShortFormat)
                       : QString());
    const QSignalBlocker quiet(panel.favourite());
    panel.favourite()->setEnabled(selected.has_value());
    panel.favourite()->setChecked(record.favourite);
    menuFavourite->setEnabled(selected.has_value());
    menuFavourite->setChecked(record.favourite);

    panel.setPicture(selected ? gamePicture(selected->romSet, info ? info->cloneOf : QString()) : QImage());
    // The full-screen view, when open, shows the same at once.
    if (fullScreenView)
        fullScreenView->refreshDetails();
}

QImage FormMain::gamePicture(const QString &romSet, const QString &parent) const
{
    // The set's own snapshot in the emulator's SNAP folder, else its parent's; names as on a DOS
    // disk (the emulator writes "PACMAN.PNG"). The folder is read again only when it changed.
    const DirectoryIndex &snap = m_snapIndex.of(mameDir() + u"SNAP\\"_s);
    for (const QString &set : {romSet, parent}) {
        if (set.isEmpty())
            continue;
        for (const QString &name : {QString(set + u".png"_s), QString(set + u"0000.png"_s)}) {
            const QString path = snap.hostFileOf(name);
            if (path.isEmpty())
                continue;
            // The name may lead through a link to something else by now: only an ordinary file is
            // read, opened without waiting, and the reader gets that open file.
            OrdinaryFile file(path);
            if (!file.isOpen() || file.size() > kMostPictureBytes)
                continue;
            const std::unique_ptr<QFile> device = file.takeDevice();
            if (!device)
                continue;
            QImageReader reader(device.get());
            reader.setAllocationLimit(64);
            QImage image = reader.read();
            if (!image.isNull())
                return image;
        }
    }
    return {};
}

namespace {

// Paints each game's mark before its title: a coloured square for the ROM check (green Good,
// red Bad, grey Missing) and a star for a favourite.
class GameMarkDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        const int mark = option.rect.height();
        shifted.rect.adjust(2 * mark, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
        const QVariant check = index.data(GameModel::CheckRole);
        painter->save();
        if (check.isValid()) {
            static const QColor colours[] = {QColor(0x2e, 0x9e, 0x44), QColor(0xc8, 0x32, 0x32),
                                             QColor(0x9a, 0x9a, 0x9a)};
            const QRect box(option.rect.left() + 3, option.rect.top() + mark / 4, mark / 2, mark / 2);
            painter->fillRect(box, colours[std::clamp(check.toInt(), 0, 2)]);
        }
        if (index.data(GameModel::FavouriteRole).toBool()) {
            painter->setPen(QColor(0xd4, 0x9a, 0x00));
            painter->drawText(QRect(option.rect.left() + mark, option.rect.top(), mark, mark), Qt::AlignCenter, u"★"_s);
        }
        painter->restore();
    }
};

} // namespace

void FormMain::useGameMarks()
{
    listGames->setItemDelegate(new GameMarkDelegate(listGames));
}

} // namespace kivrel
