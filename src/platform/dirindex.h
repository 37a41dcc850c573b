#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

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

    // As !findFirstFile(folder + name).isEmpty(): the name is an ordinary file of the folder.
    bool hasFile(QStringView name) const;

    // As !findFirstFile(folder + name + "\*.*").isEmpty(): the name is a sub-folder that holds at
    // least one ordinary file (sub-folders of its own do not count). Reads that one sub-folder.
    bool folderHoldsFile(QStringView name) const;

    // The number of entries the folder held.
    qsizetype size() const { return m_size; }

private:
    struct Entry {
        QString hostName;
        bool isFile = false;
        bool isDir = false;
    };
    // The entry a DOS name resolves to, or nullptr when none does.
    const Entry *resolve(QStringView name) const;
    // Names that a single listing cannot answer for (empty, wildcards, further levels) go to the
    // file search itself.
    static bool isPlainName(QStringView name);

    QString m_dosFolder;
    QString m_hostFolder;
    qsizetype m_size = 0;
    // Entries by case-folded name, each list in name order.
    QHash<QString, std::vector<Entry>> m_byFolded;
    mutable QString m_key; // the folded name of a look-up, its storage reused
    // Answers of the file search for names the listing cannot answer, kept for this index's life
    // (a catalogue full of lines without a set name must not read the folder once per line).
    mutable QHash<QString, bool> m_searched;
    bool searched(const QString &dosPattern) const;
};

// True when the host folder holds at least one ordinary file (hidden ones included; a link to a
// file counts, sub-folders do not). Reads no further than the first such file.
bool hostFolderHoldsFile(const QString &hostFolder);

} // namespace kivrel
