// What the Games page shows of the selected game beyond its set and title: the emulator's
// information, the ROM check's result, the player's own record, whether it has options of its own
// in MAME.CFG and the game's picture, all from the game model and the session (no file but the
// picture is read), and the marks of the game list.

#include "catalogue/gamemodel.h"
#include "catalogue/playerrecords.h"
#include "catalogue/playspeed.h"
#include "catalogue/romcheck.h"
#include "catalogue/session.h"
#include "platform/dospath.h"
#include "platform/fileslot.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"
#include "window/gamedetails.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The largest picture file read for the details.
constexpr qint64 kMostPictureBytes = qint64(16) * 1024 * 1024;

} // namespace

QString playedText(const PlayerRecord &record)
{
    if (record.timesPlayed == 0)
        return QCoreApplication::translate("kivrel::FormMain", "Never");
    const qint64 minutes = record.totalSeconds / 60;
    const QLocale locale;
    const QString times = record.timesPlayed == 1 ? QCoreApplication::translate("kivrel::FormMain", "once")
                                                  : QCoreApplication::translate("kivrel::FormMain", "%n times",
                                                                                "played", record.timesPlayed);
    // Seconds while the whole is under a minute: a short game is not "0 min".
    const QString time =
        minutes >= 60 ? QCoreApplication::translate("kivrel::FormMain", "%1 h %2 min")
                            .arg(locale.toString(minutes / 60), locale.toString(minutes % 60).rightJustified(2, u'0'))
        : minutes > 0
            ? QCoreApplication::translate("kivrel::FormMain", "%1 min").arg(locale.toString(minutes))
            : QCoreApplication::translate("kivrel::FormMain", "%1 s").arg(locale.toString(record.totalSeconds));
    return QCoreApplication::translate("kivrel::FormMain", "%1, %2", "how often a game was played, how long in all")
        .arg(times, time);
}

QString romCheckText(const SetCheck *check, bool checkPossible, bool informationKnown)
{
    if (check)
        return verdictWord(*check);
    if (checkPossible)
        return QCoreApplication::translate("kivrel::FormMain", "Not checked yet");
    if (informationKnown)
        return QCoreApplication::translate("kivrel::FormMain",
                                           "Not possible: this emulator does not list its ROM files");
    return QCoreApplication::translate("kivrel::FormMain", "Unknown until \"Rebuild List\" has asked the emulator");
}

DetailTexts detailTexts(const Session &session)
{
    DetailTexts texts;
    const GameModel &games = session.games();
    const std::optional<SelectedGame> &selected = session.selected();
    if (!selected)
        return texts;
    const auto set = [&texts](GameDetailsPanel::Row row, QString value, QString tip = QString()) {
        texts[std::size_t(row)] = {std::move(value), std::move(tip)};
    };
    const GameInfo *info = games.information(selected->romSet);
    set(GameDetailsPanel::Year, info ? info->year : QString());
    set(GameDetailsPanel::Manufacturer, info ? info->manufacturer : QString());
    QString parent;
    if (info && !info->cloneOf.isEmpty()) {
        const GameInfo *parentInfo = games.information(info->cloneOf);
        parent = parentInfo && !parentInfo->description.isEmpty()
                     ? QCoreApplication::translate("kivrel::FormMain", "%1 (%2)", "a parent's title and its ROM set")
                           .arg(unquotedTitle(parentInfo->description), info->cloneOf)
                     : info->cloneOf;
    }
    set(GameDetailsPanel::CloneOf, parent);
    set(GameDetailsPanel::Driver, info ? info->driverStatus : QString());

    const SetCheck *result = games.checkResult(selected->romSet);
    QString check = romCheckText(result, session.isRomCheckPossible(), games.hasInformation());
    QString problems;
    // Rebuild List asked the emulator, and what it answered could not be read: why, in the tooltip.
    if (!result && !games.hasInformation() && !session.informationUnread().isEmpty()) {
        check = QCoreApplication::translate("kivrel::FormMain", "Unknown: the emulator's answer could not be read");
        problems = session.informationUnread();
    }
    // With several builds, each build's result by its name.
    if (const QString summary = session.checkSummaryOf(selected->romSet); !summary.isEmpty()) {
        check = summary;
        problems = summary;
        problems.replace(u"; "_s, u"\n"_s);
    } else if (result && result->status == RomStatus::Bad) {
        const QStringList lines = problemLines(*result);
        check = QCoreApplication::translate("kivrel::FormMain", "%1: %2", "a ROM check's result: its problems")
                    .arg(check, lines.join(u"; "_s));
        problems = lines.join(u'\n');
    }
    set(GameDetailsPanel::RomCheck, check, problems);

    const PlayerRecord record = games.playerRecord(selected->romSet);
    set(GameDetailsPanel::Played, playedText(record));
    set(GameDetailsPanel::LastPlayed, record.lastPlayed.isValid()
                                          ? QLocale().toString(record.lastPlayed.toLocalTime(), QLocale::ShortFormat)
                                          : QString());
    // The last speed measured, with the build it was measured with as it is named now.
    if (record.speed) {
        const qsizetype build = session.buildOf(record.speed->emulatorPath);
        set(GameDetailsPanel::Speed,
            speedText(*record.speed, build >= 0 ? session.builds()[std::size_t(build)].label() : QString()));
    } else {
        set(GameDetailsPanel::Speed, GameDetailsPanel::tr("not measured yet"));
    }
    // DOSBox's settings for the game with the build it runs with.
    if (session.hasOwnTuning(selected->romSet))
        set(GameDetailsPanel::DosBox,
            GameDetailsPanel::tr("own (%1)").arg(tuningText(session.gameTuning(selected->romSet))));
    else
        set(GameDetailsPanel::DosBox, GameDetailsPanel::tr("as for all games (%1)").arg(tuningText(DosBoxTuning())));
    // The options the game's own section of MAME.CFG sets, which hold for it over the profile's.
    if (const int own = session.ownOptionCount(selected->romSet); own > 0)
        set(GameDetailsPanel::Options, QCoreApplication::translate("kivrel::FormMain", "own (%1)").arg(own),
            QCoreApplication::translate("kivrel::FormMain", "Its own values in MAME.CFG's [%1] section")
                .arg(selected->romSet));
    else
        set(GameDetailsPanel::Options, QCoreApplication::translate("kivrel::FormMain", "as for all games"));
    return texts;
}

QImage selectedGamePicture(const Session &session)
{
    const std::optional<SelectedGame> &selected = session.selected();
    if (!selected)
        return {};
    const GameInfo *info = session.games().information(selected->romSet);
    const QString path = session.picturePath(selected->romSet, info ? info->cloneOf : QString());
    if (path.isEmpty())
        return {};
    // The name may lead through a link to something else by now: only an ordinary file is read,
    // opened without waiting, and the reader gets that open file.
    OrdinaryFile file(path);
    if (!file.isOpen() || file.size() > kMostPictureBytes)
        return {};
    const std::unique_ptr<QFile> device = file.takeDevice();
    if (!device)
        return {};
    QImageReader reader(device.get());
    reader.setAllocationLimit(64);
    return reader.read();
}

void FormMain::showDetails()
{
    // A game no longer listed is not shown.
    const bool listed = isSelectionListed();
    const std::optional<SelectedGame> selected = listed ? m_session->selected() : std::optional<SelectedGame>();
    GameDetailsPanel &panel = *gameDetails;
    const DetailTexts texts = listed ? detailTexts(*m_session) : DetailTexts{};
    for (int row = 0; row < GameDetailsPanel::RowCount; ++row)
        panel.setValue(GameDetailsPanel::Row(row), texts[std::size_t(row)].value, texts[std::size_t(row)].tip);
    const bool favourite = selected && m_session->games().playerRecord(selected->romSet).favourite;
    const QSignalBlocker quiet(panel.favourite());
    panel.favourite()->setEnabled(selected.has_value());
    panel.favourite()->setChecked(favourite);
    menuFavourite->setEnabled(selected.has_value());
    menuFavourite->setChecked(favourite);
    panel.setPicture(listed ? selectedGamePicture(*m_session) : QImage());
    showHistory();
}

namespace {

// Paints each game's marks before its title, told apart by shape as well as by colour (each at
// 5:1 or more on the list's white, where they stand on every row: the selection's highlight lies
// behind the title alone): a filled circle for Good, a triangle for Bad, a hollow square for
// Missing, and a star for a favourite.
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
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box(option.rect.left() + 3, option.rect.top() + mark / 4.0, mark / 2.0, mark / 2.0);
        // On a dark ground (the full-screen view) the same marks in light colours, as far apart.
        const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
        if (check.isValid()) {
            static const QColor light[] = {QColor(0x1e, 0x7b, 0x34), QColor(0xb3, 0x26, 0x1e),
                                           QColor(0x5f, 0x63, 0x68)};
            static const QColor onDark[] = {QColor(0x5c, 0xd6, 0x7a), QColor(0xff, 0x85, 0x7a),
                                            QColor(0xb8, 0xbc, 0xc0)};
            const QColor *colours = dark ? onDark : light;
            const auto status = RomStatus(std::clamp(check.toInt(), 0, 2));
            const QColor colour = colours[int(status)];
            switch (status) {
            case RomStatus::Good:
                painter->setPen(Qt::NoPen);
                painter->setBrush(colour);
                painter->drawEllipse(box);
                break;
            case RomStatus::Bad: {
                painter->setPen(Qt::NoPen);
                painter->setBrush(colour);
                const QPointF corners[] = {{box.center().x(), box.top() - 1},
                                           box.bottomRight() + QPointF(1, 1),
                                           box.bottomLeft() + QPointF(-1, 1)};
                painter->drawPolygon(corners, 3);
                break;
            }
            case RomStatus::Missing:
                painter->setPen(QPen(colour, 1.5));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(box.adjusted(0.75, 0.75, -0.75, -0.75));
                break;
            }
        }
        if (index.data(GameModel::FavouriteRole).toBool()) {
            // Five points round the middle of the second mark's place, drawn, not a letter of a font.
            const QPointF centre(option.rect.left() + mark * 1.5, option.rect.top() + mark / 2.0);
            const double outer = mark * 0.38;
            QPolygonF star;
            for (int point = 0; point < 10; ++point) {
                const double radius = point % 2 == 0 ? outer : outer * 0.45;
                const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
                star.append(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
            }
            painter->setPen(Qt::NoPen);
            painter->setBrush(dark ? QColor(0xf0, 0xc0, 0x40) : QColor(0x8a, 0x61, 0x00));
            painter->drawPolygon(star);
        }
        painter->restore();
    }
};

} // namespace

QAbstractItemDelegate *gameMarkDelegate(QObject *parent)
{
    return new GameMarkDelegate(parent);
}

void FormMain::useGameMarks()
{
    listGames->setItemDelegate(gameMarkDelegate(listGames));
    listGames->setToolTip(tr("The marks before a title: a green circle, Good; a red triangle, Bad; a grey hollow "
                             "square, Missing; a star, a favourite."));
}

} // namespace kivrel
