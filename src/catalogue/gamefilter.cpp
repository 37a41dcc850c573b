/*
 * Keeps a game listing as parallel rows and finds rows in it by typed text. Titles are held as
 * text, while set names lie packed in one byte array cut up by their end offsets. Each append adds
 * to all three containers, so a row number means the same game in each, and sorting rebuilds them
 * together. The type-ahead functions at the end need no listing object and work on a plain list of
 * titles.
 */
#include "catalogue/gamefilter.h"

#include "catalogue/catalogueline.h"
#include "platform/codepage437.h"

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

QStringView withoutLeadingQuote(QStringView text)
{
    return text.startsWith(u'"') ? text.sliced(1) : text;
}

// Whether the text, its quote marks left out, holds what is looked for (no quote mark in it).
bool holds(QStringView text, QStringView wanted)
{
    // Nearly every title is quoted and holds no other quote mark: its inside is looked through
    // as it stands.
    if (text.startsWith(u'"'))
        text = text.sliced(1);
    if (text.endsWith(u'"'))
        text.chop(1);
    if (!text.contains(u'"'))
        return text.contains(wanted, Qt::CaseInsensitive);
    // Only a title with an inner quote mark pays for a copy: "The "Big" Game" is then found by
    // "the big game".
    return text.toString().remove(u'"').contains(wanted, Qt::CaseInsensitive);
}

} // namespace

QString findTextOf(QStringView typed)
{
    QString text = typed.toString();
    text.remove(u'"');
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

void GameListing::reserve(qsizetype games)
{
    // A negative count is taken as 0, since the cast to size_t below would turn it into a huge
    // one.
    m_titles.reserve(std::max<qsizetype>(games, 0));
    m_romSetEnds.reserve(std::size_t(std::max<qsizetype>(games, 0)));
}

void GameListing::append(QByteArrayView title, QByteArrayView romSet)
{
    m_titles.append(cp437::decode(title));
    m_romSetBytes.append(romSet);
    // The end is noted after the bytes are added: "pac" then "dkong" give ends 3 and 8. An empty
    // set name repeats the end before it.
    m_romSetEnds.push_back(quint32(m_romSetBytes.size()));
}

void GameListing::append(QStringView title, QStringView romSet)
{
    append(title.toString(), romSet.toString());
}

void GameListing::append(const QString &title, const QString &romSet)
{
    m_titles.append(title);
    // A character code page 437 has no byte for is kept as "?".
    for (const QChar c : romSet)
        m_romSetBytes.append(cp437::fromUnicode(c).value_or('?'));
    m_romSetEnds.push_back(quint32(m_romSetBytes.size()));
}

QByteArrayView GameListing::romSetBytes(qsizetype row) const
{
    // A set begins where the one before it ends: with ends 3 and 8, row 1 is the 5 bytes from 3.
    // The row must exist.
    const quint32 begin = row == 0 ? 0 : m_romSetEnds[std::size_t(row) - 1];
    return QByteArrayView(m_romSetBytes).sliced(begin, m_romSetEnds[std::size_t(row)] - begin);
}

QString GameListing::romSet(qsizetype row) const
{
    return cp437::decode(romSetBytes(row));
}

std::vector<qsizetype> GameListing::sortByTitle()
{
    std::vector<qsizetype> order = titleOrder(m_titles);
    QStringList titles;
    QByteArray setBytes;
    std::vector<quint32> setEnds;
    titles.reserve(size());
    setBytes.reserve(m_romSetBytes.size());
    setEnds.reserve(m_romSetEnds.size());
    for (const qsizetype row : order) {
        titles.append(std::move(m_titles[row]));
        // This still reads the old bytes and ends, so the members are replaced only after the
        // loop.
        setBytes.append(romSetBytes(row));
        setEnds.push_back(quint32(setBytes.size()));
    }
    m_titles = std::move(titles);
    m_romSetBytes = std::move(setBytes);
    m_romSetEnds = std::move(setEnds);
    return order;
}

std::vector<qsizetype> GameListing::find(QStringView text) const
{
    const QString wanted = findTextOf(text);
    std::vector<qsizetype> rows;
    QString romSet; // its storage reused from set to set
    for (qsizetype row = 0; row < size(); ++row) {
        // The set name is decoded only when the title does not match.
        if (!wanted.isEmpty() && !holds(m_titles[row], wanted)) {
            cp437::decode(romSetBytes(row), romSet);
            if (!romSet.contains(wanted, Qt::CaseInsensitive))
                continue;
        }
        rows.push_back(row);
    }
    return rows;
}

QStringList GameListing::titlesOf(const std::vector<qsizetype> &rows) const
{
    QStringList titles;
    titles.reserve(qsizetype(rows.size()));
    for (const qsizetype row : rows)
        titles.append(m_titles[row]);
    return titles;
}

bool beginsWithTyped(QStringView title, QStringView typed)
{
    return withoutLeadingQuote(title).startsWith(withoutLeadingQuote(typed), Qt::CaseInsensitive);
}

qsizetype findTypedTitle(const QStringList &titles, QStringView typed, qsizetype from)
{
    const qsizetype count = titles.size();
    if (count == 0)
        return -1;
    from = (from < 0 || from >= count) ? 0 : from;
    for (qsizetype n = 0; n < count; ++n) {
        // With 5 rows and from 3, the order is 3, 4, 0, 1, 2.
        const qsizetype row = (from + n) % count;
        if (beginsWithTyped(titles[row], typed))
            return row;
    }
    return -1;
}

} // namespace kivrel
