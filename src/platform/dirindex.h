#pragma once

#include <QHash>
#include <QString>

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
    bool hasFile(const QString &name) const;

    // As !findFirstFile(folder + name + "\*.*").isEmpty(): the name is a sub-folder that holds at
    // least one ordinary file (sub-folders of its own do not count). Reads that one sub-folder.
    bool folderHoldsFile(const QString &name) const;

    qsizetype size() const { return m_exact.size(); }

private:
    struct Entry {
        QString hostName;
        bool isFile = false;
        bool isDir = false;
    };
    // The entry a DOS name resolves to, or nullptr when none does.
    const Entry *resolve(const QString &name) const;
    // Names that a single listing cannot answer for (empty, wildcards, further levels) go to the
    // file search itself.
    static bool isPlainName(const QString &name);

    QString m_dosFolder;
    QString m_hostFolder;
    QHash<QString, Entry> m_exact;           // by host name
    QHash<QString, QString> m_firstByFolded; // case-folded name -> first host name in name order
};

} // namespace kivrel
