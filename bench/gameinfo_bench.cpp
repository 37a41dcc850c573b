// The game information and the ROM check at real size, each beside a plain baseline measured in
// the same run:
//   - reading the 39k information listing, against reading the same file and finding its lines
//     with memchr (and, for the record, against a plain C++ pass that splits it into tokens);
//   - storing what was read in the cache, against a bare loop of SQLite's own prepared inserts of
//     the same rows (the games and their ROM files) into the same tables, in one transaction;
//   - checking 10,000 sets (archives made by the benchmark), against a plain loop that opens each
//     archive with libzip and reads its directory; checking them against two builds that share
//     the folder, against one; and checking again after one archive changed.
// The summary at the end gives the ratios and the targets.
//
// The listing is ../shared/fixtures/listinfo-39k.txt.xz beside the project, unpacked with xz; when
// it is absent the listing's benchmarks say so and are skipped.

#include "catalogue/cachestore.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// Both paths come from macros set by the build. They name xz files, which makeEnv unpacks into its
// temporary folder; the benchmarks read the unpacked copies.
const char *const kFixture = KIVREL_LISTINFO_39K;
const char *const kDosFixture = KIVREL_DOS_LISTINFO; // the real DOS build 0.37b16's -listinfo
// Sets are numbered from 0 to 9,999, so the five digits makeEnv gives each name are enough, and
// the checks compare their count of results with this number.
constexpr int kArchives = 10'000;

// Holds what the benchmarks share for the whole run. The temporary folder contains the listings,
// the archives and every database file made later, and it is removed with its contents when this
// is destroyed. games and archivePaths run in parallel: index n in both is set n, which the
// recheck relies on to rewrite the right archive.
struct Env {
    QTemporaryDir dir;
    QString listing;             // the unpacked listing, empty when the fixture is absent
    QString dosListing;          // the DOS build's, the same way
    QString emptyRoms;           // a ROMS folder without archives
    QString roms;                // ROMS with kArchives archives
    std::vector<GameInfo> games; // their sets
    std::vector<QByteArray> archivePaths;
};
// Borrowed from the unique_ptr in main, which owns it. It is set before the benchmarks run and
// cleared before the owner lets go.
Env *g_env = nullptr;

// Makes a file's contents from its numbers alone, so the archive and the expected CRC can be
// worked out separately and still agree. File 0 has 256 bytes and file 3 has 448. Each byte is the
// sum cut to its low eight bits: set 10, file 3, byte 0 gives 310 + 21 + 0 = 331, kept as 75.
QByteArray fileBytes(int set, int file)
{
    QByteArray bytes(256 + file * 64, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((set * 31 + file * 7 + i) & 0xFF);
    return bytes;
}

// zlib's CRC-32 is the same checksum a zip directory records for each entry, so the value can be
// compared with the directory without unpacking the file.
quint32 crcOf(const QByteArray &bytes)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Writes the four files of a set. The salt is added to the set number for the contents alone: salt
// 0 gives the bytes makeEnv expects, while salt 1 gives those of the next set, with the same names
// and sizes but other contents. Returns false when the archive can't be opened, filled or written.
bool writeArchive(const QByteArray &path, int set, int salt)
{
    int error = 0;
    // ZIP_TRUNCATE drops what an existing archive held, so rewriting one starts from empty instead
    // of adding names that are already there.
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip reads the source buffers when the archive is closed, not when they are added, so the
    // bytes must live until zip_close. Growing the vector moves the QByteArray objects but leaves
    // their heap data, and so the pointers already handed over, where they were.
    std::vector<QByteArray> keep;
    for (int f = 0; f < 4; ++f) {
        keep.push_back(fileBytes(set + salt, f));
        // The last argument, 0, tells libzip not to free the buffer, which stays the property of
        // keep.
        zip_source_t *source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const QByteArray name = "rom" + QByteArray::number(f) + ".bin";
        if (zip_file_add(archive, name.constData(), source, 0) < 0)
            return false;
    }
    // The file is written here, so an error such as a full disk shows up in this result and not in
    // the calls before it.
    return zip_close(archive) == 0;
}

// Builds the folder, the listings and the archives once for all benchmarks. A temporary folder or
// an archive that can't be made gives null and ends the program; a listing that can't be unpacked
// merely leaves its path empty, and the benchmarks that need it skip themselves.
std::unique_ptr<Env> makeEnv()
{
    auto env = std::make_unique<Env>();
    if (!env->dir.isValid())
        return nullptr;
    // Sets the path after xz has ended with code 0, so a missing fixture, a missing xz, a failed
    // run or one longer than two minutes all look the same to the benchmarks: an empty path.
    const auto unpack = [&env](const char *fixture, const QString &name, QString &into) {
        if (!QFile::exists(QString::fromUtf8(fixture)))
            return;
        QProcess xz;
        // xz writes straight into the file, so the unpacked listing doesn't pass through this
        // process's memory. This must be set before the process starts.
        xz.setStandardOutputFile(env->dir.filePath(name));
        xz.start(u"xz"_s, {u"-dc"_s, QString::fromUtf8(fixture)});
        if (xz.waitForFinished(120'000) && xz.exitCode() == 0)
            into = env->dir.filePath(name);
    };
    unpack(kFixture, u"listinfo.txt"_s, env->listing);
    unpack(kDosFixture, u"dosinfo.txt"_s, env->dosListing);
    env->emptyRoms = env->dir.filePath(u"EMPTYROMS"_s);
    QDir().mkpath(env->emptyRoms);
    env->roms = env->dir.filePath(u"ROMS"_s);
    QDir().mkpath(env->roms);
    for (int set = 0; set < kArchives; ++set) {
        GameInfo g;
        // Padded with zeros to five digits, from set00000 to set09999. The checks look up set00000
        // by this exact name.
        g.name = u"set%1"_s.arg(set, 5, 10, QChar(u'0'));
        for (int f = 0; f < 4; ++f) {
            RomFile r;
            r.name = QByteArray("rom" + QByteArray::number(f) + ".bin");
            // The same bytes that writeArchive stores with salt 0, so the size and CRC expected
            // here match the archive and the set is found Good.
            const QByteArray bytes = fileBytes(set, f);
            r.size = bytes.size();
            r.crc = crcOf(bytes);
            r.hasCrc = true;
            g.roms.push_back(r);
        }
        // The archive is named after its set, and the path must be built before g is moved into
        // games below.
        const QByteArray path = QFile::encodeName(env->roms + u'/' + g.name + u".zip"_s);
        if (!writeArchive(path, set, 0))
            return nullptr;
        env->archivePaths.push_back(path);
        env->games.push_back(std::move(g));
    }
    return env;
}

// Reports the skip to the library and returns true when the caller must return at once. It has to
// come before any use of the listing's path, listingRead included.
bool skipWithoutListing(benchmark::State &state)
{
    if (!g_env || g_env->listing.isEmpty()) {
        state.SkipWithError("the 39k information listing ../shared/fixtures/listinfo-39k.txt.xz is absent: skipped");
        return true;
    }
    return false;
}

// The baseline: the file read and split into its words, quoted strings and brackets.
void BM_Baseline_SplitListingIntoTokens(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    const std::string path = QFile::encodeName(g_env->listing).toStdString();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string_view> tokens;
        // Room for one token in every six bytes, a rough estimate that spares most of the
        // regrowth; a denser text still fits, at the cost of a reallocation.
        tokens.reserve(text.size() / 6);
        std::size_t i = 0;
        const std::size_t n = text.size();
        while (i < n) {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++i;
            } else if (c == '"') {
                // A quoted string is one token, quotes and inner blanks included: name "a b" gives
                // two tokens, not three. Without a closing quote the token runs to the end of the
                // text, which also ends the loop.
                const std::size_t end = text.find('"', i + 1);
                const std::size_t stop = end == std::string::npos ? n : end + 1;
                tokens.emplace_back(text.data() + i, stop - i);
                i = stop;
            } else {
                // A word runs to the next blank, so a bracket becomes a token of its own when
                // blanks surround it. A quote in the middle of a word doesn't begin a string.
                const std::size_t start = i;
                while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
                    ++i;
                tokens.emplace_back(text.data() + start, i - start);
            }
        }
        benchmark::DoNotOptimize(tokens.data());
        state.counters["tokens"] = double(tokens.size());
    }
}
BENCHMARK(BM_Baseline_SplitListingIntoTokens)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The baseline: the file read whole and its lines found with memchr.
void BM_Baseline_ScanLines(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    const QByteArray path = QFile::encodeName(g_env->listing);
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            state.SkipWithError("the listing could not be opened");
            break;
        }
        std::vector<char> bytes(std::size_t(st.st_size));
        const ssize_t got = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        std::size_t lines = 0;
        const char *p = bytes.data();
        // A failed read returns -1, which is taken as no bytes, so the scan gets an empty range
        // and not an end before its start.
        const char *const end = p + std::max<ssize_t>(got, 0);
        // Ends when no newline is left, so a last line without one isn't counted. After a newline
        // in the last byte p equals end, and memchr over zero bytes finds nothing.
        while (const void *found = std::memchr(p, '\n', std::size_t(end - p))) {
            ++lines;
            p = static_cast<const char *>(found) + 1;
        }
        benchmark::DoNotOptimize(lines);
        state.counters["lines"] = double(lines);
    }
}
BENCHMARK(BM_Baseline_ScanLines)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Times the parse alone. The listing is held by a pointer so that it can be destroyed at a chosen
// moment, while the clock is stopped, and not at the end of the scope.
void BM_ReadListing(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    for (auto _ : state) {
        auto listing = std::make_unique<InfoListing>(readInfoFile(g_env->listing));
        // The exact count keeps a listing that was cut short or partly parsed from passing as a
        // fast read.
        if (listing->games.size() != 39'446u)
            state.SkipWithError("the listing read another number of sets");
        benchmark::DoNotOptimize(listing->games.data());
        // Letting go of what was read is not reading it (Kivrel lets go of it on a worker).
        state.PauseTiming();
        listing.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadListing)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What the 39k information holds in memory once read (the heap's bytes in use, what it keeps for
// reuse given back first), in MiB as the counter "MiB".
void BM_MemoryOf39kInformation(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    const auto inUse = [] {
        malloc_trim(0);
        const struct mallinfo2 info = mallinfo2();
        // glibc counts blocks taken from its heap in uordblks and large blocks mapped on their own
        // in hblkhd. A big vector may be in either, so both are added.
        return double(info.uordblks + info.hblkhd);
    };
    double held = 0;
    for (auto _ : state) {
        const double before = inUse();
        auto listing = std::make_unique<InfoListing>(readInfoFile(g_env->listing));
        // Measured while the listing is still alive. What the parse used and freed again is in
        // neither reading, so the difference is what the result itself holds.
        held = inUse() - before;
        benchmark::DoNotOptimize(listing->games.data());
    }
    state.counters["MiB"] = held / (1024.0 * 1024.0);
}
// One iteration is enough, since the result is a size and not a time.
BENCHMARK(BM_MemoryOf39kInformation)->Unit(benchmark::kMillisecond)->Iterations(1);

// A number for a new database file: each store begins with none.
int g_newFile = 0;

// The DOS build's information as a rebuild takes it in: read, stored in a new database file, and
// every set checked against a ROMS folder (here an empty one).
void BM_DosListingReadStoredChecked(benchmark::State &state)
{
    if (!g_env || g_env->dosListing.isEmpty()) {
        state.SkipWithError("the 0.37b16 listing ../shared/fixtures/dos-0.37b16/output/listinfo.txt.xz is absent");
        return;
    }
    for (auto _ : state) {
        // Creating and opening the database stays outside the time, as does closing it below. The
        // listing and the check's result are destroyed after the clock resumes, so their release
        // is counted.
        state.PauseTiming();
        auto db = std::make_unique<CacheStore>(g_env->dir.filePath(u"dos%1"_s.arg(g_newFile++)));
        db->open();
        state.ResumeTiming();
        const InfoListing listing = readInfoFile(g_env->dosListing);
        // A lower bound, not an exact count: it catches a listing that was barely read.
        if (listing.games.size() < 3000u)
            state.SkipWithError("the 0.37b16 listing read too few sets");
        // The same key can serve each iteration because each one has a new database. Both stores
        // below must use it, so that the check belongs to the information.
        const EmulatorKey key{u"C:\\MAME\\MAME.EXE"_s, 1, 1};
        const CheckRun run = checkRoms(listing.games, g_env->emptyRoms);
        // The check is stored after the information, and not at all when storing the information
        // failed.
        if (!db->storeInformation(key, listing, QDateTime::currentDateTimeUtc()) || !db->storeCheck(key, run.state))
            state.SkipWithError("the listing could not be stored");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DosListingReadStoredChecked)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_DosListingRead(benchmark::State &state)
{
    if (!g_env || g_env->dosListing.isEmpty()) {
        state.SkipWithError("the 0.37b16 listing is absent");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readInfoFile(g_env->dosListing).games.size());
}
BENCHMARK(BM_DosListingRead)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Read and stored in a database file (a new one each time, as at the first start).
void BM_ReadAndStoreListing(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    // Nothing is paused here: opening the new store, reading, storing, releasing the listing and
    // closing the store are all in the measured time.
    for (auto _ : state) {
        const QString folder = g_env->dir.filePath(u"db%1"_s.arg(g_newFile++));
        CacheStore db(folder);
        db.open();
        const InfoListing listing = readInfoFile(g_env->listing);
        if (!db.storeInformation(EmulatorKey{u"C:\\MAME\\MAME.EXE"_s, 1, 1}, listing, QDateTime::currentDateTimeUtc()))
            state.SkipWithError("the listing could not be stored");
    }
}
BENCHMARK(BM_ReadAndStoreListing)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Read on the first call and kept until the program ends, so the two storing benchmarks work on
// the very same rows. It uses g_env unchecked, so callers go through skipWithoutListing first.
const InfoListing &listingRead()
{
    static const InfoListing listing = readInfoFile(g_env->listing);
    return listing;
}

// Stored in a new database file each time (made outside the measured time).
void BM_StoreListing(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    // Fetched before the loop, so the first call's parse doesn't fall into the measured time.
    const InfoListing &listing = listingRead();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CacheStore>(g_env->dir.filePath(u"store%1"_s.arg(g_newFile++)));
        db->open();
        state.ResumeTiming();
        if (!db->storeInformation(EmulatorKey{u"C:\\MAME\\MAME.EXE"_s, 1, 1}, listing, QDateTime::currentDateTimeUtc()))
            state.SkipWithError("the listing could not be stored");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreListing)->Unit(benchmark::kMillisecond)->Repetitions(3);

// A null QString becomes SQL NULL, while an empty one becomes an empty text. The length is in
// bytes, two for each UTF-16 unit. SQLITE_STATIC means SQLite makes no copy, so the string must
// stay unchanged until the row has been stepped; the rows come from the listing, which outlives
// the loop.
void bindText(sqlite3_stmt *insert, int column, const QString &text)
{
    if (text.isNull())
        sqlite3_bind_null(insert, column);
    else
        sqlite3_bind_text16(insert, column, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
}

// Not copied either, so the bytes must outlive the step. SQLite stores NULL for a null data
// pointer and a blob of length zero for an empty view that points somewhere.
void bindBytes(sqlite3_stmt *insert, int column, QByteArrayView bytes)
{
    sqlite3_bind_blob(insert, column, bytes.data(), int(bytes.size()), SQLITE_STATIC);
}

// The baseline: the same rows (each game, then each of its ROM files) inserted into the same
// tables of a new file (WAL, as the cache's) by SQLite's own prepared statements in one
// transaction.
void BM_Baseline_InsertRowsBare(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    const InfoListing &listing = listingRead();
    for (auto _ : state) {
        // Making the file and its tables is left out of the time, as opening the store is in
        // BM_StoreListing, so that the ratio compares the storing alone.
        state.PauseTiming();
        const QByteArray file = QFile::encodeName(g_env->dir.filePath(u"bare%1.sqlite"_s.arg(g_newFile++)));
        sqlite3 *db = nullptr;
        sqlite3_open(file.constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; CREATE TABLE games (emulator INTEGER "
                     "NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, description TEXT, year TEXT, "
                     "manufacturer TEXT, cloneof TEXT, romof TEXT, is_bios INTEGER NOT NULL, driver_status TEXT, "
                     "players INTEGER, control TEXT, buttons INTEGER, coins INTEGER, screen TEXT, orientation TEXT, "
                     "history TEXT, PRIMARY KEY (emulator, position)) WITHOUT ROWID; CREATE TABLE roms (emulator "
                     "INTEGER NOT NULL, game INTEGER NOT NULL, position INTEGER NOT NULL, name BLOB NOT NULL, merge "
                     "BLOB, size INTEGER NOT NULL, crc INTEGER NOT NULL, has_crc INTEGER NOT NULL, no_dump INTEGER "
                     "NOT NULL, PRIMARY KEY (emulator, game, position)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // Without one transaction around the loop, SQLite would commit after each row, and the
        // baseline would measure commits instead of inserts.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO games (emulator, position, name, description, year, manufacturer, cloneof, "
                           "romof, is_bios, driver_status, players, control, buttons, coins, screen, orientation, "
                           "history) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        sqlite3_stmt *roms = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO roms (emulator, game, position, name, merge, size, crc, has_crc, no_dump) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &roms, nullptr);
        // The game's index in the listing. It is half of the key in games and links each row of
        // roms to its game.
        sqlite3_int64 position = 0;
        bool failed = false;
        for (const GameInfo &g : listing.games) {
            sqlite3_bind_int64(insert, 1, 1);
            sqlite3_bind_int64(insert, 2, position);
            bindText(insert, 3, g.name);
            bindText(insert, 4, g.description);
            bindText(insert, 5, g.year);
            bindText(insert, 6, g.manufacturer);
            bindText(insert, 7, g.cloneOf);
            bindText(insert, 8, g.romOf);
            sqlite3_bind_int64(insert, 9, g.isBios ? 1 : 0);
            bindText(insert, 10, g.driverStatus);
            sqlite3_bind_int64(insert, 11, g.players);
            bindText(insert, 12, g.control);
            sqlite3_bind_int64(insert, 13, g.buttons);
            sqlite3_bind_int64(insert, 14, g.coins);
            bindText(insert, 15, g.screen);
            bindText(insert, 16, g.orientation);
            bindText(insert, 17, g.history);
            // A failure is remembered and the loop goes on; it is reported once, after the commit.
            failed |= sqlite3_step(insert) != SQLITE_DONE;
            // A statement that has been stepped must be reset before it takes new values, or the
            // next binds are refused.
            sqlite3_reset(insert);
            // Starts again at 0 for each game, which keeps the key of roms unique: the second file
            // of the third game is stored as (1, 2, 1).
            sqlite3_int64 rom = 0;
            for (const RomFile &r : g.roms) {
                sqlite3_bind_int64(roms, 1, 1);
                sqlite3_bind_int64(roms, 2, position);
                sqlite3_bind_int64(roms, 3, rom++);
                bindBytes(roms, 4, r.name);
                bindBytes(roms, 5, r.merge);
                sqlite3_bind_int64(roms, 6, r.size);
                sqlite3_bind_int64(roms, 7, r.crc);
                sqlite3_bind_int64(roms, 8, r.hasCrc ? 1 : 0);
                sqlite3_bind_int64(roms, 9, r.noDump ? 1 : 0);
                failed |= sqlite3_step(roms) != SQLITE_DONE;
                sqlite3_reset(roms);
            }
            ++position;
        }
        // Both statements must be finalized before the close, since sqlite3_close refuses a
        // connection that still has statements.
        sqlite3_finalize(insert);
        sqlite3_finalize(roms);
        // The commit belongs to the cost of storing, so it is inside the measured time.
        failed |= sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK;
        if (failed) {
            state.SkipWithError("the bare inserts failed");
            sqlite3_close(db);
            break;
        }
        state.PauseTiming();
        // Closing the last connection to a WAL database normally copies the log into the main
        // file, work that is kept out of the time here.
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Baseline_InsertRowsBare)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Each iteration opens a new CacheStore on a folder filled beforehand, so the time covers opening,
// loading, releasing and closing. The folder's name is fixed, so a repetition stores the listing
// under the same key in the same folder again.
void BM_LoadStoredListing(benchmark::State &state)
{
    if (skipWithoutListing(state))
        return;
    const QString folder = g_env->dir.filePath(u"dbload"_s);
    const EmulatorKey key{u"C:\\MAME\\MAME.EXE"_s, 1, 1};
    {
        // The inner block closes the store that fills the folder before the loop opens its own.
        CacheStore db(folder);
        db.open();
        db.storeInformation(key, readInfoFile(g_env->listing), QDateTime::currentDateTimeUtc());
    }
    for (auto _ : state) {
        CacheStore db(folder);
        db.open();
        const std::shared_ptr<const StoredInfo> info = db.loadInformation(key);
        if (!info || info->listing.games.size() != 39'446u)
            state.SkipWithError("the stored listing came back with another number of sets");
    }
}
BENCHMARK(BM_LoadStoredListing)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The baseline: every archive opened with libzip and its directory read.
void BM_Baseline_OpenArchivesReadDirectories(benchmark::State &state)
{
    for (auto _ : state) {
        zip_uint64_t files = 0;
        for (const QByteArray &path : g_env->archivePaths) {
            int error = 0;
            zip_t *archive = zip_open(path.constData(), ZIP_RDONLY, &error);
            if (!archive)
                continue;
            const zip_int64_t n = zip_get_num_entries(archive, 0);
            for (zip_int64_t i = 0; i < n; ++i) {
                zip_stat_t st;
                // Adding up on the CRC makes the loop use what the directory says of each entry;
                // the sum is then handed to DoNotOptimize.
                if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0)
                    files += st.crc != 0;
            }
            // Closes the archive without writing anything back.
            zip_discard(archive);
        }
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_Baseline_OpenArchivesReadDirectories)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Needs no listing, as the archives are always there once main gets this far. No earlier state is
// passed, so every iteration is a full check.
void BM_CheckArchives(benchmark::State &state)
{
    for (auto _ : state) {
        const CheckRun run = checkRoms(g_env->games, g_env->roms);
        if (run.state.results.size() != kArchives || run.state.results.value(u"set00000"_s).status != RomStatus::Good)
            state.SkipWithError("the check did not find every set Good");
    }
}
BENCHMARK(BM_CheckArchives)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The same 10,000 sets checked against two builds whose ROMS is the same folder, each with its own
// information (the later build wants another CRC for one file of every tenth set): each archive's
// directory is read once between the two checks.
void BM_CheckArchivesTwoBuilds(benchmark::State &state)
{
    // A copy, so the first build's information stays as it was. Flipping the lowest bit always
    // gives another CRC; a step of ten changes 1,000 sets, beginning with set00000, which is why
    // that set must be Good for the first build and Bad for the second.
    std::vector<GameInfo> later = g_env->games;
    for (std::size_t set = 0; set < later.size(); set += 10)
        later[set].roms.front().crc ^= 1;
    for (auto _ : state) {
        // New in each iteration, so the first check has to fill it and the second finds every
        // directory there. Kept across iterations, it would spare the first check its reading too.
        ArchiveDirectories shared;
        CheckControl control;
        control.shared = &shared;
        const CheckRun first = checkRoms(g_env->games, g_env->roms, {}, control);
        const CheckRun second = checkRoms(later, g_env->roms, {}, control);
        if (second.archivesRead != 0 || second.state.results.value(u"set00000"_s).status != RomStatus::Bad ||
            first.state.results.value(u"set00000"_s).status != RomStatus::Good)
            state.SkipWithError("the second build's check read archives again, or found otherwise");
    }
}
BENCHMARK(BM_CheckArchivesTwoBuilds)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What any check of changes costs at the least: ROMS listed and every archive's status read.
void BM_Baseline_ListAndStatArchives(benchmark::State &state)
{
    const std::filesystem::path roms(QFile::encodeName(g_env->roms).toStdString());
    // Opens no archive: the names and statuses alone show how little time a check of changes could
    // take.
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const auto &entry : std::filesystem::directory_iterator(roms)) {
            struct stat st;
            if (::stat(entry.path().c_str(), &st) == 0)
                bytes += st.st_size;
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Baseline_ListAndStatArchives)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Checked again after one archive changed (another one each time); the archive is written outside
// the measured time.
void BM_RecheckAfterOneArchiveChanged(benchmark::State &state)
{
    // A full check outside the loop gives the first round a state to compare with. The benchmark
    // leaves archives changed: round 0 writes set00000 with salt 1, so its files no longer match.
    // The benchmarks that want set00000 Good must therefore run earlier, as the order of
    // registration has it.
    CheckState previous = checkRoms(g_env->games, g_env->roms).state;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 97 shares no factor with 10,000, so the rounds visit every set before one comes again:
        // 0, 97, 194, up to 9991 in round 103, then 88.
        const int set = (round * 97) % kArchives;
        // round goes up here, after set was computed from its old value. The salt alternates:
        // round 0 writes salt 1 and round 1 writes salt 0. Set 97 thus gets the contents it had at
        // first, and the check is still expected to look at it, because its file was written anew.
        writeArchive(g_env->archivePaths[std::size_t(set)], set, ++round % 2);
        state.ResumeTiming();
        CheckRun run = checkRoms(g_env->games, g_env->roms, std::move(previous));
        if (run.setsChecked != 1)
            state.SkipWithError("the check looked at another number of sets than the one changed");
        // The state was moved into the check, so the new one must be put back; otherwise the next
        // round would start without a usable state and no longer measure a single change.
        previous = std::move(run.state);
    }
}
BENCHMARK(BM_RecheckAfterOneArchiveChanged)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The console output, then the ratios against their targets.
class SummaryReporter final : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal, plain columns when the output goes to a file or a pipe, which keeps
    // colour codes out of saved results.
    SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    // Prints the runs as usual and keeps one time for each benchmark function, for Finalize to
    // compare. Runs that failed or were skipped leave no entry, so their lines say "not measured"
    // or are left out.
    void ReportRuns(const std::vector<Run> &reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Of the aggregates the median alone is kept; the mean and the deviations would
            // otherwise overwrite it.
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // The bare function name, without suffixes such as the number of repetitions, so that
            // Finalize can look it up as it is written in the code.
            const std::string name = run.run_name.function_name;
            // A single repetition's time stands in until a median arrives and replaces it; after
            // that no single run may overwrite it.
            if (!median && medians.count(name))
                continue;
            if (median)
                medians.insert(name);
            // The accumulated time covers all iterations, so this gives seconds for one: 1.5 s
            // over 5 iterations is kept as 0.3. The same division holds for the median.
            seconds[name] = run.real_accumulated_time / double(run.iterations);
        }
    }
    // Runs after the last benchmark, when all times are in. Ratios go through ratio; the lines
    // with a limit in milliseconds compare the stored seconds, so 300 ms is 0.300.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nSummary (real time, median of the repetitions, same run):\n");
        ratio("read the 39k listing / read it and find its lines", "BM_ReadListing", "BM_Baseline_ScanLines", 3.0);
        for (const auto &[what, name] :
             {std::pair{"0.37b16 information read", "BM_DosListingRead"},
              std::pair{"0.37b16 information read + stored + checked", "BM_DosListingReadStoredChecked"}}) {
            if (const auto dos = seconds.find(name); dos != seconds.end()) {
                std::printf("  %-58s %6.2f ms  (target <= 300 ms)  %s\n", what, dos->second * 1e3,
                            dos->second <= 0.300 ? "met" : "MISSED");
            }
        }
        ratio("store it / bare prepared inserts of the same rows", "BM_StoreListing", "BM_Baseline_InsertRowsBare",
              2.0);
        ratio("read + store it / split it into tokens", "BM_ReadAndStoreListing", "BM_Baseline_SplitListingIntoTokens",
              0.0);
        ratio("check 10,000 archives / open them and read directories", "BM_CheckArchives",
              "BM_Baseline_OpenArchivesReadDirectories", 1.3);
        // Written out instead of using ratio because the line is left out, not marked as
        // unmeasured, when either time is missing.
        if (const auto two = seconds.find("BM_CheckArchivesTwoBuilds"), one = seconds.find("BM_CheckArchives");
            two != seconds.end() && one != seconds.end()) {
            const double r = two->second / one->second;
            std::printf("  %-58s %6.2f ms / %6.2f ms = %5.2fx  (target <= 1.3x)  %s\n",
                        "check 10,000 sets against two builds / against one", two->second * 1e3, one->second * 1e3, r,
                        r <= 1.3 ? "met" : "MISSED");
        }
        const auto again = seconds.find("BM_RecheckAfterOneArchiveChanged");
        if (again != seconds.end()) {
            std::printf("  %-58s %6.2f ms  (target <= 50 ms)  %s\n", "check again after one archive changed",
                        again->second * 1e3, again->second <= 0.050 ? "met" : "MISSED");
        }
        ratio("check again / list ROMS and read each archive's status", "BM_RecheckAfterOneArchiveChanged",
              "BM_Baseline_ListAndStatArchives", 0.0);
    }

private:
    // Divides two stored times and compares the result with the target: 0.30 s against 0.12 s is
    // 2.50x, which meets a target of 3.0. A target of 0 prints the ratio without a verdict. A
    // benchmark that was skipped or filtered out on the command line gives "not measured".
    void ratio(const char *what, const char *subject, const char *baseline, double target)
    {
        const auto s = seconds.find(subject);
        const auto b = seconds.find(baseline);
        if (s == seconds.end() || b == seconds.end()) {
            std::printf("  %-58s not measured\n", what);
            return;
        }
        const double r = s->second / b->second;
        if (target <= 0) { // a ratio for the record, without a target
            std::printf("  %-58s %6.2f ms / %6.2f ms = %5.2fx\n", what, s->second * 1e3, b->second * 1e3, r);
            return;
        }
        std::printf("  %-58s %6.2f ms / %6.2f ms = %5.2fx  (target <= %.1fx)  %s\n", what, s->second * 1e3,
                    b->second * 1e3, r, target, r <= target ? "met" : "MISSED");
    }
    // Seconds for one iteration, by function name.
    std::map<std::string, double> seconds;
    // The functions whose entry in seconds is already a median.
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own options out of argc and argv, so what is left over can be reported
    // as unknown before the costly setup begins.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::unique_ptr<Env> env = makeEnv();
    g_env = env.get();
    // The archive benchmarks use g_env without a check, so the program must not go on without it.
    if (!g_env) {
        std::printf("The benchmark's archives could not be made: nothing is measured.\n");
        return 1;
    }
    if (g_env->listing.isEmpty())
        std::printf("The information listing %s was not found or not unpacked: its benchmarks are skipped.\n",
                    kFixture);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Cleared first, so that it never points at a destroyed Env. The reset then removes the
    // temporary folder with the archives and databases.
    g_env = nullptr;
    env.reset();
    return 0;
}
