#include "catalogue/catalogueline.h"
#include "platform/codepage437.h"
#include "support/qtprint.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(CatalogueLine, LineRules)
{
    struct Case {
        QString line;
        bool skipped;
        QString romSet; // for data lines
        QString title;
    };
    const Case cases[] = {
        {u"gamea   Game A (set 2)"_s, false, u"gamea"_s, u"Game A (set 2)"_s},
        {u"gamea   Game A  "_s, false, u"gamea"_s, u"Game A  "_s}, // trailing spaces stay
        {u"gamea"_s, false, QString(), u"gamea"_s},                // no space: the whole line
        {u" gamea Game A"_s, false, QString(), u"gamea Game A"_s}, // leading space: empty set name
        {u"10yard            \"10-Yard Fight (World, set 1)\""_s, false, u"10yard"_s,
         u"\"10-Yard Fight (World, set 1)\""_s},                   // quotes stay
        {u"gamea\tGameA"_s, false, QString(), u"gamea\tGameA"_s},  // a tab does not divide...
        {u"gamea\tGame A b"_s, false, u"gamea\tGame"_s, u"A b"_s}, // ...the first space does
        {QString(), false, QString(), QString()},                  // an empty line is a data line
        {u"gamea "_s, false, u"gamea"_s, QString()},
        {u"   "_s, false, QString(), QString()},
        {u"caf\u00e9 Caf\u00e9 \u00e9t\u00e9"_s, false, u"caf\u00e9"_s, u"Caf\u00e9 \u00e9t\u00e9"_s},
        {u"; a comment"_s, true, {}, {}},
        {u";"_s, true, {}, {}},
        {u"Name:             Description:"_s, true, {}, {}},
        {u"Name"_s, true, {}, {}},
        {u"Names of the games"_s, true, {}, {}},                  // begins with "Name"
        {u"name  Name Game"_s, false, u"name"_s, u"Name Game"_s}, // lower case is a data line
        {u"NAME  Upper"_s, false, u"NAME"_s, u"Upper"_s},
        {u" ;not a comment"_s, false, QString(), u";not a comment"_s},
        {u" Name x"_s, false, QString(), u"Name x"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(isSkippedLine(c.line), c.skipped);
        if (c.skipped)
            continue;
        const DataLine data = splitDataLine(c.line);
        EXPECT_EQ(data.romSet.toString(), c.romSet);
        EXPECT_EQ(data.title.toString(), c.title);
        EXPECT_FALSE(data.romSet.contains(u' '));
    }
}

TEST(CatalogueLine, CollationIgnoresCaseAndIsStable)
{
    QStringList titles{u"pac-man"_s,  u"Galaga"_s,  u"Pac-Man"_s, u"\"Zoo\""_s,   u"PAC-MAN"_s,   u"alpha"_s,
                       u"Pac-Land"_s, u"pac-man"_s, QString(),    u"\u00c9lan"_s, u"\u00e9lan"_s, u"Zebra"_s};
    sortTitles(titles);
    const QStringList expected{QString(),    u"\"Zoo\""_s, u"alpha"_s,   u"Galaga"_s, u"Pac-Land"_s,  u"PAC-MAN"_s,
                               u"Pac-Man"_s, u"pac-man"_s, u"pac-man"_s, u"Zebra"_s,  u"\u00c9lan"_s, u"\u00e9lan"_s};
    EXPECT_EQ(titles, expected);

    // A strict order: never both ways, equal only for the same text.
    for (const QString &a : expected) {
        EXPECT_FALSE(titleLess(a, a));
        for (const QString &b : expected) {
            if (a != b) {
                EXPECT_NE(titleLess(a, b), titleLess(b, a)) << a.toStdString() << " / " << b.toStdString();
            }
        }
    }
}

TEST(CatalogueLine, TheListsOrderIsTheComparisonsOrderBeyondTheFirstLetters)
{
    // Titles that begin alike for more than eight letters, differ only in case or past the eighth
    // letter, are cut short there, or repeat: the order made for the whole list must be the one
    // the comparison gives, stable for repeats.
    QStringList titles{u"\"Street Fighter II: The World Warrior\""_s,
                       u"\"Street Fighter II: the World Warrior\""_s,
                       u"\"Street Fighter II\""_s,
                       u"\"Street Fighter\""_s,
                       u"\"Street Fighter II: Champion Edition\""_s,
                       u"\"STREET FIGHTER II: CHAMPION EDITION\""_s,
                       u"\"Street Fighter II: Champion Edition\""_s,
                       u"\"Street"_s,
                       u"\"Street "_s,
                       u"\"Street Fighter II\u00e9\""_s,
                       u"\"Street Fighter II\u00c9\""_s,
                       u"\"Street Fighter II\u0000\""_s,
                       u"12345678"_s,
                       u"123456789"_s,
                       u"12345678\u0000"_s,
                       u"Pac-Man (Midway)"_s,
                       u"pac-man (midway)"_s,
                       u"Pac-Man (Midway, set 2)"_s};
    // Letters past Latin-1 among the first sixteen, which the order's quick test cannot tell
    // apart from each other or from "\u00ff".
    titles.append({u"Abc\u00ffz"_s, u"Abc\u0101a"_s, u"Abc\u0100b"_s, u"Abc\u2554"_s, u"Abc\u2554\u2554x"_s,
                   u"abc\u0391"_s, u"Abc\u03b1"_s, u"Abc\u00ff"_s});
    QFile fixture(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/listfull-45k.txt"));
    if (fixture.open(QIODevice::ReadOnly)) {
        for (const QByteArray &bytes : fixture.readAll().split('\n')) {
            const QString line = QString::fromUtf8(bytes).remove(u'\r');
            if (!line.isEmpty() && !isSkippedLine(line))
                titles.append(splitDataLine(line).title.toString());
        }
    }
    QStringList expected = titles;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return titleLess(a, b); });
    QStringList sorted = titles;
    sortTitles(sorted);
    EXPECT_EQ(sorted, expected);
}
