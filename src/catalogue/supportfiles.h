#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kivrel {

// The support files players keep beside the emulator: "catver.ini" (each set's category, and the
// emulator version that added it) and "history.dat" / "mameinfo.dat" (a text for each set). All
// are DOS text (code page 437, CR LF or LF), written by hand as often as by a program: every line
// that cannot be read is passed over, and a missing file is simply no file. What is there but
// cannot be read, and what a file holds beyond what Kivrel keeps, is left out and said (leftOut).

// The three, each chosen by the player once or found beside a build.
enum class SupportFile { Categories, History, MameInfo };
inline constexpr SupportFile kSupportFiles[] = {SupportFile::Categories, SupportFile::History, SupportFile::MameInfo};
// Its name as DOS finds it beside a build ("CATVER.INI", any letter case).
QString supportFileName(SupportFile file);

// A support file larger than this is not read.
inline constexpr qint64 kMaxSupportFileBytes = 64LL * 1024 * 1024;
// The most sets one entry of history.dat or mameinfo.dat gives its text to; the others named on
// its "$info=" lines are left out.
inline constexpr qsizetype kMaxSetsOfAnEntry = 10'000;

// "catver.ini": "[Category]" lines "set=Genre / Sub", " * Mature *" at the end of adult titles;
// "[VerAdded]" lines "set=.37b5". Other sections, comments (";") and lines without "=" are passed
// over; a set named twice keeps its first line. A section naming more than 65,535 texts leaves the
// lines of the others out.
class CategoryFile {
public:
    // described: the file as leftOut names it.
    static CategoryFile parse(QByteArray bytes, const QString &described = QString());
    // Reads the file at a host path: an empty list when there is none or it cannot be read.
    static CategoryFile read(const QString &hostPath);

    // What of the file was left out and why, in the user's words (the file could not be read, or
    // holds more than Kivrel keeps); empty when nothing was, or there is no file.
    const QString &leftOut() const { return m_leftOut; }
    bool isEmpty() const { return m_sets.empty(); }
    // How many sets have a category.
    qsizetype size() const { return qsizetype(m_sets.size()); }
    // Every category named, without the mature mark, sorted.
    const QStringList &categories() const { return m_categories; }
    // The index in categories() of a set's category; -1 when it has none.
    int categoryOf(QStringView set) const;
    bool isMature(QStringView set) const;
    // The emulator version that added the set (".37b5"); empty when not given.
    QString versionAdded(QStringView set) const;

private:
    struct Entry {
        quint32 name = 0; // the set's name, at this offset in m_bytes
        quint16 nameLength = 0;
        quint16 value = 0; // the index of its category (or version)
        bool mature = false;
    };
    const Entry *find(const std::vector<Entry> &entries, QStringView set) const;
    static void sortByName(std::vector<Entry> &entries, const QByteArray &bytes);

    QByteArray m_bytes;
    std::vector<Entry> m_sets;     // by name
    std::vector<Entry> m_versions; // by name
    QStringList m_categories;
    QStringList m_versionNames;
    QString m_leftOut;
};

// "history.dat" and "mameinfo.dat": entries of "$info=set1,set2," (the sets may go on over several
// "$info=" lines), then "$bio" (history) or "$mame" (mameinfo), the text, and "$end". An entry
// whose "$end" is missing ends where the next "$info=" begins; sections of other kinds ("$drv", a
// system's own "$<system>=" lines) are passed over. The texts of kMaxGames entries are kept, for
// kMaxGames sets, each entry's for kMaxSetsOfAnEntry of its sets; the rest are left out.
class HistoryFile {
public:
    // described: the file as leftOut names it.
    static HistoryFile parse(QByteArrayView bytes, const QString &described = QString());
    static HistoryFile read(const QString &hostPath);

    // What of the file was left out and why, as CategoryFile::leftOut.
    const QString &leftOut() const { return m_leftOut; }
    bool isEmpty() const { return m_texts.empty(); }
    qsizetype size() const { return qsizetype(m_sets.size()); }
    // A set's text: its lines as the file has them (line ends as "\n", blank lines at either end
    // left out, other control characters as spaces), at most kMaxHistoryChars; empty when none.
    QString textOf(const QString &set) const;

private:
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    QByteArray m_bytes;
    std::vector<Span> m_texts;
    QHash<QString, qsizetype> m_sets; // set → its text
    QString m_leftOut;
};

} // namespace kivrel
