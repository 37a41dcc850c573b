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
    m_titles.reserve(std::max<qsizetype>(games, 0));
    m_romSets.reserve(std::max<qsizetype>(games, 0));
}

void GameListing::append(QByteArrayView title, QByteArrayView romSet)
{
    append(cp437::decode(title), cp437::decode(romSet));
}

void GameListing::append(QStringView title, QStringView romSet)
{
    append(title.toString(), romSet.toString());
}

void GameListing::append(const QString &title, const QString &romSet)
{
    m_titles.append(title);
    m_romSets.append(romSet);
}

std::vector<qsizetype> GameListing::sortByTitle()
{
    std::vector<qsizetype> order = titleOrder(m_titles);
    QStringList titles;
    QStringList romSets;
    titles.reserve(size());
    romSets.reserve(size());
    for (const qsizetype row : order) {
        titles.append(std::move(m_titles[row]));
        romSets.append(std::move(m_romSets[row]));
    }
    m_titles = std::move(titles);
    m_romSets = std::move(romSets);
    return order;
}

std::vector<qsizetype> GameListing::find(QStringView text) const
{
    const QString wanted = findTextOf(text);
    std::vector<qsizetype> rows;
    for (qsizetype row = 0; row < size(); ++row) {
        if (wanted.isEmpty() || holds(m_titles[row], wanted) || m_romSets[row].contains(wanted, Qt::CaseInsensitive))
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
        const qsizetype row = (from + n) % count;
        if (beginsWithTyped(titles[row], typed))
            return row;
    }
    return -1;
}

} // namespace kivrel
