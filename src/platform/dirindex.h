#pragma once

#include "platform/largearray.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kivrel {

// One read of a DOS folder, to answer many existence tests without touching the disk for each:
// the same answers that findFirstFile gives for the folder followed by a name, made from a
// single directory listing. Names resolve as on a DOS disk: the exact host name first, else the
// first name that differs only in case (in name order).
class DirectoryIndex {
public:
    // Reads the folder (a DOS path ending with a backslash); a missing folder holds nothing.
    explicit DirectoryIndex(const QString &dosFolder);
    ~DirectoryIndex();
    DirectoryIndex(const DirectoryIndex &) = delete;
    DirectoryIndex &operator=(const DirectoryIndex &) = delete;

    // As !findFirstFile(folder + name).isEmpty(): the name is an ordinary file of the folder.
    bool hasFile(QStringView name) const;

    // As !findFirstFile(folder + name + "\*.*").isEmpty(): the name is a sub-folder that holds at
    // least one ordinary file (sub-folders of its own do not count). Reads that one sub-folder.
    bool folderHoldsFile(QStringView name) const;

    // The host path of the ordinary file the name resolves to, or an empty text when it resolves to
    // none (names the listing cannot answer for resolve to none).
    QString hostFileOf(QStringView name) const;
    // Whether one listing answers for the name: not empty, no wildcard, no further level.
    static bool isPlainName(QStringView name);

    // The number of entries the folder held.
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    // What an entry is, as a look-up follows it: links are followed, and an entry the listing
    // could not tell (a link, or a file system that does not say) is asked once, when looked up.
    enum class Kind : std::uint8_t { Unknown, File, Folder, Other };
    struct Entry {
        std::uint32_t name = 0; // the host name's bytes, at this offset in m_bytes
        std::uint32_t nameLength = 0;
        std::uint32_t key = 0; // the case-folded name in UTF-8, at this offset in m_bytes
        std::uint32_t keyLength = 0;
        std::uint32_t hash = 0; // of the key
        bool ascii = true;      // the name is plain ASCII: its bytes are its text
        mutable Kind kind = Kind::Unknown;
    };
    // The entry a DOS name resolves to, or nullptr when none does.
    const Entry *resolve(QStringView name) const;
    Kind kindOf(const Entry &entry) const;
    std::string_view bytesOf(std::uint32_t offset, std::uint32_t length) const
    {
        return {m_bytes.data() + offset, length};
    }
    QString nameOf(const Entry &entry) const;

    QString m_dosFolder;
    QString m_hostFolder;   // ends with a slash
    QByteArray m_hostBytes; // the same, as the file system spells it
    int m_folder = -1;      // the folder, open for this index's life: entries are opened from it
    // Every entry's name and folded name, one after the other; the entries; the slots below. A
    // folder of 100,000 entries fills megabytes of each, in large memory (see largearray.h).
    LargeArray<char> m_bytes;
    LargeArray<Entry> m_entries;
    // Open addressing by the folded name: the key's hash, so that a look-up touches no entry it
    // does not want, and the entry's number + 1 (0 for an empty slot). Names that fold alike sit
    // in the same run of slots.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };
    LargeArray<Slot> m_slots;
    mutable std::string m_key; // the folded name of a look-up, its storage reused
    // Answers of the file search for names the listing cannot answer, kept for this index's life
    // (a catalogue full of lines without a set name must not read the folder once per line).
    mutable QHash<QString, bool> m_searched;
    bool searched(const QString &dosPattern) const;
};

// A folder's index kept between uses: each use looks at the folder and its parent (one status
// each) and reads the folder again only when an entry came or went (its modification time or its
// identity changed) or the folder came or went. For folders a window asks about at every
// selection ("ROMS\", "SNAP\"), so that a selection reads no folder. A folder changed within the
// last two seconds is read again at each use, until its time tells later changes apart.
class KeptDirectoryIndex {
public:
    // The index of the DOS folder (a path ending with a backslash) as it is now.
    const DirectoryIndex &of(const QString &dosFolder);

private:
    // What a folder looked like: its identity and modification time; all -1 when it is missing.
    struct Look {
        qint64 device = -1;
        qint64 inode = -1;
        qint64 modified = -1; // nanoseconds
        bool operator==(const Look &) const = default;
    };
    static Look lookAt(const QString &hostPath);

    QString m_dosFolder;
    QString m_hostFolder; // as resolved when the index was read
    QString m_hostParent;
    Look m_folderLook;
    Look m_parentLook;
    bool m_recent = false; // changed too lately for its time to tell a later change
    std::unique_ptr<DirectoryIndex> m_index;
};

// What a file looked like: its identity, size and modification time (all -1 when it is missing),
// to tell whether it changed since without reading it. A file changed within the last two seconds
// counts as changed at every look, until its time tells a later change apart.
struct FileLook {
    qint64 device = -1;
    qint64 inode = -1;
    qint64 size = -1;
    qint64 modified = -1; // nanoseconds
    bool operator==(const FileLook &) const = default;
    static FileLook of(const QString &hostPath);
    // True when the file is there and this look will tell a later change.
    bool settled() const;
};

// True when the host folder holds at least one ordinary file (hidden ones included; a link to a
// file counts, sub-folders do not). Reads no further than the first such file.
bool hostFolderHoldsFile(const QString &hostFolder);

} // namespace kivrel
