#include "catalogue/romcheck.h"

#include "platform/fileslot.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace fs = std::filesystem;

namespace {

// At most this many files in one archive or set folder; more is a damaged archive.
constexpr qint64 kMaxEntries = 65'535;
// A file larger than this in an archive is an absurd size.
constexpr qint64 kMaxEntrySize = qint64(1) << 32;
// A stamp's number of files for a set folder that is there but could not be read.
constexpr qint64 kUnreadableFolder = -2;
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

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
}

bool hasCapital(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A host name as the rest of the program sees it: bytes that are no UTF-8 become U+FFFD, as
// QFile::decodeName makes them, then in small letters, in UTF-8. A folded set name in UTF-8
// equals it exactly when the set is the name's.
std::string foldedHostName(std::string_view bytes)
{
    std::string folded;
    if (isAscii(bytes)) {
        folded.assign(bytes);
    } else {
        const QByteArray normal =
            QFile::encodeName(QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size()))));
        folded.assign(normal.constData(), std::size_t(normal.size()));
    }
    for (char &c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return folded;
}

// A set name in small letters and in UTF-8 into `key`, in one pass over plain names; whether the
// name has capitals (and so differs from its folded form).
bool foldedKey(const QString &set, std::string &key)
{
    key.clear();
    bool capitals = false;
    for (const QChar c : set) {
        char16_t u = c.unicode();
        if (u >= 0x80) {
            key = foldedSet(set).toStdString();
            return foldedSet(set) != set;
        }
        if (u >= u'A' && u <= u'Z') {
            capitals = true;
            u += 32;
        }
        key.push_back(char(u));
    }
    return capitals;
}

// Folded set names in UTF-8 and their places, numbered as they come.
class NameIndex {
public:
    explicit NameIndex(std::size_t most) { m_places.reserve(qsizetype(most)); }

    qsizetype size() const { return m_places.size(); }

    // The place of `key`, or -1.
    qsizetype find(std::string_view key) const
    {
        return m_places.value(QByteArray::fromRawData(key.data(), qsizetype(key.size())), -1);
    }

    // The place of `key`, a new one (the next number) when it has none; whether it is new.
    std::pair<qsizetype, bool> insert(std::string_view key)
    {
        const QByteArray name(key.data(), qsizetype(key.size()));
        const auto found = m_places.constFind(name);
        if (found != m_places.cend())
            return {*found, false};
        const qsizetype place = size();
        m_places.insert(name, place);
        return {place, true};
    }

private:
    QHash<QByteArray, qsizetype> m_places;
};

// A file's modification time in nanoseconds since 1970.
qint64 fileTime(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// One file of an archive or set folder.
struct Entry {
    QByteArray folded; // its base name in small letters
    qint64 size = 0;
    quint32 crc = 0;
    bool crcKnown = false;
    fs::path hostPath; // a folder's file, whose CRC is read when first needed
};

} // namespace

// An archive's directory as read, by its path (the folder's real path), size and time.
struct ArchiveDirectories::Kept {
    struct Read {
        qint64 size = -1;
        qint64 time = -1;
        std::vector<Entry> entries;
        QStringList damaged;
    };
    std::unordered_map<std::string, Read> archives;
};

ArchiveDirectories::ArchiveDirectories() : m_kept(std::make_unique<Kept>()) {}
ArchiveDirectories::~ArchiveDirectories() = default;

namespace {

// What an archive and a folder of one set hold, or why they cannot be read.
struct Container {
    bool present = false;
    std::vector<Entry> entries; // sorted by folded name
    QStringList damaged;
};

// A regular file of a set folder, as its stamp saw it.
struct FolderFile {
    std::string name; // the host's bytes
    qint64 size = 0;
};

// An archive or folder in ROMS that a set's name leads to.
struct HostEntry {
    std::size_t name = 0; // where its name (the host's bytes) begins in the checker's names
    qint64 size = -1;     // an archive's size and time once read, -1 where they cannot be
    qint64 time = -1;
    bool statted = false;
};

// What is read from a set's places when its files are looked for, kept apart from the places:
// a later check reads it for few sets.
struct PlaceContents {
    std::vector<FolderFile> folderFiles; // as the folder's stamp listed them
    QString folderFailure;               // why the folder could not be listed; null when it was
    std::unique_ptr<Container> container;
};

// The places the emulator looks in for one set's files: its archive and its folder in ROMS.
struct Place {
    const QString *name = nullptr; // the set as the information spells it
    bool capitals = false;         // and whether that differs from the folded name
    signed char changed = -1;      // -1 while not looked at in this check
    qint32 game = -1;              // the last set of this name in the information, whose romOf leads on
    qint32 next = -1;              // the place along that set's romOf, -1 at the chain's end
    qint32 zip = -1;               // "<set>.zip" among the checker's archives, -1 when there is none
    qint32 folder = -1;            // "<set>\" among the checker's folders
    Stamp now;
    Stamp *stored = nullptr; // its stamp from the previous check
    std::unique_ptr<PlaceContents> contents;

    // The key of its stamp.
    QString set() const { return capitals ? foldedSet(*name) : *name; }
};

// The places along romOf for one set, its own first.
struct Chain {
    std::array<qsizetype, kMaxChain> places{};
    qsizetype size = 0;
    const qsizetype *begin() const { return places.data(); }
    const qsizetype *end() const { return places.data() + size; }
};

// The CRC of a set folder's file. The file may have been replaced since the folder was listed: only
// an ordinary file is read, opened without waiting (a pipe in its place would wait for ever). A
// large file is read a MiB at a time between two questions to `stopped`: a check asked to stop
// does not go on reading it to its end (nullopt then, and `wasStopped` is set).
std::optional<quint32> crcOfFile(const fs::path &path, const std::function<bool()> &stopped, bool &wasStopped)
{
    const OrdinaryFile file(QFile::decodeName(path.native().c_str()));
    if (!file.isOpen())
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[64 * 1024];
    for (int reads = 1;; ++reads) {
        if (reads % 16 == 0 && stopped && stopped()) {
            wasStopped = true;
            return std::nullopt;
        }
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(n));
    }
    return quint32(crc);
}

// An open directory read entry by entry; closes itself.
class DirReader {
public:
    // `fd` is taken over.
    explicit DirReader(int fd) : m_dir(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (fd >= 0 && !m_dir)
            ::close(fd);
    }
    ~DirReader()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirReader(const DirReader &) = delete;
    DirReader &operator=(const DirReader &) = delete;

    int fd() const { return m_dir ? ::dirfd(m_dir) : -1; }
    // The next entry but "." and "..", or nullptr at the end.
    const struct dirent *next()
    {
        while (m_dir) {
            const struct dirent *e = ::readdir(m_dir);
            if (!e)
                return nullptr;
            if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
                continue;
            return e;
        }
        return nullptr;
    }

private:
    DIR *m_dir;
};

// Whether an entry is a regular file or a folder, following links as the emulator's file system
// would; `st` holds its status when one had to be read for that.
enum class Kind { Other, File, Folder };
Kind kindOf(int dirFd, const struct dirent &e, struct stat &st, bool &statted)
{
    statted = false;
    if (e.d_type == DT_REG)
        return Kind::File;
    if (e.d_type == DT_DIR)
        return Kind::Folder;
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN)
        return Kind::Other;
    if (::fstatat(dirFd, e.d_name, &st, 0) != 0)
        return Kind::Other;
    statted = true;
    return S_ISREG(st.st_mode) ? Kind::File : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

class Checker {
public:
    // `stamps` are those of the previous check; the checker keeps them up to date.
    // `stopped` is asked while a large file is read.
    Checker(const std::vector<GameInfo> &games, const QString &romsHostFolder, QHash<QString, Stamp> &stamps,
            ArchiveDirectories *shared = nullptr, std::function<bool()> stopped = {})
        : m_folderPath(QFile::encodeName(romsHostFolder).toStdString()), m_byName(placesAtMost(games)),
          m_stamps(stamps), m_shared(shared ? &shared->kept() : nullptr), m_stopped(std::move(stopped))
    {
        if (m_shared) {
            // The same folder reached by another path is the same folder.
            std::error_code error;
            const fs::path real = fs::canonical(m_folderPath, error);
            m_sharedPrefix = (error ? m_folderPath : real.string()) + '/';
        }
        m_placeOfGame.reserve(games.size());
        m_places.reserve(games.size());
        std::string key;
        for (std::size_t i = 0; i < games.size(); ++i) {
            const qint32 p = placeOf(games[i].name, key);
            m_places[std::size_t(p)].game = qint32(i);
            m_placeOfGame.push_back(p);
        }
        m_romOfPlace.reserve(games.size());
        for (const GameInfo &g : games)
            m_romOfPlace.push_back(g.romOf.isEmpty() ? -1 : placeOf(g.romOf, key));
        for (Place &place : m_places)
            place.next = place.game < 0 ? -1 : m_romOfPlace[std::size_t(place.game)];
        readRoms();
    }
    ~Checker()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    qsizetype archivesRead = 0;
    // A file's reading was cut short because the check was asked to stop: the set at hand has no
    // result.
    bool stopped = false;

    // The places the emulator looks in for a set's files, the set's own first.
    Chain chain(std::size_t game) const
    {
        Chain c;
        c.places[0] = m_placeOfGame[game];
        c.size = 1;
        qsizetype next = m_romOfPlace[game];
        while (next >= 0 && c.size < kMaxChain) {
            if (std::find(c.begin(), c.end(), next) != c.end())
                break; // a loop
            c.places[std::size_t(c.size++)] = next;
            // Past a set the information does not have, its places are still looked in.
            next = m_places[std::size_t(next)].next;
        }
        return c;
    }

    // Whether the place's archive or folder differs from its stamp of the previous check; a changed
    // stamp is put in its place (the first time, so that every set depending on it sees the change).
    bool changed(qsizetype index)
    {
        Place &place = m_places[std::size_t(index)];
        if (place.changed >= 0)
            return place.changed;
        stamp(place);
        const bool differs = !place.stored || *place.stored != place.now;
        if (place.stored && differs)
            *place.stored = place.now;
        place.changed = differs;
        return differs;
    }

    // The stamps of the places that had none go with the others (only at the end: an insertion
    // may move the stamps found before).
    void addNewStamps()
    {
        for (const Place &place : m_places) {
            if (place.changed >= 0 && !place.stored)
                m_stamps.insert(place.set(), place.now);
        }
    }

    // Whether the place was found changed in this check (false when not looked at).
    bool foundChanged(qsizetype index) const { return m_places[std::size_t(index)].changed == 1; }

    SetCheck check(const GameInfo &game, const Chain &chain)
    {
        std::array<Container *, kMaxChain> placesArray{};
        const std::size_t count = std::size_t(chain.size);
        for (std::size_t i = 0; i < count; ++i)
            placesArray[i] = &container(chain.places[i]);
        const auto places = std::span(placesArray.data(), count);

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
                const bool wrongSize = rom.size >= 0 && e->size != rom.size;
                if (wrongSize)
                    result.problems.push_back({RomProblem::WrongSize, rom.name, rom.crc, 0, rom.size, e->size});
                // Beside a wrong size, a wrong CRC the archive's directory gives is named too, as the
                // emulator names both; a folder's file of the wrong size is not read for it.
                if (wrongSize && rom.hasCrc && e->crcKnown && e->crc != rom.crc) {
                    result.problems.push_back({RomProblem::WrongCrc, rom.name, rom.crc, e->crc, rom.size, e->size});
                } else if (!wrongSize && rom.hasCrc) {
                    const std::optional<quint32> crc = crcOf(*e);
                    if (!crc)
                        result.damaged << QCoreApplication::translate("RomCheck", "%1: cannot be read")
                                              .arg(QString::fromLatin1(rom.name));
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
        for (const Container *place : places) {
            if (!place->damaged.isEmpty())
                result.damaged << place->damaged;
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
    static std::size_t placesAtMost(const std::vector<GameInfo> &games)
    {
        return games.size() + std::size_t(std::count_if(games.begin(), games.end(),
                                                        [](const GameInfo &g) { return !g.romOf.isEmpty(); }));
    }

    // The place of a set, `key` lent for its folded name.
    qint32 placeOf(const QString &set, std::string &key)
    {
        const bool capitals = foldedKey(set, key);
        const auto [place, added] = m_byName.insert(key);
        if (added) {
            m_places.emplace_back();
            m_places.back().name = &set;
            m_places.back().capitals = capitals;
        }
        return qint32(place);
    }

    const char *hostName(const HostEntry &e) const { return m_hostNames.data() + e.name; }
    const char *zipName(const Place &place) const { return hostName(m_zips[std::size_t(place.zip)]); }
    const char *folderName(const Place &place) const { return hostName(m_folders[std::size_t(place.folder)]); }

    // The archive or folder of a place, a name in ROMS now given to it: where several host names
    // fold to the same set, the one in small letters wins, then the first in name order.
    void give(qint32 &slot, std::vector<HostEntry> &entries, std::string_view name, const struct stat *st)
    {
        if (slot >= 0) {
            const std::string_view mine = hostName(entries[std::size_t(slot)]);
            const bool mineFolded = !hasCapital(mine);
            const bool otherFolded = !hasCapital(name);
            if (mineFolded != otherFolded ? mineFolded
                                          : !(QFile::decodeName(QByteArray(name.data(), qsizetype(name.size()))) <
                                              QFile::decodeName(QByteArray(mine.data(), qsizetype(mine.size())))))
                return;
        } else {
            slot = qint32(entries.size());
            entries.emplace_back();
        }
        HostEntry &e = entries[std::size_t(slot)];
        e = HostEntry();
        e.name = m_hostNames.size();
        m_hostNames.append(name);
        m_hostNames.push_back('\0');
        if (st) {
            e.size = qint64(st->st_size);
            e.time = fileTime(*st);
            e.statted = true;
        }
    }

    // ROMS listed once: each archive ("<set>.zip", a file) and each folder is given to the place
    // of its set, when some set looks there.
    void readRoms()
    {
        m_fd = ::open(m_folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DirReader dir(m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0)); // nothing to read without ROMS
        std::string key;
        while (const struct dirent *e = dir.next()) {
            struct stat st;
            bool statted = false;
            const Kind kind = kindOf(m_fd, *e, st, statted);
            if (kind == Kind::Other)
                continue;
            const std::string_view name(e->d_name);
            key = foldedHostName(name);
            if (kind == Kind::File) {
                if (!key.ends_with(".zip"))
                    continue;
                key.resize(key.size() - 4);
            }
            const qsizetype found = m_byName.find(key);
            if (found < 0)
                continue; // no set looks here
            Place &place = m_places[std::size_t(found)];
            if (kind == Kind::File)
                give(place.zip, m_zips, name, statted ? &st : nullptr);
            else
                give(place.folder, m_folders, name, nullptr);
        }
        statArchives();
    }

    // Each place's stamp from the previous check, or none.
    void findStamps()
    {
        for (Place &place : m_places) {
            const auto stored = place.capitals ? m_stamps.find(foldedSet(*place.name)) : m_stamps.find(*place.name);
            place.stored = stored == m_stamps.end() ? nullptr : &*stored;
        }
    }

    // Each archive's size and time, read in one go, and each place's previous stamp.
    void statArchives()
    {
        findStamps();
        for (HostEntry &zip : m_zips) {
            if (zip.statted)
                continue;
            struct stat st;
            if (::fstatat(m_fd, hostName(zip), &st, 0) == 0) {
                zip.size = qint64(st.st_size);
                zip.time = fileTime(st);
            }
            zip.statted = true;
        }
    }

    PlaceContents &contents(Place &place)
    {
        if (!place.contents)
            place.contents = std::make_unique<PlaceContents>();
        return *place.contents;
    }

    // What the place's archive and folder look like now: an archive's size and time as read with
    // the listing; a folder's files listed.
    void stamp(Place &place)
    {
        Stamp &s = place.now;
        if (place.zip >= 0) {
            const HostEntry &zip = m_zips[std::size_t(place.zip)];
            s.zipSize = zip.size;
            s.zipTime = zip.time;
        }
        if (place.folder >= 0) {
            s.folderSize = s.folderFiles = s.folderTime = 0;
            PlaceContents &read = contents(place);
            std::vector<FolderFile> &files = read.folderFiles;
            DirReader dir(::openat(m_fd, folderName(place), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
            if (dir.fd() < 0) {
                // A folder that is there but cannot be read is no missing set: its files are
                // unknown. Its stamp says so, so that it is looked at again once it can be read.
                read.folderFailure = qt_error_string(errno);
                s.folderFiles = kUnreadableFolder;
            }
            while (const struct dirent *e = dir.next()) {
                struct stat st;
                if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                    continue;
                if (::fstatat(dir.fd(), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                    continue;
                ++s.folderFiles;
                s.folderSize += qint64(st.st_size);
                s.folderTime = std::max(s.folderTime, fileTime(st));
                files.push_back({e->d_name, qint64(st.st_size)});
            }
        }
    }

    Container &container(qsizetype index)
    {
        Place &place = m_places[std::size_t(index)];
        PlaceContents &read = contents(place);
        if (read.container)
            return *read.container;
        read.container = std::make_unique<Container>();
        Container &c = *read.container;
        if (place.folder >= 0)
            readFolder(c, place, read);
        if (place.zip >= 0)
            readZip(c, place);
        std::stable_sort(c.entries.begin(), c.entries.end(),
                         [](const Entry &a, const Entry &b) { return a.folded < b.folded; });
        return c;
    }

    fs::path hostPath(const char *name) const { return fs::path(m_folderPath) / name; }

    void readFolder(Container &c, const Place &place, const PlaceContents &read)
    {
        ++archivesRead;
        c.present = true;
        if (!read.folderFailure.isNull()) {
            c.damaged << QCoreApplication::translate("RomCheck", "%1\\: cannot be read (%2)")
                             .arg(QFile::decodeName(folderName(place)), read.folderFailure);
            return;
        }
        const std::vector<FolderFile> &files = read.folderFiles;
        const fs::path folder = hostPath(folderName(place));
        for (const FolderFile &file : files) {
            if (std::ssize(c.entries) >= kMaxEntries) {
                c.damaged << QCoreApplication::translate("RomCheck", "%1\\: too many files")
                                 .arg(QFile::decodeName(folderName(place)));
                return;
            }
            Entry e;
            e.hostPath = folder / file.name;
            e.folded = QByteArray::fromStdString(foldedHostName(file.name));
            e.size = file.size;
            c.entries.push_back(std::move(e));
        }
    }

    void readZip(Container &c, const Place &place)
    {
        c.present = true;
        if (!m_shared) {
            readZipDirectory(c, place);
            return;
        }
        // Read once for the checks that share the folder, while the archive stays as it was.
        const std::string key = m_sharedPrefix + zipName(place);
        const auto kept = m_shared->archives.find(key);
        if (kept != m_shared->archives.end() && kept->second.size == place.now.zipSize &&
            kept->second.time == place.now.zipTime && place.now.zipSize >= 0) {
            c.entries.insert(c.entries.end(), kept->second.entries.begin(), kept->second.entries.end());
            c.damaged << kept->second.damaged;
            return;
        }
        Container read;
        readZipDirectory(read, place);
        c.entries.insert(c.entries.end(), read.entries.begin(), read.entries.end());
        c.damaged << read.damaged;
        m_shared->archives[key] = {place.now.zipSize, place.now.zipTime, std::move(read.entries),
                                   std::move(read.damaged)};
    }

    void readZipDirectory(Container &c, const Place &place)
    {
        ++archivesRead;
        const QString hostName = QFile::decodeName(zipName(place));
        // Opened as an ordinary file without waiting, and handed to the archive's reader open: an
        // archive replaced by a pipe since ROMS was listed is refused, never waited on.
        OrdinaryFile file(m_fd, zipName(place));
        if (!file.isOpen()) {
            c.damaged << QCoreApplication::translate("RomCheck", "%1: the archive cannot be read (%2)")
                             .arg(hostName, file.why());
            return;
        }
        int error = 0;
        zip_t *archive = zip_fdopen(file.fd(), 0, &error);
        if (archive)
            file.take(); // the archive's now, closed with it
        if (!archive) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            c.damaged << QCoreApplication::translate("RomCheck", "%1: the archive cannot be read (%2)")
                             .arg(hostName, QString::fromLocal8Bit(zip_error_strerror(&e)));
            zip_error_fini(&e);
            return;
        }
        const qint64 archiveSize = place.now.zipSize; // -1 when its status could not be read
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        QString damage;
        if (count < 0 || count > kMaxEntries)
            damage = QCoreApplication::translate("RomCheck", "too many files");
        const std::size_t before = c.entries.size();
        for (zip_int64_t i = 0; damage.isEmpty() && i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW, &st) != 0) {
                damage = QString::fromLocal8Bit(zip_strerror(archive));
                break;
            }
            const zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            if ((st.valid & wanted) != wanted) {
                damage = QCoreApplication::translate("RomCheck", "a file without its size or CRC");
                break;
            }
            const QByteArrayView name(st.name);
            if (name.endsWith('/'))
                continue; // a folder inside the archive
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
                damage = u"encrypted"_s;
                break;
            }
            if (st.size > zip_uint64_t(kMaxEntrySize) ||
                (archiveSize >= 0 && st.comp_size > zip_uint64_t(archiveSize))) {
                damage = QCoreApplication::translate("RomCheck", "a file's size does not fit the archive");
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
            c.damaged
                << QCoreApplication::translate("RomCheck", "%1: the archive cannot be read (%2)").arg(hostName, damage);
        }
    }

    static Entry *lookUp(Container &c, const QByteArray &folded)
    {
        auto it = std::lower_bound(c.entries.begin(), c.entries.end(), folded,
                                   [](const Entry &e, const QByteArray &key) { return e.folded < key; });
        return it != c.entries.end() && it->folded == folded ? &*it : nullptr;
    }

    std::optional<quint32> crcOf(Entry &e)
    {
        if (!e.crcKnown) {
            const std::optional<quint32> crc = crcOfFile(e.hostPath, m_stopped, stopped);
            if (!crc)
                return std::nullopt;
            e.crc = *crc;
            e.crcKnown = true;
        }
        return e.crc;
    }

    std::string m_folderPath;
    int m_fd = -1;
    NameIndex m_byName; // folded set name in UTF-8 → place
    std::vector<Place> m_places;
    std::vector<qint32> m_placeOfGame;
    std::vector<qint32> m_romOfPlace; // -1 without romOf
    std::vector<HostEntry> m_zips;    // the archives some set looks in
    std::vector<HostEntry> m_folders; // the folders some set looks in
    std::string m_hostNames;          // their names, each ended by a zero
    QHash<QString, Stamp> &m_stamps;
    ArchiveDirectories::Kept *m_shared = nullptr;
    std::string m_sharedPrefix;
    std::function<bool()> m_stopped;
};

} // namespace

QString statusWord(RomStatus status)
{
    switch (status) {
    case RomStatus::Good: return QCoreApplication::translate("RomCheck", "Good");
    case RomStatus::Bad: return QCoreApplication::translate("RomCheck", "Bad");
    case RomStatus::Missing: return QCoreApplication::translate("RomCheck", "Missing");
    }
    return QString();
}

bool runsWithWarnings(const SetCheck &check)
{
    return check.status == RomStatus::Bad && check.damaged.isEmpty() &&
           std::none_of(check.problems.begin(), check.problems.end(),
                        [](const RomProblem &p) { return p.kind == RomProblem::NotFound; });
}

bool emulatorRuns(const SetCheck &check)
{
    return check.status == RomStatus::Good || runsWithWarnings(check);
}

QString verdictWord(const SetCheck &check)
{
    if (check.status != RomStatus::Bad)
        return statusWord(check.status);
    return runsWithWarnings(check) ? QCoreApplication::translate("RomCheck", "Bad (runs with warnings)")
                                   : QCoreApplication::translate("RomCheck", "Bad (cannot run)");
}

QStringList problemLines(const SetCheck &check)
{
    QStringList lines;
    for (const RomProblem &p : check.problems) {
        const QString file = QString::fromLatin1(p.file);
        switch (p.kind) {
        case RomProblem::NotFound: lines << QCoreApplication::translate("RomCheck", "%1: not found").arg(file); break;
        case RomProblem::WrongCrc:
            lines << QCoreApplication::translate("RomCheck", "%1: wrong CRC (expected: %2 found: %3)")
                         .arg(file)
                         .arg(p.expectedCrc, 8, 16, QChar(u'0'))
                         .arg(p.foundCrc, 8, 16, QChar(u'0'));
            break;
        case RomProblem::WrongSize:
            lines << QCoreApplication::translate("RomCheck", "%1: wrong size (expected: %2 found: %3)")
                         .arg(file)
                         .arg(p.expectedSize)
                         .arg(p.foundSize);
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
    Checker checker(games, romsHostFolder, run.state.stamps, control.shared, control.cancelled);
    const qsizetype total = std::ssize(games);
    results.reserve(total);
    qsizetype done = 0;
    for (; done < total; ++done) {
        if (control.progress && done % 64 == 0)
            control.progress(done, total);
        if (control.cancelled && control.cancelled()) {
            run.cancelled = true;
            break;
        }
        const GameInfo &game = games[std::size_t(done)];
        const Chain sets = checker.chain(std::size_t(done));
        bool changed = false;
        for (const qsizetype s : sets)
            changed = checker.changed(s) || changed;
        auto known = results.find(game.name);
        if (known != results.end() && !changed)
            continue;
        SetCheck checked = checker.check(game, sets);
        if (checker.stopped) {
            // Stopped inside one of its files: the set counts as not reached.
            run.cancelled = true;
            break;
        }
        if (known == results.end())
            results.emplace(game.name, std::move(checked));
        else
            *known = std::move(checked);
        ++run.setsChecked;
    }
    if (run.cancelled) {
        // A set not reached keeps its result only while nothing it depends on was found changed
        // (a place not looked at keeps its old stamp, so the next check finds its change).
        for (qsizetype i = done; i < total; ++i) {
            const GameInfo &game = games[std::size_t(i)];
            const Chain sets = checker.chain(std::size_t(i));
            if (std::any_of(sets.begin(), sets.end(), [&](qsizetype s) { return checker.foundChanged(s); }))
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
    checker.addNewStamps();
    run.archivesRead = checker.archivesRead;
    return run;
}

} // namespace kivrel
