#include "catalogue/romcheck.h"

#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace fs = std::filesystem;

namespace {

// At most this many files in one archive or set folder; more is a damaged archive.
constexpr qint64 kMaxEntries = 65'535;
// A file larger than this in an archive is an absurd size.
constexpr qint64 kMaxEntrySize = qint64(1) << 32;
// At most this many links along romOf (a set, its parent, the parent's BIOS, …).
constexpr qsizetype kMaxChain = 8;

void foldAscii(QByteArray &bytes)
{
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
}

QByteArray foldedBaseName(QByteArrayView path)
{
    const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    QByteArray name = path.sliced(slash + 1).toByteArray();
    foldAscii(name);
    return name;
}

QString foldedSet(const QString &set)
{
    QString folded = set;
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return folded;
}

qint64 timeOf(const fs::file_time_type &t)
{
    return qint64(t.time_since_epoch().count());
}

// One file of an archive or set folder.
struct Entry {
    QByteArray folded; // its base name in small letters
    qint64 size = 0;
    quint32 crc = 0;
    bool crcKnown = false;
    fs::path hostPath; // a folder's file, whose CRC is read when first needed
};

// What an archive and a folder of one set hold, or why they cannot be read.
struct Container {
    bool present = false;
    std::vector<Entry> entries; // sorted by folded name
    QStringList damaged;
};

struct DirEntry {
    fs::path path;
    QString hostName;
    bool isFile = false;
    bool isDir = false;
};

// ROMS read once: its entries by case-folded name, the exact host name first.
class RomsFolder {
public:
    explicit RomsFolder(const QString &hostFolder)
    {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(QFile::encodeName(hostFolder).toStdString()), ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            DirEntry e;
            e.path = it->path();
            e.hostName = QFile::decodeName(e.path.filename().native().c_str());
            e.isFile = it->is_regular_file(typeError);
            e.isDir = !e.isFile && it->is_directory(typeError);
            m_byFolded[foldedSet(e.hostName)].push_back(std::move(e));
        }
        for (auto &list : m_byFolded) {
            std::sort(list.begin(), list.end(),
                      [](const DirEntry &a, const DirEntry &b) { return a.hostName < b.hostName; });
        }
    }

    const DirEntry *find(const QString &name, bool wantDir) const
    {
        const auto found = m_byFolded.constFind(foldedSet(name));
        if (found == m_byFolded.constEnd())
            return nullptr;
        const DirEntry *first = nullptr;
        for (const DirEntry &e : *found) {
            if (wantDir ? !e.isDir : !e.isFile)
                continue;
            if (e.hostName == name)
                return &e;
            if (!first)
                first = &e;
        }
        return first;
    }

private:
    QHash<QString, std::vector<DirEntry>> m_byFolded;
};

std::optional<quint32> crcOfFile(const fs::path &path)
{
    QFile file(QFile::decodeName(path.native().c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(n));
    }
    return quint32(crc);
}

class Checker {
public:
    Checker(const std::vector<GameInfo> &games, const QString &romsHostFolder) : m_roms(romsHostFolder)
    {
        m_bySet.reserve(qsizetype(games.size()));
        for (const GameInfo &g : games)
            m_bySet.insert(foldedSet(g.name), &g);
    }

    qsizetype archivesRead = 0;

    // The sets whose places the emulator looks in for a set's files, the set first.
    std::vector<QString> chain(const GameInfo &game) const
    {
        std::vector<QString> sets{foldedSet(game.name)};
        const GameInfo *g = &game;
        while (!g->romOf.isEmpty() && std::ssize(sets) < kMaxChain) {
            const QString next = foldedSet(g->romOf);
            if (std::find(sets.begin(), sets.end(), next) != sets.end())
                break; // a loop
            sets.push_back(next);
            g = m_bySet.value(next);
            if (!g)
                break; // a set the information does not have: its places are still looked in
        }
        return sets;
    }

    const Stamp &stamp(const QString &set)
    {
        auto found = m_stamps.find(set);
        if (found != m_stamps.end())
            return found->second;
        Stamp s;
        std::error_code ec;
        if (const DirEntry *zip = m_roms.find(set + u".zip"_s, false)) {
            const auto size = fs::file_size(zip->path, ec);
            if (!ec) {
                s.zipSize = qint64(size);
                const auto time = fs::last_write_time(zip->path, ec);
                s.zipTime = ec ? 0 : timeOf(time);
            }
        }
        if (const DirEntry *dir = m_roms.find(set, true)) {
            s.folderSize = s.folderFiles = s.folderTime = 0;
            for (fs::directory_iterator it(dir->path, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code fileError;
                if (!it->is_regular_file(fileError))
                    continue;
                ++s.folderFiles;
                s.folderSize += qint64(it->file_size(fileError));
                s.folderTime = std::max(s.folderTime, timeOf(it->last_write_time(fileError)));
            }
        }
        return m_stamps.emplace(set, s).first->second;
    }

    const std::unordered_map<QString, Stamp> &stamps() const { return m_stamps; }

    SetCheck check(const GameInfo &game, const std::vector<QString> &sets)
    {
        std::vector<Container *> places;
        places.reserve(sets.size());
        for (const QString &s : sets)
            places.push_back(&container(s));

        SetCheck result;
        qsizetype needed = 0;
        qsizetype found = 0;
        qsizetype ownNeeded = 0;
        qsizetype ownFound = 0;
        for (const RomFile &rom : game.roms) {
            if (rom.noDump)
                continue;
            ++needed;
            const bool own = rom.merge.isEmpty();
            ownNeeded += own;
            QByteArray name = foldedBaseName(rom.name);
            bool present = false;
            // By name, in the first place that has it.
            for (std::size_t i = 0; i < places.size() && !present; ++i) {
                Entry *e = lookUp(*places[i], name);
                if (!e)
                    continue;
                present = true;
                if (rom.size >= 0 && e->size != rom.size) {
                    result.problems.push_back({RomProblem::WrongSize, rom.name, rom.crc, 0, rom.size, e->size});
                } else if (rom.hasCrc) {
                    const std::optional<quint32> crc = crcOf(*e);
                    if (!crc)
                        result.damaged << u"%1: cannot be read"_s.arg(QString::fromLatin1(rom.name));
                    else if (*crc != rom.crc)
                        result.problems.push_back({RomProblem::WrongCrc, rom.name, rom.crc, *crc, rom.size, e->size});
                }
            }
            // Else by CRC (and size), anywhere along the chain.
            if (!present && rom.hasCrc) {
                for (std::size_t i = 0; i < places.size() && !present; ++i) {
                    for (Entry &e : places[i]->entries) {
                        if ((rom.size < 0 || e.size == rom.size) && crcOf(e) == rom.crc) {
                            present = true;
                            break;
                        }
                    }
                }
            }
            if (present) {
                ++found;
                ownFound += own;
            } else {
                result.problems.push_back({RomProblem::NotFound, rom.name, rom.crc, 0, rom.size, -1});
            }
        }
        // An archive that cannot be read makes every set that looks in it Bad.
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!places[i]->damaged.isEmpty())
                result.damaged << places[i]->damaged;
        }
        if (!result.damaged.isEmpty() || (!result.problems.empty() && found > 0 && !(ownNeeded > 0 && ownFound == 0)))
            result.status = RomStatus::Bad;
        else if (!result.problems.empty() && needed > 0)
            result.status = RomStatus::Missing;
        else
            result.status = RomStatus::Good;
        if (result.status == RomStatus::Missing)
            result.problems.clear();
        return result;
    }

private:
    Container &container(const QString &set)
    {
        auto found = m_containers.find(set);
        if (found != m_containers.end())
            return found->second;
        Container &c = m_containers[set];
        if (const DirEntry *dir = m_roms.find(set, true))
            readFolder(c, *dir);
        if (const DirEntry *zip = m_roms.find(set + u".zip"_s, false))
            readZip(c, *zip);
        std::stable_sort(c.entries.begin(), c.entries.end(),
                         [](const Entry &a, const Entry &b) { return a.folded < b.folded; });
        return c;
    }

    void readFolder(Container &c, const DirEntry &dir)
    {
        ++archivesRead;
        c.present = true;
        std::error_code ec;
        for (fs::directory_iterator it(dir.path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileError;
            if (!it->is_regular_file(fileError))
                continue;
            if (std::ssize(c.entries) >= kMaxEntries) {
                c.damaged << u"%1\\: too many files"_s.arg(dir.hostName);
                return;
            }
            Entry e;
            e.hostPath = it->path();
            e.folded = QFile::encodeName(QFile::decodeName(e.hostPath.filename().native().c_str()));
            foldAscii(e.folded);
            e.size = qint64(it->file_size(fileError));
            c.entries.push_back(std::move(e));
        }
    }

    void readZip(Container &c, const DirEntry &file)
    {
        ++archivesRead;
        c.present = true;
        int error = 0;
        const QByteArray path = QFile::encodeName(QFile::decodeName(file.path.native().c_str()));
        zip_t *archive = zip_open(path.constData(), ZIP_RDONLY, &error);
        if (!archive) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            c.damaged << u"%1: the archive cannot be read (%2)"_s.arg(file.hostName,
                                                                      QString::fromLocal8Bit(zip_error_strerror(&e)));
            zip_error_fini(&e);
            return;
        }
        std::error_code ec;
        const qint64 archiveSize = qint64(fs::file_size(file.path, ec));
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        QString damage;
        if (count < 0 || count > kMaxEntries)
            damage = u"too many files"_s;
        const std::size_t before = c.entries.size();
        for (zip_int64_t i = 0; damage.isEmpty() && i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0) {
                damage = QString::fromLocal8Bit(zip_strerror(archive));
                break;
            }
            const zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            if ((st.valid & wanted) != wanted) {
                damage = u"a file without its size or CRC"_s;
                break;
            }
            const QByteArrayView name(st.name);
            if (name.endsWith('/'))
                continue; // a folder inside the archive
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
                damage = u"encrypted"_s;
                break;
            }
            if (st.size > zip_uint64_t(kMaxEntrySize) || (!ec && st.comp_size > zip_uint64_t(archiveSize))) {
                damage = u"a file's size does not fit the archive"_s;
                break;
            }
            Entry e;
            e.folded = foldedBaseName(name);
            e.size = qint64(st.size);
            e.crc = st.crc;
            e.crcKnown = true;
            c.entries.push_back(std::move(e));
        }
        zip_discard(archive);
        if (!damage.isEmpty()) {
            c.entries.resize(before);
            c.damaged << u"%1: the archive cannot be read (%2)"_s.arg(file.hostName, damage);
        }
    }

    static Entry *lookUp(Container &c, const QByteArray &folded)
    {
        auto it = std::lower_bound(c.entries.begin(), c.entries.end(), folded,
                                   [](const Entry &e, const QByteArray &key) { return e.folded < key; });
        return it != c.entries.end() && it->folded == folded ? &*it : nullptr;
    }

    static std::optional<quint32> crcOf(Entry &e)
    {
        if (!e.crcKnown) {
            const std::optional<quint32> crc = crcOfFile(e.hostPath);
            if (!crc)
                return std::nullopt;
            e.crc = *crc;
            e.crcKnown = true;
        }
        return e.crc;
    }

    RomsFolder m_roms;
    QHash<QString, const GameInfo *> m_bySet;
    std::unordered_map<QString, Stamp> m_stamps;
    std::unordered_map<QString, Container> m_containers;
};

} // namespace

QString statusWord(RomStatus status)
{
    switch (status) {
    case RomStatus::Good: return u"Good"_s;
    case RomStatus::Bad: return u"Bad"_s;
    case RomStatus::Missing: return u"Missing"_s;
    }
    return QString();
}

QStringList problemLines(const SetCheck &check)
{
    QStringList lines;
    for (const RomProblem &p : check.problems) {
        const QString file = QString::fromLatin1(p.file);
        switch (p.kind) {
        case RomProblem::NotFound: lines << u"%1: not found"_s.arg(file); break;
        case RomProblem::WrongCrc:
            lines << u"%1: wrong CRC (expected: %2 found: %3)"_s.arg(file)
                         .arg(p.expectedCrc, 8, 16, QChar(u'0'))
                         .arg(p.foundCrc, 8, 16, QChar(u'0'));
            break;
        case RomProblem::WrongSize:
            lines << u"%1: wrong size (expected: %2 found: %3)"_s.arg(file).arg(p.expectedSize).arg(p.foundSize);
            break;
        }
    }
    lines << check.damaged;
    return lines;
}

CheckRun checkRoms(const std::vector<GameInfo> &games, const QString &romsHostFolder, const CheckState &previous,
                   const CheckControl &control)
{
    CheckRun run;
    Checker checker(games, romsHostFolder);
    const qsizetype total = std::ssize(games);
    run.state.results.reserve(total);
    qsizetype done = 0;
    for (; done < total; ++done) {
        if (control.progress && done % 64 == 0)
            control.progress(done, total);
        if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
            run.cancelled = true;
            break;
        }
        const GameInfo &game = games[std::size_t(done)];
        const std::vector<QString> sets = checker.chain(game);
        bool unchanged = previous.results.contains(game.name);
        for (const QString &s : sets) {
            const Stamp &now = checker.stamp(s);
            const auto known = previous.stamps.constFind(s);
            if (known == previous.stamps.constEnd() || *known != now)
                unchanged = false;
        }
        if (unchanged) {
            run.state.results.insert(game.name, previous.results.value(game.name));
            continue;
        }
        run.state.results.insert(game.name, checker.check(game, sets));
        ++run.setsChecked;
    }
    for (const auto &[set, stamp] : checker.stamps())
        run.state.stamps.insert(set, stamp);
    if (run.cancelled) {
        // The places not looked at keep their old stamps, and a set not reached keeps its old
        // result only while every place it depends on is as that result saw it.
        for (auto it = previous.stamps.constBegin(); it != previous.stamps.constEnd(); ++it) {
            if (!run.state.stamps.contains(it.key()))
                run.state.stamps.insert(it.key(), it.value());
        }
        for (qsizetype i = done; i < total; ++i) {
            const GameInfo &game = games[std::size_t(i)];
            const auto old = previous.results.constFind(game.name);
            if (old == previous.results.constEnd())
                continue;
            bool unchanged = true;
            for (const QString &s : checker.chain(game))
                unchanged = unchanged && previous.stamps.value(s) == run.state.stamps.value(s);
            if (unchanged)
                run.state.results.insert(game.name, *old);
        }
    }
    if (control.progress)
        control.progress(done, total);
    run.archivesRead = checker.archivesRead;
    return run;
}

} // namespace kivrel
