#include "catalogue/supportfiles.h"

#include "catalogue/gameinfo.h"
#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString supportFileName(SupportFile file)
{
    switch (file) {
    case SupportFile::Categories: return QStringLiteral("CATVER.INI");
    case SupportFile::History: return QStringLiteral("HISTORY.DAT");
    case SupportFile::MameInfo: return QStringLiteral("MAMEINFO.DAT");
    }
    return {};
}

namespace {

// Calls line(view) for each line of the bytes, without its line end (LF or CR LF).
template <typename Line>
void forEachLine(QByteArrayView bytes, Line &&line)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        const char *next = eol ? eol + 1 : end;
        if (!eol)
            eol = end;
        if (eol > p && eol[-1] == '\r')
            --eol;
        line(QByteArrayView(p, eol - p));
        p = next;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\0';
}

QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// A support file's bytes, the file as a message names it and, when it is there but cannot be read
// (no ordinary file, too large), why: a missing file is no file, with nothing to say.
struct SupportBytes {
    QByteArray bytes;
    QString described;
    QString unread;
};

SupportBytes readSupportBytes(const QString &hostPath)
{
    SupportBytes read;
    if (hostPath.isEmpty())
        return read;
    const QString dosPath = dos::fromHost(hostPath);
    read.described = dos::describe(dosPath);
    try {
        read.bytes = readFileBytes(dosPath, kMaxSupportFileBytes);
    } catch (const Failure &failure) {
        const QFileInfo info(hostPath);
        if (info.exists() || info.isSymLink())
            read.unread =
                QCoreApplication::translate("SupportFiles", "%1 Kivrel shows nothing from it.").arg(failure.text());
    }
    return read;
}

QString fileOr(const QString &described)
{
    return described.isEmpty() ? QCoreApplication::translate("SupportFiles", "the file") : described;
}

QByteArray lowerName(QStringView set)
{
    QByteArray name = set.toLatin1();
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return name;
}

} // namespace

// ---- catver.ini ----------------------------------------------------------------------------------

namespace {

// Whether two short runs of bytes are the same, eight at a time (a call to memcmp costs more than
// comparing a name of a dozen bytes).
bool sameBytes(const char *a, const char *b, qsizetype size)
{
    for (; size >= 8; a += 8, b += 8, size -= 8) {
        quint64 x = 0;
        quint64 y = 0;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    for (; size > 0; ++a, ++b, --size) {
        if (*a != *b)
            return false;
    }
    return true;
}

// The distinct texts of a catver.ini section, each named by a number in the order first seen. The
// texts are looked up where they stand in the file's bytes, which outlive the table.
class TextNumbers {
public:
    // The number of the text, a new one when it is new; -1 when there are too many texts.
    int of(const char *text, qsizetype size)
    {
        const QByteArray key = QByteArray::fromRawData(text, size);
        const auto found = m_numbers.constFind(key);
        if (found != m_numbers.cend())
            return *found;
        if (m_texts.size() >= 0xFFFF)
            return -1;
        m_numbers.insert(key, int(m_texts.size()));
        m_texts.append(key);
        return int(m_texts.size() - 1);
    }

    QStringList texts() const
    {
        QStringList out;
        out.reserve(m_texts.size());
        for (const QByteArray &text : m_texts)
            out.append(cp437::decode(text));
        return out;
    }

private:
    QHash<QByteArray, int> m_numbers;
    QList<QByteArray> m_texts;
};

bool isSectionNamed(const char *p, const char *e, const char *name)
{
    const auto size = qsizetype(std::strlen(name));
    return e - p == size && QByteArrayView(p, size).compare(QByteArrayView(name, size), Qt::CaseInsensitive) == 0;
}

} // namespace

CategoryFile CategoryFile::parse(QByteArray bytes, const QString &described)
{
    CategoryFile file;
    // The names are read where they stand, in the file's own bytes (shared, not copied, until a
    // name has to be put in lower case, which a file as the tools write it never needs).
    file.m_bytes = std::move(bytes);
    const char *base = file.m_bytes.constData();
    const char *const fileEnd = base + file.m_bytes.size();
    enum class Section { Other, Category, VerAdded } section = Section::Other;
    TextNumbers categories;
    TextNumbers versions;
    static constexpr char kMature[] = "* Mature *";
    constexpr qsizetype kMatureSize = sizeof kMature - 1;
    file.m_sets.reserve(std::size_t(file.m_bytes.size() / 24));
    // One pass over the lines, looking at each byte as few times as it can: this reads tens of
    // thousands of lines while the player waits for the categories.
    bool upperNames = false;
    qsizetype categoryLinesLeft = 0; // lines of categories (versions) beyond the most kept
    qsizetype versionLinesLeft = 0;
    for (const char *line = base; line < fileEnd;) {
        const char *eol = static_cast<const char *>(std::memchr(line, '\n', std::size_t(fileEnd - line)));
        const char *const next = eol ? eol + 1 : fileEnd;
        const char *p = line;
        const char *e = eol ? eol : fileEnd;
        line = next;
        while (p < e && isBlank(*p))
            ++p;
        while (e > p && isBlank(e[-1]))
            --e;
        if (p == e || *p == ';')
            continue;
        if (*p == '[') {
            section = isSectionNamed(p, e, "[Category]")   ? Section::Category
                      : isSectionNamed(p, e, "[VerAdded]") ? Section::VerAdded
                                                           : Section::Other;
            continue;
        }
        if (section == Section::Other)
            continue;
        const char *equals = static_cast<const char *>(std::memchr(p, '=', std::size_t(e - p)));
        if (!equals)
            continue;
        const char *nameEnd = equals;
        while (nameEnd > p && isBlank(nameEnd[-1]))
            --nameEnd;
        const char *value = equals + 1;
        while (value < e && isBlank(*value))
            ++value;
        const qsizetype nameSize = nameEnd - p;
        qsizetype valueSize = e - value;
        if (nameSize == 0 || nameSize > kMaxNameBytes || valueSize == 0 || valueSize > kMaxTextChars)
            continue;
        Entry entry;
        if (section == Section::Category && valueSize >= kMatureSize &&
            sameBytes(value + valueSize - kMatureSize, kMature, kMatureSize)) {
            entry.mature = true;
            valueSize -= kMatureSize;
            while (valueSize > 0 && isBlank(value[valueSize - 1]))
                --valueSize;
            if (valueSize == 0)
                continue;
        }
        const int number = (section == Section::Category ? categories : versions).of(value, valueSize);
        if (number < 0) { // more texts than any real file names: the rest is left out
            ++(section == Section::Category ? categoryLinesLeft : versionLinesLeft);
            continue;
        }
        unsigned upper = 0;
        for (const char *c = p; c < nameEnd; ++c)
            upper |= unsigned(uchar(*c) - uchar('A')) < 26u ? 1u : 0u;
        upperNames = upperNames || upper != 0;
        entry.name = quint32(p - base);
        entry.nameLength = quint16(nameSize);
        entry.value = quint16(number);
        (section == Section::Category ? file.m_sets : file.m_versions).push_back(entry);
    }
    // The categories in sorted order, the entries renumbered to it.
    const QStringList named = categories.texts();
    std::vector<quint16> order(std::size_t(named.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = quint16(i);
    std::sort(order.begin(), order.end(),
              [&](quint16 a, quint16 b) { return named[a].compare(named[b], Qt::CaseInsensitive) < 0; });
    std::vector<quint16> renumber(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        renumber[order[i]] = quint16(i);
        file.m_categories.append(named[order[i]]);
    }
    for (Entry &entry : file.m_sets)
        entry.value = renumber[entry.value];
    file.m_versionNames = versions.texts();
    if (upperNames) {
        // Set names compare without regard to case: they are kept in lower case, as looked up.
        char *const own = file.m_bytes.data();
        for (std::vector<Entry> *entries : {&file.m_sets, &file.m_versions}) {
            for (const Entry &entry : *entries) {
                for (char *c = own + entry.name; c < own + entry.name + entry.nameLength; ++c) {
                    if (*c >= 'A' && *c <= 'Z')
                        *c = char(*c + 32);
                }
            }
        }
    }
    sortByName(file.m_sets, file.m_bytes);
    sortByName(file.m_versions, file.m_bytes);
    QStringList leftOut;
    if (categoryLinesLeft > 0) {
        leftOut << QCoreApplication::translate(
                       "SupportFiles", "Kivrel left out %1 of the lines of %2: its %3 section names more than %4 "
                                       "categories, more than Kivrel keeps, and the sets of the others show no "
                                       "category.")
                       .arg(QString::number(categoryLinesLeft), fileOr(described), u"[Category]"_s,
                            QString::number(0xFFFF));
    }
    if (versionLinesLeft > 0) {
        leftOut << QCoreApplication::translate(
                       "SupportFiles", "Kivrel left out %1 of the lines of %2: its %3 section names more than %4 "
                                       "versions, more than Kivrel keeps, and the sets of the others show no "
                                       "version.")
                       .arg(QString::number(versionLinesLeft), fileOr(described), u"[VerAdded]"_s,
                            QString::number(0xFFFF));
    }
    file.m_leftOut = leftOut.join(u' ');
    return file;
}

void CategoryFile::sortByName(std::vector<Entry> &entries, const QByteArray &bytes)
{
    const char *base = bytes.constData();
    const auto nameOf = [base](const Entry &e) { return std::string_view(base + e.name, e.nameLength); };
    // The file is kept sorted by name nearly always: then one look over it finds that, and any set
    // named twice (which keeps its first line).
    bool sorted = true;
    bool twice = false;
    for (std::size_t i = 1; i < entries.size() && sorted; ++i) {
        // The names compared byte by byte (short: no call to memcmp).
        const char *a = base + entries[i - 1].name;
        const char *b = base + entries[i].name;
        const qsizetype sizeA = entries[i - 1].nameLength;
        const qsizetype sizeB = entries[i].nameLength;
        const qsizetype common = std::min(sizeA, sizeB);
        qsizetype at = 0;
        while (at < common && a[at] == b[at])
            ++at;
        const int order = at < common ? (uchar(a[at]) < uchar(b[at]) ? -1 : 1) : (sizeA < sizeB ? -1 : sizeA > sizeB);
        sorted = order <= 0;
        twice = twice || order == 0;
    }
    if (!sorted) {
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const Entry &a, const Entry &b) { return nameOf(a) < nameOf(b); });
        twice = true;
    }
    if (twice) {
        entries.erase(std::unique(entries.begin(), entries.end(),
                                  [&](const Entry &a, const Entry &b) { return nameOf(a) == nameOf(b); }),
                      entries.end());
    }
}

CategoryFile CategoryFile::read(const QString &hostPath)
{
    SupportBytes read = readSupportBytes(hostPath);
    CategoryFile file = parse(std::move(read.bytes), read.described);
    if (!read.unread.isEmpty())
        file.m_leftOut = read.unread;
    return file;
}

const CategoryFile::Entry *CategoryFile::find(const std::vector<Entry> &entries, QStringView set) const
{
    const QByteArray name = lowerName(set);
    const std::string_view key(name.constData(), std::size_t(name.size()));
    const char *base = m_bytes.constData();
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), key, [base](const Entry &e, std::string_view k) {
            return std::string_view(base + e.name, e.nameLength) < k;
        });
    if (found == entries.end() || std::string_view(base + found->name, found->nameLength) != key)
        return nullptr;
    return &*found;
}

int CategoryFile::categoryOf(QStringView set) const
{
    const Entry *entry = find(m_sets, set);
    return entry ? int(entry->value) : -1;
}

bool CategoryFile::isMature(QStringView set) const
{
    const Entry *entry = find(m_sets, set);
    return entry && entry->mature;
}

QString CategoryFile::versionAdded(QStringView set) const
{
    const Entry *entry = find(m_versions, set);
    return entry ? m_versionNames[entry->value] : QString();
}

// ---- history.dat and mameinfo.dat ----------------------------------------------------------------

HistoryFile HistoryFile::parse(QByteArrayView bytes, const QString &described)
{
    HistoryFile file;
    file.m_bytes = bytes.toByteArray();
    const char *const base = file.m_bytes.constData();
    enum class State { Idle, Sets, Text, Other } state = State::Idle;
    QStringList pending;     // the sets of the entry being read
    bool pendingCut = false; // it names more sets than are kept
    qsizetype textStart = 0;
    // What is left out: texts beyond the most kept, sets beyond the most kept, entries that name
    // more sets than are kept (and the first set of the first of them).
    qsizetype textsLeft = 0;
    qsizetype setsLeft = 0;
    qsizetype entriesCut = 0;
    QString firstCut;
    const auto finish = [&](qsizetype textEnd) {
        if (state == State::Text && std::ssize(file.m_texts) >= kMaxGames) {
            ++textsLeft;
        } else if (state == State::Text) {
            const auto index = qsizetype(file.m_texts.size());
            file.m_texts.push_back({textStart, textEnd - textStart});
            for (const QString &set : std::as_const(pending)) {
                if (file.m_sets.contains(set))
                    continue;
                if (std::ssize(file.m_sets) < kMaxGames)
                    file.m_sets.insert(set, index);
                else
                    ++setsLeft;
            }
            if (pendingCut && entriesCut++ == 0)
                firstCut = pending.value(0);
        }
        pending.clear();
        pendingCut = false;
        state = State::Idle;
    };
    forEachLine(QByteArrayView(file.m_bytes), [&](QByteArrayView raw) {
        const QByteArrayView line = trimmed(raw);
        if (line.isEmpty() || line[0] != '$')
            return; // text, or what stands between entries
        const qsizetype lineStart = raw.data() - base;
        if (line.startsWith("$info=")) {
            if (state != State::Sets) {
                finish(lineStart); // an entry without its "$end" ends here
                state = State::Sets;
            }
            QByteArrayView sets = line.sliced(6);
            while (!sets.isEmpty()) {
                qsizetype comma = sets.indexOf(',');
                if (comma < 0)
                    comma = sets.size();
                const QByteArrayView name = trimmed(sets.first(comma));
                sets = sets.sliced(std::min(comma + 1, sets.size()));
                if (name.isEmpty() || name.size() > kMaxNameBytes)
                    continue;
                if (pending.size() < kMaxSetsOfAnEntry)
                    pending.append(QString::fromLatin1(name).toLower());
                else
                    pendingCut = true;
            }
            return;
        }
        if (state == State::Text) {
            if (line == "$end")
                finish(lineStart);
            return; // any other "$" line inside a text is text
        }
        if (line == "$end") {
            pending.clear();
            pendingCut = false;
            state = State::Idle;
            return;
        }
        if (state == State::Sets && (line == "$bio" || line == "$mame")) {
            state = State::Text;
            textStart = (raw.data() + raw.size() - base);
            // The text begins on the next line.
            if (textStart < file.m_bytes.size() && base[textStart] == '\r')
                ++textStart;
            if (textStart < file.m_bytes.size() && base[textStart] == '\n')
                ++textStart;
            return;
        }
        // Another kind of section ("$drv", "$amiga=…"): passed over up to its "$end".
        pending.clear();
        pendingCut = false;
        state = State::Other;
    });
    finish(file.m_bytes.size());
    const QString name = fileOr(described);
    const QString most = QString::number(kMaxGames);
    QStringList leftOut;
    if (textsLeft > 0) {
        leftOut << QCoreApplication::translate(
                       "SupportFiles",
                       "Kivrel left out %1 of the entries of %2: it holds more than %3, more than Kivrel keeps, and "
                       "the sets of those left out show no text from it.")
                       .arg(QString::number(textsLeft), name, most);
    }
    if (setsLeft > 0) {
        leftOut << QCoreApplication::translate(
                       "SupportFiles",
                       "Kivrel left out %1 of the sets %2 names: it names more than %3, more than Kivrel keeps, and "
                       "those left out show no text from it.")
                       .arg(QString::number(setsLeft), name, most);
    }
    if (entriesCut > 0) {
        const QString mostOfAnEntry = QString::number(kMaxSetsOfAnEntry);
        leftOut << (entriesCut == 1
                        ? QCoreApplication::translate(
                              "SupportFiles",
                              "An entry of %1 names more than %2 sets on its \"$info=\" lines (its first: %3), more "
                              "than Kivrel keeps: Kivrel left out the sets after its first %2, and they show no text "
                              "from it.")
                              .arg(name, mostOfAnEntry, firstCut)
                        : QCoreApplication::translate(
                              "SupportFiles",
                              "%4 entries of %1 name more than %2 sets on their \"$info=\" lines (the first's first: "
                              "%3), more than Kivrel keeps: Kivrel left out the sets after the first %2 of each, and "
                              "they show no text from it.")
                              .arg(name, mostOfAnEntry, firstCut, QString::number(entriesCut)));
    }
    file.m_leftOut = leftOut.join(u' ');
    return file;
}

HistoryFile HistoryFile::read(const QString &hostPath)
{
    const SupportBytes read = readSupportBytes(hostPath);
    HistoryFile file = parse(read.bytes, read.described);
    if (!read.unread.isEmpty())
        file.m_leftOut = read.unread;
    return file;
}

QString HistoryFile::textOf(const QString &set) const
{
    const auto found = m_sets.constFind(set.toLower());
    if (found == m_sets.constEnd())
        return {};
    const Span span = m_texts[std::size_t(*found)];
    const QByteArrayView bytes(m_bytes.constData() + span.start, std::min(span.length, kMaxHistoryChars));
    QString text = cp437::decode(bytes);
    text.remove(u'\r');
    for (QChar &c : text) {
        if (c.unicode() < 0x20 && c != u'\n')
            c = u' ';
    }
    // Blank lines at either end are left out; the lines keep their own indent.
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype eol = text.indexOf(u'\n', begin);
        if (eol < 0)
            eol = text.size();
        if (!QStringView(text).sliced(begin, eol - begin).trimmed().isEmpty())
            break;
        begin = eol + 1;
    }
    qsizetype end = text.size();
    while (end > begin && text[end - 1].isSpace())
        --end;
    return begin >= end ? QString() : text.sliced(begin, end - begin);
}

} // namespace kivrel
