#include "catalogue/supportfiles.h"

#include "catalogue/gameinfo.h"
#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"

#include <algorithm>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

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

QByteArray readSupportBytes(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return {};
    try {
        return readFileBytes(dos::fromHost(hostPath), kMaxSupportFileBytes);
    } catch (const Failure &) {
        return {}; // missing, no ordinary file, too large: the same as no file
    }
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

CategoryFile CategoryFile::parse(QByteArrayView bytes)
{
    CategoryFile file;
    file.m_bytes = bytes.toByteArray(); // the names are read where they stand
    char *const base = file.m_bytes.data();
    enum class Section { Other, Category, VerAdded } section = Section::Other;
    // Each text named once, by its bytes, in the order first seen.
    QHash<QByteArrayView, quint16> categoryIndex;
    QHash<QByteArrayView, quint16> versionIndex;
    QStringList categories;
    QStringList versions;
    static constexpr QByteArrayView kMature = "* Mature *";
    file.m_sets.reserve(std::size_t(bytes.size() / 24));
    forEachLine(QByteArrayView(file.m_bytes), [&](QByteArrayView line) {
        line = trimmed(line);
        if (line.isEmpty() || line[0] == ';')
            return;
        if (line[0] == '[') {
            section = line.compare("[Category]", Qt::CaseInsensitive) == 0   ? Section::Category
                      : line.compare("[VerAdded]", Qt::CaseInsensitive) == 0 ? Section::VerAdded
                                                                             : Section::Other;
            return;
        }
        if (section == Section::Other)
            return;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return;
        const QByteArrayView name = trimmed(line.first(equals));
        QByteArrayView value = trimmed(line.sliced(equals + 1));
        if (name.isEmpty() || name.size() > kMaxNameBytes || value.isEmpty() || value.size() > kMaxTextChars)
            return;
        Entry entry;
        entry.name = quint32(name.data() - base);
        entry.nameLength = quint16(name.size());
        char *const named = base + entry.name;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (named[i] >= 'A' && named[i] <= 'Z')
                named[i] = char(named[i] + 32);
        }
        QHash<QByteArrayView, quint16> &index = section == Section::Category ? categoryIndex : versionIndex;
        QStringList &texts = section == Section::Category ? categories : versions;
        if (section == Section::Category && value.endsWith(kMature)) {
            entry.mature = true;
            value = trimmed(value.chopped(kMature.size()));
            if (value.isEmpty())
                return;
        }
        const auto found = index.constFind(value);
        if (found != index.constEnd()) {
            entry.value = *found;
        } else {
            if (texts.size() >= 0xFFFF)
                return; // more texts than any real file names: the rest is passed over
            entry.value = quint16(texts.size());
            index.insert(value, entry.value);
            texts.append(cp437::decode(value));
        }
        (section == Section::Category ? file.m_sets : file.m_versions).push_back(entry);
    });
    // The categories in sorted order, the entries renumbered to it.
    std::vector<quint16> order(std::size_t(categories.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = quint16(i);
    std::sort(order.begin(), order.end(),
              [&](quint16 a, quint16 b) { return categories[a].compare(categories[b], Qt::CaseInsensitive) < 0; });
    std::vector<quint16> renumber(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        renumber[order[i]] = quint16(i);
        file.m_categories.append(categories[order[i]]);
    }
    for (Entry &entry : file.m_sets)
        entry.value = renumber[entry.value];
    file.m_versionNames = std::move(versions);
    sortByName(file.m_sets, file.m_bytes);
    sortByName(file.m_versions, file.m_bytes);
    return file;
}

void CategoryFile::sortByName(std::vector<Entry> &entries, const QByteArray &bytes)
{
    const char *base = bytes.constData();
    const auto nameOf = [base](const Entry &e) { return std::string_view(base + e.name, e.nameLength); };
    const auto before = [&](const Entry &a, const Entry &b) { return nameOf(a) < nameOf(b); };
    // The file is kept sorted by name nearly always: then it is only looked over.
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
    // A set named twice keeps its first line.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&](const Entry &a, const Entry &b) { return nameOf(a) == nameOf(b); }),
                  entries.end());
}

CategoryFile CategoryFile::read(const QString &hostPath)
{
    return parse(readSupportBytes(hostPath));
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

HistoryFile HistoryFile::parse(QByteArrayView bytes)
{
    HistoryFile file;
    file.m_bytes = bytes.toByteArray();
    const char *const base = file.m_bytes.constData();
    enum class State { Idle, Sets, Text, Other } state = State::Idle;
    QStringList pending; // the sets of the entry being read
    qsizetype textStart = 0;
    const auto finish = [&](qsizetype textEnd) {
        if (state == State::Text && std::ssize(file.m_texts) < kMaxGames) {
            const auto index = qsizetype(file.m_texts.size());
            file.m_texts.push_back({textStart, textEnd - textStart});
            for (const QString &set : std::as_const(pending)) {
                if (std::ssize(file.m_sets) < kMaxGames && !file.m_sets.contains(set))
                    file.m_sets.insert(set, index);
            }
        }
        pending.clear();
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
                if (!name.isEmpty() && name.size() <= kMaxNameBytes && pending.size() < 10'000)
                    pending.append(QString::fromLatin1(name).toLower());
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
        state = State::Other;
    });
    finish(file.m_bytes.size());
    return file;
}

HistoryFile HistoryFile::read(const QString &hostPath)
{
    return parse(readSupportBytes(hostPath));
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
