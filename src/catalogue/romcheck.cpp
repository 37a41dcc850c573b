#include "catalogue/romcheck.h"

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    const auto upper = std::find_if(set.cbegin(), set.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    if (upper == set.cend())
        return set; // shared, not copied: set names are mostly in small letters already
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
    std::string fileName; // the host's bytes of its name
    QString hostName;
};

// ROMS read once: its archives ("<set>.zip") and its folders, each by its set name in small
// letters, the host name in small letters first, then in name order.
class RomsFolder {
public:
    explicit RomsFolder(const QString &hostFolder)
    {
        const QByteArray folder = QFile::encodeName(hostFolder);
        m_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(folder.toStdString()), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            const bool isFile = it->is_regular_file(typeError);
            const bool isDir = !isFile && it->is_directory(typeError);
            if (!isFile && !isDir)
                continue;
            DirEntry e;
            e.fileName = it->path().filename().native();
            const QString name = QFile::decodeName(e.fileName.c_str());
            QString key = foldedSet(name);
            if (isFile) {
                if (!key.endsWith(u".zip"_s))
                    continue;
                key.chop(4);
            }
            e.path = it->path();
            e.hostName = name;
            (isFile ? m_zips : m_dirs)[key].push_back(std::move(e));
        }
        for (auto *index : {&m_zips, &m_dirs}) {
            for (auto &list : *index) {
                std::sort(list.begin(), list.end(), [](const DirEntry &a, const DirEntry &b) {
                    const bool aFolded = a.hostName == foldedSet(a.hostName);
                    const bool bFolded = b.hostName == foldedSet(b.hostName);
                    return aFolded != bFolded ? aFolded : a.hostName < b.hostName;
                });
            }
        }
    }
    ~RomsFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RomsFolder(const RomsFolder &) = delete;
    RomsFolder &operator=(const RomsFolder &) = delete;

    // The archive or folder of a set (its name in small letters), or nullptr.
    const DirEntry *archive(const QString &set) const { return first(m_zips, set); }
    const DirEntry *folder(const QString &set) const { return first(m_dirs, set); }

    // The status of an entry, read relative to the folder (no walk along the whole path).
    bool status(const DirEntry &e, struct stat &st) const
    {
        return m_fd >= 0 ? ::fstatat(m_fd, e.fileName.c_str(), &st, 0) == 0 : ::stat(e.path.c_str(), &st) == 0;
    }

private:
    using Index = QHash<QString, std::vector<DirEntry>>;
    static const DirEntry *first(const Index &index, const QString &set)
    {
        const auto found = index.constFind(set);
        return found == index.constEnd() ? nullptr : &found->front();
    }
    Index m_zips;
    Index m_dirs;
    int m_fd = -1;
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
        m_changed.reserve(games.size());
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

    // Whether the set's archive or folder differs from its stamp in `stamps`; a changed stamp is
    // put in its place there (the first time, so that every set depending on it sees the change).
    bool changed(const QString &set, QHash<QString, Stamp> &stamps)
    {
        const auto known = m_changed.find(set);
        if (known != m_changed.end())
            return known->second;
        const Stamp now = stamp(set);
        auto stored = stamps.find(set);
        const bool differs = stored == stamps.end() || *stored != now;
        if (stored == stamps.end())
            stamps.insert(set, now);
        else if (differs)
            *stored = now;
        m_changed.emplace(set, differs);
        return differs;
    }

    // Whether the set's archive or folder was found changed in this check (false when not looked at).
    bool foundChanged(const QString &set) const
    {
        const auto known = m_changed.find(set);
        return known != m_changed.end() && known->second;
    }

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
    Stamp stamp(const QString &set) const
    {
        Stamp s;
        std::error_code ec;
        if (const DirEntry *zip = m_roms.archive(set)) {
            // One status read for both, the cost of a later check of an unchanged folder.
            struct stat st;
            if (m_roms.status(*zip, st)) {
                s.zipSize = qint64(st.st_size);
                s.zipTime = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
            }
        }
        if (const DirEntry *dir = m_roms.folder(set)) {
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
        return s;
    }

    Container &container(const QString &set)
    {
        auto found = m_containers.find(set);
        if (found != m_containers.end())
            return found->second;
        Container &c = m_containers[set];
        if (const DirEntry *dir = m_roms.folder(set))
            readFolder(c, *dir);
        if (const DirEntry *zip = m_roms.archive(set))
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
    std::unordered_map<QString, bool> m_changed;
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

CheckRun checkRoms(const std::vector<GameInfo> &games, const QString &romsHostFolder, CheckState previous,
                   const CheckControl &control)
{
    CheckRun run;
    run.state = std::move(previous);
    QHash<QString, SetCheck> &results = run.state.results;
    Checker checker(games, romsHostFolder);
    const qsizetype total = std::ssize(games);
    results.reserve(total);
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
        bool changed = false;
        for (const QString &s : sets)
            changed = checker.changed(s, run.state.stamps) || changed;
        auto known = results.find(game.name);
        if (known == results.end())
            results.insert(game.name, checker.check(game, sets));
        else if (changed)
            *known = checker.check(game, sets);
        else
            continue;
        ++run.setsChecked;
    }
    if (run.cancelled) {
        // A set not reached keeps its result only while nothing it depends on was found changed
        // (a place not looked at keeps its old stamp, so the next check finds its change).
        for (qsizetype i = done; i < total; ++i) {
            const GameInfo &game = games[std::size_t(i)];
            const std::vector<QString> sets = checker.chain(game);
            if (std::any_of(sets.begin(), sets.end(), [&](const QString &s) { return checker.foundChanged(s); }))
                results.remove(game.name);
        }
    }
    // Sets no longer in the information go.
    if (!run.cancelled && results.size() > total) {
        QSet<QString> names;
        for (const GameInfo &g : games)
            names.insert(g.name);
        results.removeIf([&](const auto &it) { return !names.contains(it.key()); });
    }
    if (control.progress)
        control.progress(done, total);
    run.archivesRead = checker.archivesRead;
    return run;
}

} // namespace kivrel
