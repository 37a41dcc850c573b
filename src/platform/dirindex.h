#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace kivrel {

// One read of a DOS folder, to answer many existence tests without touching the disk for each:
// the same answers that findFirstFile gives for the folder followed by a name, made from a
// single listing (QDir). Names resolve as on a DOS disk: the exact host name first, else the
// first name that differs only in case (in name order).
class DirectoryIndex {
public:
    // Reads the folder (a DOS path ending with a backslash); a missing folder holds nothing.
    explicit DirectoryIndex(const QString &dosFolder);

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
    // An entry as a look-up follows it: links are followed (a link to nothing is neither).
    struct Entry {
        QString name;
        bool file = false;
        bool folder = false;
        qsizetype nextAlike = -1; // another entry whose name folds alike (names that differ in case)
    };
    // The entry a DOS name resolves to, or nullptr when none does.
    const Entry *resolve(QStringView name) const;

    QString m_dosFolder;
    QString m_hostFolder;         // ends with a slash
    std::vector<Entry> m_entries; // in the order listed
    // Case-folded name → the first entry in name order of those that fold alike, the others linked
    // from it. The folder is read without a status call for each entry and is not sorted: with
    // 100,000 entries in ROMS, a sorted QDir listing and a table for each kind of name took 230 ms
    // to read, this 66 ms.
    QHash<QString, qsizetype> m_byFolded;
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

} // namespace kivrel
