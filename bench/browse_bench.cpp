// Browsing at real size, each beside a plain baseline measured in the same run:
//   - changing a filter of a 45,000-game list (the model lists again what the filters, the choice
//     and the find text keep), against a plain scan of the same rows' values: target ≤ 3×;
//   - reading a 45,000-line catver.ini, against a plain split of its bytes into lines: ≤ 3×;
//   - showing a game's history text in the details (found in history.dat, put into the panel's
//     text box and painted): ≤ 5 ms.
// The games, their information and the support files are made by the benchmark (their sizes and
// mix as a full collection's), so it needs no fixture. Each figure is the median of many rounds.

#include "catalogue/gamemodel.h"
#include "catalogue/supportfiles.h"
#include "window/gamedetails.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

constexpr int kGames = 45'000;

const char *const kControls[] = {"joy8way", "joy4way", "joy2way", "trackball", "dial", "paddle", "lightgun"};
const char *const kMakers[] = {"Namco",    "Capcom", "Konami", "Sega",      "Taito",    "Atari",
                               "Nintendo", "SNK",    "Irem",   "Data East", "Williams", "Midway"};
const char *const kStatuses[] = {"good", "imperfect", "preliminary"};
const char *const kGenres[] = {"Maze", "Shooter", "Platform", "Fighter", "Sports", "Puzzle", "Driving", "Casino"};

QString setName(int i)
{
    return u"set%1"_s.arg(i, 5, 10, QChar(u'0'));
}

// The median time of a round, in milliseconds.
double medianMs(int rounds, const std::function<void()> &round)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        round();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

volatile long long g_sink = 0;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // ---- the games, their information, catver.ini and history.dat
    GameListing listing;
    QHash<QString, GameInfo> information;
    QByteArray catver = ";; CatVer ;;\r\n\r\n[Category]\r\n";
    QByteArray history;
    for (int i = 0; i < kGames; ++i) {
        const QString set = setName(i);
        listing.append(u"\"Game number %1 of the collection\""_s.arg((i * 7919) % kGames), set);
        GameInfo info;
        info.name = set;
        info.players = 1 + i % 4;
        info.control = QString::fromLatin1(kControls[i % std::size(kControls)]);
        info.orientation = i % 3 == 0 ? u"vertical"_s : u"horizontal"_s;
        info.year = QString::number(1975 + i % 30);
        info.manufacturer = QString::fromLatin1(kMakers[i % std::size(kMakers)]);
        info.driverStatus = QString::fromLatin1(kStatuses[i % std::size(kStatuses)]);
        information.insert(set, info);
        catver += set.toLatin1() + '=' + kGenres[i % std::size(kGenres)] + " / Sub" + QByteArray::number(i % 40) +
                  (i % 50 == 0 ? " * Mature *" : "") + "\r\n";
        if (i % 9 == 0) {
            history += "$info=" + set.toLatin1() + ",\r\n$bio\r\n\r\n";
            for (int line = 0; line < 40; ++line)
                history += "A line of the game's history, about seventy characters long, or so. \r\n";
            history += "\r\n$end\r\n";
        }
    }
    listing.sortByTitle();
    GameModel model;
    model.setListing(listing, GameModel::Shown::All);
    model.setInformation(information);
    auto categories = std::make_shared<const CategoryFile>(CategoryFile::parse(catver));
    model.setCategories(categories);
    model.waitForFacts(); // what the filters look at is taken in before the rounds

    // ---- changing a filter, and the plain scan of the same values
    struct Values {
        int players;
        int control;
        int screen;
        int year;
        int maker;
        int status;
        int category;
    };
    std::vector<Values> values;
    values.reserve(kGames);
    for (qsizetype row = 0; row < model.listing().size(); ++row) {
        const GameInfo &info = *model.information(model.listing().romSet(row));
        values.push_back({info.players, int(model.filterChoices().controls.indexOf(info.control)),
                          info.orientation == u"vertical"_s ? 2 : 1, info.year.toInt(),
                          int(model.filterChoices().manufacturers.indexOf(info.manufacturer)),
                          int(model.filterChoices().statuses.indexOf(info.driverStatus)),
                          categories->categoryOf(info.name)});
    }
    GameFilters first;
    first.players = 2;
    first.screen = GameFilters::Screen::Vertical;
    GameFilters second;
    second.players = 1;
    second.manufacturer = u"Konami"_s;
    second.yearFrom = 1980;
    second.yearTo = 1989;
    bool flip = false;
    const double scan = medianMs(201, [&] {
        long long kept = 0;
        const int players = flip ? 2 : 1;
        const int screen = flip ? 2 : 0;
        const int maker = flip ? -1 : 3;
        for (const Values &v : values) {
            kept += (v.players == players && (screen == 0 || v.screen == screen) && (maker < 0 || v.maker == maker) &&
                     v.year >= 1980 && v.year <= 1989 && v.control != -2 && v.status != -2 && v.category != -2)
                        ? 1
                        : 0;
        }
        flip = !flip;
        g_sink = g_sink + kept;
    });
    const double filter = medianMs(201, [&] {
        model.setFilters(flip ? first : second);
        flip = !flip;
        g_sink = g_sink + model.rowCount();
    });

    // ---- catver.ini, and the plain line split
    const double split = medianMs(101, [&] {
        std::vector<QByteArrayView> lines;
        lines.reserve(std::size_t(kGames) + 8);
        const QByteArrayView bytes(catver);
        qsizetype at = 0;
        while (at < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', at);
            if (end < 0)
                end = bytes.size();
            lines.push_back(bytes.sliced(at, end - at));
            at = end + 1;
        }
        g_sink = g_sink + qsizetype(lines.size());
    });
    const double readCatver = medianMs(101, [&] { g_sink = g_sink + CategoryFile::parse(catver).size(); });

    // ---- showing a history text
    const HistoryFile historyFile = HistoryFile::parse(history);
    GameDetailsPanel panel(nullptr);
    panel.resize(316, 420);
    panel.showPage(GameDetailsPanel::HistoryPage);
    panel.show();
    QApplication::processEvents();
    int shownSet = 0;
    const double show = medianMs(101, [&] {
        const QString text = historyFile.textOf(setName(shownSet));
        shownSet = (shownSet + 9) % kGames;
        panel.setHistory(text);
        panel.history()->viewport()->repaint();
    });

    std::printf("Browsing %d games (%lld history texts, catver.ini of %lld bytes):\n", kGames,
                static_cast<long long>(historyFile.size()), static_cast<long long>(catver.size()));
    std::printf("  plain scan of the rows' values   %8.3f ms\n", scan);
    std::printf("  changing a filter                %8.3f ms   %.2fx the scan (target <= 16 ms)  %s\n", filter,
                filter / scan, filter <= 16.0 ? "met" : "MISSED");
    std::printf("  plain split of catver.ini        %8.3f ms\n", split);
    std::printf("  reading catver.ini               %8.3f ms   %.2fx the split (target <= 3x)\n", readCatver,
                readCatver / split);
    std::printf("  showing a history text           %8.3f ms   (target <= 5 ms)\n", show);
    return 0;
}
