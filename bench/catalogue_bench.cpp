// The game catalogue at the size of a current emulator's listing (45,000 games): how long the
// listings, the selection and finding as the user types take, each beside a plain C++ baseline
// measured in the same run, and how much memory the filled list and the set names beside it hold.
// The summary at the end gives the ratios and the targets. Show All and its baseline are then
// measured again in a process of their own with transparent huge pages switched off (see
// hugepages.h).
//
// The listing is the real one in ../shared/fixtures/listfull-45k.txt (beside the project); when it
// is absent every benchmark says so and is skipped.
//
// The emulator folders are written once, under the temporary folder (TMPDIR): the one whose ROMS
// holds 100,000 entries takes seconds to write in memory (TMPDIR=/dev/shm) and may take a minute
// or more on a busy disk.

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "catalogue/gamefilter.h"
#include "controls.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/services.h"
#include "window/formmain.h"
#include "window/gamedetails.h"
#include "window/gamefind.h"

#include "hugepages.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const char *const kFixture = KIVREL_LISTFULL_45K;

// Services for a window that must never wait on anyone: a rebuild (which would mean the listing
// failed) is declined at once and counted.
class DecliningMessageBox final : public MessageBox {
public:
    void show(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void askThen(const QString &, const QString &, const std::function<void(bool)> &answered) override
    {
        ++declined;
        answered(false);
    }
    int declined = 0;
};
class NoProgramStart final : public ProgramStart {
public:
    void start(const DosCommand &, WindowStyle, const StartSetup &) override {}
    bool waitForLast(int) override { return true; }
    EmulatorEnd lastEnd() const override { return {}; }
    void whenLastEnds(int, std::function<void(bool)> done) override
    {
        if (done)
            done(true);
    }
};
class FixedProgramDir final : public ProgramDir {
public:
    QString dosPath() const override { return path; }
    QString path;
};

// The emulator folder, the window and what the checks expect; built once.
struct Env {
    QTemporaryDir emu;         // QZFLIST.MGL (the fixture with CR LF, as the DOS build writes it)
    QTemporaryDir emuRoms;     // the same listing, with 10,000 archives and 1,000 set folders in ROMS
    QTemporaryDir emuRoms100k; // the same listing, with 100,000 entries in ROMS (see makeRoms100k)
    QTemporaryDir program;
    DecliningMessageBox messageBox;
    NoProgramStart programStart;
    FixedProgramDir programDir;
    std::unique_ptr<FormMain> window;
    std::string catalogueHost;
    QStringList lines;                   // the data lines of the listing
    std::vector<std::string> titleBytes; // their titles in UTF-8, sorted as the list shows them
    qsizetype titles = 0;                // data lines of the listing
    qsizetype available = 0;             // sets with an archive or a folder
    qsizetype available100k = 0;         // the same in the folder of 100,000 entries
    qsizetype entries100k = 0;           // entries written into that folder
    std::string roms100kHost;            // its host path, for the plain readdir
    QString emuDir, emuRomsDir, emuRoms100kDir;
};

Env *g_env = nullptr;
// Only Show All and its baseline are measured (the run without huge pages): no ROMS folders.
bool g_showAllOnly = false;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Plain POSIX writes: a hundred thousand files through QFile would take most of the setup.
bool writeSmallFile(const std::string &path, const char *bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const auto length = ssize_t(std::strlen(bytes));
    const bool written = ::write(fd, bytes, std::size_t(length)) == length;
    return ::close(fd) == 0 && written;
}

// A ROMS folder as a collector's is after years of versions: 100,000 entries, archives and set
// folders (each holding one file), names in mixed case. Every fifth set of the listing is there
// (two archives to each folder); the rest are sets the listing does not name, as an older or newer
// emulator's sets would be. A few entries are neither: a text file, an empty folder and a folder
// holding only a folder, the last two named after sets of the listing that have nothing else.
// Returns the number of the listing's sets that are available, or -1 when writing failed.
qsizetype makeRoms100k(const QString &roms, const QStringList &sets, qsizetype &entries)
{
    constexpr int kEntries = 100000;
    const std::string base = QFile::encodeName(roms).toStdString() + '/';
    if (::mkdir(base.c_str(), 0755) != 0)
        return -1;
    auto mixCase = [](QString name, qsizetype i) {
        if (i % 3 == 0)
            return name.toUpper();
        if (i % 3 == 1 && !name.isEmpty())
            name[0] = name[0].toUpper();
        return name;
    };
    QSet<QString> listed; // the listing's sets, folded
    for (const QString &set : sets)
        listed.insert(set.toLower());
    QSet<QString> written; // every name in ROMS, folded, without ".zip"
    QSet<QString> available;
    entries = 0;
    auto addArchive = [&](const QString &set) {
        if (written.contains(set.toLower()))
            return true;
        written.insert(set.toLower());
        ++entries;
        return writeSmallFile(base + QFile::encodeName(mixCase(set + u".zip"_s, entries)).toStdString(), "PK");
    };
    auto addFolder = [&](const QString &set) {
        if (written.contains(set.toLower()))
            return true;
        written.insert(set.toLower());
        ++entries;
        const std::string folder = base + QFile::encodeName(mixCase(set, entries)).toStdString();
        return ::mkdir(folder.c_str(), 0755) == 0 && writeSmallFile(folder + "/prog.rom", "rom");
    };
    // The listing's sets: archives and folders, two to one.
    for (qsizetype i = 0; i < sets.size(); i += 5) {
        if (sets[i].isEmpty())
            continue;
        const bool ok = (i / 5) % 3 == 2 ? addFolder(sets[i]) : addArchive(sets[i]);
        if (!ok)
            return -1;
        available.insert(sets[i].toLower());
    }
    // What is neither an archive nor a set folder.
    const std::string readme = base + "ReadMe.txt";
    const std::string empty = base + QFile::encodeName(sets[1].toUpper()).toStdString();
    const std::string nested = base + QFile::encodeName(sets[2]).toStdString();
    if (!writeSmallFile(readme, "read me") || ::mkdir(empty.c_str(), 0755) != 0 || ::mkdir(nested.c_str(), 0755) != 0 ||
        ::mkdir((nested + "/sub").c_str(), 0755) != 0 || !writeSmallFile(nested + "/sub/prog.rom", "rom"))
        return -1;
    written.insert(sets[1].toLower());
    written.insert(sets[2].toLower());
    entries += 3;
    // Sets of other versions, named after the listing's: nine archives to each folder.
    for (qsizetype n = 0; entries < kEntries; ++n) {
        const QString set = sets[n % sets.size()] + u'v' + QString::number(n / sets.size() + 1);
        if (listed.contains(set.toLower()))
            continue;
        if (!(n % 10 == 9 ? addFolder(set) : addArchive(set)))
            return -1;
    }
    qsizetype count = 0;
    for (const QString &set : sets)
        count += available.contains(set.toLower()) ? 1 : 0;
    return count;
}

std::unique_ptr<Env> finishEnv(std::unique_ptr<Env> env);

std::unique_ptr<Env> makeEnv()
{
    QFile fixture(QString::fromUtf8(kFixture));
    if (!fixture.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = fixture.readAll();
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");

    auto env = std::make_unique<Env>();
    if (!writeFile(env->emu.filePath(u"QZFLIST.MGL"_s), bytes) ||
        !writeFile(env->emuRoms.filePath(u"QZFLIST.MGL"_s), bytes) ||
        !writeFile(env->emuRoms100k.filePath(u"QZFLIST.MGL"_s), bytes))
        return nullptr;
    env->catalogueHost = env->emu.filePath(u"QZFLIST.MGL"_s).toStdString();

    // ROM sets of the listing in ROMS (host folder "roms"), names in mixed case: every fourth set
    // up to 10,000 archives, then 1,000 folders holding one file each.
    QStringList sets;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line).chopped(line.endsWith('\r') ? 1 : 0);
        if (line.isEmpty() || isSkippedLine(text))
            continue;
        ++env->titles;
        env->lines.append(text);
        sets.append(splitDataLine(text).romSet.toString());
    }
    QStringList sortedTitles;
    for (const QString &line : std::as_const(env->lines))
        sortedTitles.append(splitDataLine(line).title.toString());
    sortTitles(sortedTitles);
    for (const QString &title : std::as_const(sortedTitles))
        env->titleBytes.push_back(title.toStdString());
    const QString roms = env->emuRoms.filePath(u"roms"_s);
    QDir().mkpath(roms);
    if (g_showAllOnly)
        return finishEnv(std::move(env));
    auto mixCase = [](QString name, int i) {
        if (i % 3 == 0)
            return name.toUpper();
        if (i % 3 == 1 && !name.isEmpty())
            name[0] = name[0].toUpper();
        return name;
    };
    int archives = 0, folders = 0;
    for (qsizetype i = 0; i < sets.size() && folders < 1000; i += 4) {
        if (archives < 10000) {
            const bool ok = writeFile(roms + u'/' + mixCase(sets[i], archives) + u".ZIP"_s.toLower(), "PK");
            if (!ok)
                return nullptr;
            ++archives;
        } else {
            if (!writeFile(roms + u'/' + mixCase(sets[i], folders) + u"/prog.rom"_s, "rom"))
                return nullptr;
            ++folders;
        }
    }
    QSet<QString> present;
    for (const QString &name : QDir(roms).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        present.insert(name.toLower().remove(u".zip"_s));
    for (const QString &set : sets)
        env->available += present.contains(set.toLower()) ? 1 : 0;

    const QString roms100k = env->emuRoms100k.filePath(u"roms"_s);
    env->available100k = makeRoms100k(roms100k, sets, env->entries100k);
    if (env->available100k < 0)
        return nullptr;
    env->roms100kHost = QFile::encodeName(roms100k).toStdString();
    return finishEnv(std::move(env));
}

// Runs the event loop until the list has been read, and lays the list out.
void settle(FormMain &w);

// The window on the first emulator folder, started as the program starts.
std::unique_ptr<Env> finishEnv(std::unique_ptr<Env> env)
{
    env->emuDir = dos::fromHost(env->emu.path()) + u'\\';
    env->emuRomsDir = dos::fromHost(env->emuRoms.path()) + u'\\';
    env->emuRoms100kDir = dos::fromHost(env->emuRoms100k.path()) + u'\\';
    env->programDir.path = dos::fromHost(env->program.path());
    const QByteArray location = "MamePath=" + (env->emuDir + u"MAME.EXE"_s).toUtf8() + "\r\nMameExec=MAME.EXE\r\n" +
                                "MameDir=" + env->emuDir.toUtf8() + "\r\n";
    if (!writeFile(env->program.filePath(u"QXCONFIG.CFG"_s), location))
        return nullptr;

    const Platform platform{&env->messageBox, nullptr, &env->programStart, &env->programDir, QString()};
    env->window = std::make_unique<FormMain>(platform);
    env->window->Form_Load(); // the real start-up, which lists all games once
    settle(*env->window);
    env->window->show();
    QCoreApplication::processEvents();
    return env;
}

bool skipWithoutFixture(benchmark::State &state)
{
    if (g_env)
        return false;
    state.SkipWithError("the 45k listing ../shared/fixtures/listfull-45k.txt is absent: skipped");
    return true;
}

// The view lays its items out when the event loop next runs; a listing is done when that is.
void settle(FormMain &w)
{
    // The catalogue is read on a worker: the list is shown once it has been read.
    while (w.isListing())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    control<QListView>(w, "listGames")->doItemsLayout();
    QCoreApplication::processEvents();
}

void useDir(FormMain &w, const QString &dir)
{
    Location location = w.session().location();
    location.dir = dir;
    w.session().setLocation(location);
}

// ---- baselines: plain C++ on the same file -----------------------------------------------------

void BM_Baseline_ReadAndSortTitles(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    for (auto _ : state) {
        std::ifstream in(g_env->catalogueHost, std::ios::binary);
        std::vector<std::string> titles;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with(';') || line.starts_with("Name"))
                continue;
            const std::size_t space = line.find(' ');
            if (space == std::string::npos) {
                titles.push_back(line);
                continue;
            }
            const std::size_t start = line.find_first_not_of(' ', space);
            titles.push_back(start == std::string::npos ? std::string() : line.substr(start));
        }
        std::sort(titles.begin(), titles.end());
        benchmark::DoNotOptimize(titles.data());
        if (qsizetype(titles.size()) != g_env->titles)
            state.SkipWithError("baseline read a different number of titles");
    }
}

void BM_Baseline_ReadLines(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    for (auto _ : state) {
        std::ifstream in(g_env->catalogueHost, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

// ---- the program's procedures -------------------------------------------------------------------

void BM_ShowAllGames(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    useDir(w, g_env->emuDir);
    for (auto _ : state) {
        w.ShowAllGames();
        settle(w);
    }
    if (control<QLabel>(w, "lblTotalAvail")->text() != QString::number(g_env->titles) || g_env->messageBox.declined)
        state.SkipWithError("ShowAllGames did not list every title");
    state.counters["titles"] = double(control<QListView>(w, "listGames")->model()->rowCount());
}

void BM_SelectGame_LastTitle(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    useDir(w, g_env->emuDir);
    w.ShowAllGames();
    settle(w);
    QAbstractItemModel *model = control<QListView>(w, "listGames")->model();
    const QModelIndex last = model->index(model->rowCount() - 1, 0);
    control<QListView>(w, "listGames")->setCurrentIndex(last);
    for (auto _ : state)
        w.SelectGame();
    const QString title = last.data().toString();
    if (control<QLabel>(w, "lblGame")->text() != title)
        state.SkipWithError("SelectGame did not find the last title");
    state.SetLabel(title.toStdString() + " -> " + control<QLabel>(w, "lblRomSet")->text().toStdString());
}

// Selecting a game with everything the details show: the emulator's information for every set,
// a Bad check result with its files named, and a 320 x 240 snapshot (the size of most arcade
// screens) decoded and shown; two games in turn, so that nothing is shown twice in a row. The
// event loop runs after each selection, so that the details are painted.
void BM_SelectGameWithDetailsAndPicture(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    useDir(w, g_env->emuDir);
    w.ShowAllGames();
    settle(w);
    const GameListing &listing = w.session().games().listing();
    QHash<QString, GameInfo> information;
    QHash<QString, SetCheck> checks;
    for (qsizetype row = 0; row < listing.size(); ++row) {
        GameInfo info;
        info.name = listing.romSet(row);
        info.description = listing.title(row);
        info.year = u"1984"_s;
        info.manufacturer = u"Namco"_s;
        info.driverStatus = u"good"_s;
        SetCheck check;
        check.status = RomStatus::Bad;
        check.problems.push_back({RomProblem::WrongCrc, "prog.1", 0x12345678, 0x87654321, 4096, 4096});
        check.problems.push_back({RomProblem::NotFound, "prog.2", 0x11111111, 0, 4096, -1});
        checks.insert(info.name, check);
        information.insert(info.name, info);
    }
    w.session().games().setInformation(std::move(information));
    w.session().games().setCheckResults(std::move(checks));
    QAbstractItemModel *model = control<QListView>(w, "listGames")->model();
    const QModelIndex games[] = {model->index(model->rowCount() - 1, 0), model->index(model->rowCount() - 2, 0)};
    QImage snapshot(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < snapshot.height(); ++y) {
        for (int x = 0; x < snapshot.width(); ++x)
            snapshot.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y) & 0xFF));
    }
    QDir().mkpath(g_env->emu.filePath(u"SNAP"_s));
    for (const QModelIndex &game : games) {
        const QString set = game.data(GameModel::RomSetRole).toString();
        if (!snapshot.save(g_env->emu.filePath(u"SNAP/"_s + set + u".png"_s), "PNG")) {
            state.SkipWithError("the snapshots could not be written");
            return;
        }
    }
    int turn = 0;
    for (auto _ : state) {
        control<QListView>(w, "listGames")->setCurrentIndex(games[turn]);
        w.SelectGame();
        QCoreApplication::processEvents();
        turn = 1 - turn;
    }
    if (control<GameDetailsPanel>(w, "gameDetails")->picture()->pixmap().isNull() ||
        !control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::RomCheck).startsWith(u"Bad"_s))
        state.SkipWithError("the details or the picture were not shown");
    w.session().games().setInformation({});
    w.session().games().setCheckResults({});
    QDir(g_env->emu.filePath(u"SNAP"_s)).removeRecursively();
}

// Show Available over the emulator folder given, which must list `expected` games.
void showAvailableIn(benchmark::State &state, const QString &emuDir, qsizetype expected)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    useDir(w, emuDir);
    for (auto _ : state) {
        w.ShowAvailableGames();
        settle(w);
    }
    if (control<QLabel>(w, "lblTotalAvail")->text() != QString::number(expected))
        state.SkipWithError("ShowAvailableGames listed another number of games");
    state.counters["available"] = double(control<QListView>(w, "listGames")->model()->rowCount());
    useDir(w, g_env->emuDir);
}

void BM_ShowAvailableGames_10kArchives_1kFolders(benchmark::State &state)
{
    showAvailableIn(state, g_env ? g_env->emuRomsDir : QString(), g_env ? g_env->available : 0);
}

// A plain read of the 100,000 names of ROMS, the floor under any availability test.
void BM_Baseline_ReaddirRoms100k(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR *dir = ::opendir(g_env->roms100kHost.c_str());
        if (!dir) {
            state.SkipWithError("ROMS of 100,000 entries could not be opened");
            return;
        }
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(names.data());
        count = names.size();
    }
    if (qsizetype(count) != g_env->entries100k)
        state.SkipWithError("readdir found another number of entries");
    state.counters["entries"] = double(count);
}

void BM_ShowAvailableGames_100kEntries(benchmark::State &state)
{
    showAvailableIn(state, g_env ? g_env->emuRoms100kDir : QString(), g_env ? g_env->available100k : 0);
}

// ---- finding as the user types -----------------------------------------------------------------

// The texts typed: one, two and four letters.
const char *const kFindTexts[] = {"a", "pa", "star"};

// A plain case-insensitive substring scan over the same titles, collecting the rows that match.
void BM_Baseline_SubstringScan(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    const std::string text = kFindTexts[state.range(0)];
    const auto equalIgnoringCase = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::size_t> rows;
        const std::vector<std::string> &titles = g_env->titleBytes;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (std::search(titles[i].begin(), titles[i].end(), text.begin(), text.end(), equalIgnoringCase) !=
                titles[i].end())
                rows.push_back(i);
        }
        benchmark::DoNotOptimize(rows.data());
        found = rows.size();
    }
    state.counters["found"] = double(found);
    state.SetLabel(text);
}

// The find field: the text set at once, the list filtered and laid out again. Each iteration
// starts from the whole listing, which emptying the field restores outside the timing.
void BM_FindGames(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    useDir(w, g_env->emuDir);
    w.ShowAllGames();
    settle(w);
    QLineEdit *field = control<GameFind>(w, "gameFind")->field();
    const QString text = QString::fromLatin1(kFindTexts[state.range(0)]);
    for (auto _ : state) {
        field->setText(text);
        settle(w);
        state.PauseTiming();
        field->clear();
        settle(w);
        state.ResumeTiming();
    }
    field->setText(text);
    state.counters["found"] = double(control<QListView>(w, "listGames")->model()->rowCount());
    field->clear();
    if (control<QListView>(w, "listGames")->model()->rowCount() != g_env->titles)
        state.SkipWithError("the field did not give the whole listing back");
    state.SetLabel(text.toStdString());
}

// Bytes in use on the heap: small blocks and the large ones malloc maps by themselves. What the
// heap keeps for reuse is given back first.
std::size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What holding the 45k titles costs, against the same window with an empty list.
void BM_MemoryOf45kTitles(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    FormMain &w = *g_env->window;
    QTemporaryDir emptyEmu;
    writeFile(emptyEmu.filePath(u"QZFLIST.MGL"_s), QByteArray());
    double held = 0;
    for (auto _ : state) {
        useDir(w, dos::fromHost(emptyEmu.path()) + u'\\');
        w.ShowAllGames();
        settle(w);
        malloc_trim(0);
        const std::size_t empty = heapInUse();
        useDir(w, g_env->emuDir);
        w.ShowAllGames();
        settle(w);
        w.session().games().listing().find(u"x"); // the listing folded for find is held too
        malloc_trim(0);
        const std::size_t full = heapInUse();
        held = (double(full) - double(empty)) / (1024.0 * 1024.0);
    }
    useDir(w, g_env->emuDir);
    state.counters["MiB_held"] = held;
    if (control<QListView>(w, "listGames")->model()->rowCount() != g_env->titles)
        state.SkipWithError("the list was not filled");
}

// What keeping the set names (and the folded text finding searches) beside the titles adds: the
// listing as the find field keeps it, against the bare titles the list held before.
void BM_MemoryOfSetNames(benchmark::State &state)
{
    if (skipWithoutFixture(state))
        return;
    double added = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = heapInUse();
        double titlesOnly = 0;
        {
            QStringList titles;
            for (const QString &line : std::as_const(g_env->lines))
                titles.append(splitDataLine(line).title.toString());
            sortTitles(titles);
            malloc_trim(0);
            titlesOnly = double(heapInUse()) - double(before);
            benchmark::DoNotOptimize(titles.data());
        }
        malloc_trim(0);
        const std::size_t between = heapInUse();
        double withSets = 0;
        {
            GameListing listing;
            for (const QString &line : std::as_const(g_env->lines)) {
                const DataLine data = splitDataLine(line);
                listing.append(data.title.toString(), data.romSet);
            }
            listing.sortByTitle();
            listing.find(u"x"); // the listing folded for find is held too
            malloc_trim(0);
            withSets = double(heapInUse()) - double(between);
            benchmark::DoNotOptimize(listing.titles().data());
        }
        added = (withSets - titlesOnly) / (1024.0 * 1024.0);
    }
    state.counters["MiB_added"] = added;
}

// Each timing is repeated and its median compared: the machine is shared, single runs are noisy.
constexpr int kRepetitions = 7;
BENCHMARK(BM_Baseline_ReadAndSortTitles)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ShowAllGames)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Baseline_ReadLines)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_SelectGame_LastTitle)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_SelectGameWithDetailsAndPicture)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ShowAvailableGames_10kArchives_1kFolders)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Baseline_ReaddirRoms100k)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_ShowAvailableGames_100kEntries)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Baseline_SubstringScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_FindGames)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_MemoryOf45kTitles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoryOfSetNames)->Unit(benchmark::kMillisecond)->Iterations(3);

// The console output, then the ratios against their targets.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved report reads cleanly.
    SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        // The median of the repetitions where there are several, else the one run.
        for (const Run &run : reports) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
            if (!median && medians.count(name))
                continue;
            if (median)
                medians.insert(name);
            seconds[name] = run.real_accumulated_time / double(run.iterations);
            auto held = run.counters.find("MiB_held");
            if (held != run.counters.end())
                memoryMiB = held->second.value;
            auto added = run.counters.find("MiB_added");
            if (added != run.counters.end())
                setNamesMiB = added->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (g_showAllOnly) {
            std::printf("\nSummary without transparent huge pages (real time, median of the repetitions, same run):\n");
            ratio("ShowAllGames / read+sort titles in plain C++", "BM_ShowAllGames", "BM_Baseline_ReadAndSortTitles",
                  1.5);
            return;
        }
        std::printf("\nSummary (real time, median of the repetitions, same run):\n");
        ratio("ShowAllGames / read+sort titles in plain C++", "BM_ShowAllGames", "BM_Baseline_ReadAndSortTitles", 1.5);
        absolute("SelectGame (last title) at 45k", "BM_SelectGame_LastTitle", 0.1);
        absolute("SelectGame with details and a 320x240 picture, painted", "BM_SelectGameWithDetailsAndPicture", 16.0);
        ratio("ShowAvailableGames (10k zip, 1k folders) / ShowAllGames", "BM_ShowAvailableGames_10kArchives_1kFolders",
              "BM_ShowAllGames", 3.0);
        absolute("ShowAvailableGames, 100k entries in ROMS", "BM_ShowAvailableGames_100kEntries", 100.0);
        ratio("ShowAvailableGames, 100k entries / readdir of ROMS in C", "BM_ShowAvailableGames_100kEntries",
              "BM_Baseline_ReaddirRoms100k", 0.0);
        const char *const finds[][3] = {
            {"find \"a\" and show it / plain substring scan", "BM_FindGames/0", "BM_Baseline_SubstringScan/0"},
            {"find \"pa\" and show it / plain substring scan", "BM_FindGames/1", "BM_Baseline_SubstringScan/1"},
            {"find \"star\" and show it / plain substring scan", "BM_FindGames/2", "BM_Baseline_SubstringScan/2"},
        };
        for (const auto &find : finds)
            ratio(find[0], find[1], find[2], 3.0);
        if (setNamesMiB > -1e9) {
            std::printf("  %-58s %8.2f MiB  (target <= 5 MiB)  %s\n", "memory the set names add beside the titles",
                        setNamesMiB, setNamesMiB <= 5.0 ? "met" : "MISSED");
        }
        if (memoryMiB >= 0) {
            std::printf("  %-58s %8.2f MiB  (target <= 15 MiB)  %s\n", "memory held by the 45k titles vs empty list",
                        memoryMiB, memoryMiB <= 15.0 ? "met" : "MISSED");
        } else {
            std::printf("  memory: not measured\n");
        }
    }

    double memoryMiB = -1;
    double setNamesMiB = -1e10;

private:
    void ratio(const char *what, const char *subject, const char *baseline, double target)
    {
        const auto s = seconds.find(subject);
        const auto b = seconds.find(baseline);
        if (s == seconds.end() || b == seconds.end()) {
            std::printf("  %-58s not measured\n", what);
            return;
        }
        const double r = s->second / b->second;
        if (target <= 0) { // a ratio that has no target of its own, shown beside one that has
            std::printf("  %-58s %6.2f ms / %6.2f ms = %5.2fx\n", what, s->second * 1e3, b->second * 1e3, r);
            return;
        }
        std::printf("  %-58s %6.2f ms / %6.2f ms = %5.2fx  (target <= %.1fx)  %s\n", what, s->second * 1e3,
                    b->second * 1e3, r, target, r <= target ? "met" : "MISSED");
    }
    void absolute(const char *what, const char *subject, double targetMs)
    {
        const auto s = seconds.find(subject);
        if (s == seconds.end()) {
            std::printf("  %-58s not measured\n", what);
            return;
        }
        const double ms = s->second * 1e3;
        std::printf("  %-58s %8.3f ms  (target <= %g ms)  %s\n", (std::string(what) + ":").c_str(), ms, targetMs,
                    ms <= targetMs ? "met" : "MISSED");
    }
    std::map<std::string, double> seconds;
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_showAllOnly = bench::takeWithoutHugePages(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::unique_ptr<Env> env = makeEnv();
    g_env = env.get();
    if (!g_env) {
        std::printf("The 45k listing was not found at %s (../shared/fixtures/listfull-45k.txt beside the project), "
                    "or its copy could not be made: every benchmark is skipped.\n",
                    kFixture);
    } else {
        std::printf("Listing: %s, %lld titles; %lld of them with an archive or a set folder in ROMS; %lld of them "
                    "among the %lld entries of the large ROMS\n",
                    kFixture, static_cast<long long>(g_env->titles), static_cast<long long>(g_env->available),
                    static_cast<long long>(g_env->available100k), static_cast<long long>(g_env->entries100k));
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_env = nullptr;
    env.reset();
    if (g_showAllOnly)
        return 0;
    std::printf("\nShow All again, in a process without transparent huge pages:\n");
    const int code =
        bench::runSelfWithoutHugePages({"--benchmark_filter=^(BM_ShowAllGames|BM_Baseline_ReadAndSortTitles)"});
    if (code != 0)
        std::printf("  the run without huge pages failed (%d)\n", code);
    return 0;
}
