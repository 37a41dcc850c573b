/*
 * Tests the option table and the functions that turn its rows into profile lines and back. Writing
 * goes from a row and its field text through profileLine; reading goes through matchProfileLine,
 * which returns the rows a line sets. Rows are matched by prefix if they take a value and by the
 * whole line if they do not, and readOrder() fixes the order of those tests. Much of the checking
 * guards against keywords that would catch each other's lines.
 */
#include "settings/optiontable.h"

#include <QSet>

#include <gtest/gtest.h>

// Texts in failure messages as text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const OptionRow &row(const QString &keyword)
{
    for (const OptionRow &r : optionTable()) {
        if (r.keyword == keyword)
            return r;
    }
    // The function returns a reference, so with no row to refer to it throws, and the test that
    // asked fails.
    throw std::logic_error("no such keyword");
}

// A value that fits the row's field, for lines built from the table.
QString sampleValue(const OptionRow &r)
{
    // There is no default branch, so a compiler can warn when a new kind is added without a
    // sample.
    switch (r.kind) {
    case ValueKind::None: return QString();
    case ValueKind::SoundCard: return u"5-Windows Sound System"_s;
    case ValueKind::Text: return u"Set Offset"_s;
    case ValueKind::List: return u"x y"_s;
    }
    return QString();
}

} // namespace

TEST(OptionTable, ShapeOfTheTable)
{
    const auto &table = optionTable();
    // Sets drop duplicates: if two of 35 rows shared a keyword or a check box, the size would come
    // out as 34.
    QSet<QString> keywords, boxes, fields;
    int valued = 0;
    for (const OptionRow &r : table) {
        keywords.insert(r.keyword);
        boxes.insert(r.checkBox);
        EXPECT_EQ(r.keyword, r.keyword.toLower()) << r.keyword.toStdString();
        if (r.kind != ValueKind::None) {
            ++valued;
            EXPECT_FALSE(r.valueField.isEmpty());
            fields.insert(r.valueField);
        } else {
            EXPECT_TRUE(r.valueField.isEmpty());
        }
    }
    EXPECT_EQ(valued, 15);
    EXPECT_EQ(keywords.size(), 35);
    EXPECT_EQ(boxes.size(), 35);
    EXPECT_EQ(fields.size(), 15);

    // The read order: positions 1 to 35 once each, the 15 prefix tests first.
    const auto &order = readOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Positions count from 1 and the index from 0, so order[14], the last prefix test, has
        // position 15.
        EXPECT_EQ(order[i]->readPosition, static_cast<int>(i) + 1);
        EXPECT_EQ(order[i]->readTest(), i < 15 ? ReadTest::Prefix : ReadTest::WholeLine);
    }
    EXPECT_EQ(order[0]->keyword, u"resolution"_s);
    EXPECT_EQ(order[12]->keyword, u"joy"_s);
    EXPECT_EQ(order[14]->keyword, u"gamma"_s);
    EXPECT_EQ(order[15]->keyword, u"noscanlines"_s);
    EXPECT_EQ(order[34]->keyword, u"mouse"_s);
}

TEST(OptionTable, EverySavedLinePassesExactlyOneTest)
{
    for (const OptionRow &r : optionTable()) {
        const QString line = profileLine(r, sampleValue(r));
        const std::vector<LineMatch> matches = matchProfileLine(line);
        // A bare option whose keyword began with "joy" would also pass the prefix test of joy and
        // give two matches here. Stopping on a wrong count also keeps matches[0] valid below.
        ASSERT_EQ(matches.size(), 1u) << line.toStdString();
        // Compares addresses, so a match must point at the table's own row and not at a copy.
        EXPECT_EQ(matches[0].row, &r) << line.toStdString();
    }
}

TEST(OptionTable, LineValue)
{
    // The value starts right after the first space: in "skiplines 1 2" that space is at index 9,
    // so the value runs from index 10 and keeps its own space.
    const std::pair<QString, QString> cases[] = {
        {u"resolution 640x480"_s, u"640x480"_s},
        {u"skiplines 1 2"_s, u"1 2"_s},            // further spaces belong to the value
        {u"resolution  640x480"_s, u" 640x480"_s}, // two spaces: the value begins with one
        {u"resolution "_s, QString()},
        {u"resolution"_s, u"resolution"_s}, // no space: the whole line
        {QString(), QString()},
        {u" x"_s, u"x"_s},
    };
    for (const auto &[line, value] : cases)
        EXPECT_EQ(lineValue(line), value) << line.toStdString();
}

TEST(OptionTable, LineTests)
{
    struct Case {
        QString line;
        QStringList keywords; // the rows it sets, in the order of the tests
        QString value;        // the value of the first (valued) match
    };
    // hotrod and hotrodse show why bare options need the whole line: a prefix test for hotrod
    // would accept "hotrodse" as well.
    const Case cases[] = {
        {u"resolution 640x480"_s, {u"resolution"_s}, u"640x480"_s},
        {u"srate 22050"_s, {u"sr"_s}, u"22050"_s}, // a prefix test needs no space after the keyword
        {u"joystick auto"_s, {u"joy"_s}, u"auto"_s},
        {u"resolution"_s, {u"resolution"_s}, u"resolution"_s},
        {u"noscanlines"_s, {u"noscanlines"_s}, QString()},
        {u"Noscanlines"_s, {}, QString()},  // letter case counts
        {u"noscanlines "_s, {}, QString()}, // a bare option is the whole line
        {u" noscanlines"_s, {}, QString()},
        {u"hotrod"_s, {u"hotrod"_s}, QString()},
        {u"hotrodse"_s, {u"hotrodse"_s}, QString()},
        {u" resolution 640x480"_s, {}, QString()},
        {u"RESOLUTION 640x480"_s, {}, QString()},
        {QString(), {}, QString()},
        {u"frobnicate"_s, {}, QString()},
    };
    for (const Case &c : cases) {
        const std::vector<LineMatch> matches = matchProfileLine(c.line);
        QStringList keywords;
        for (const LineMatch &m : matches)
            keywords.append(m.row->keyword);
        EXPECT_EQ(keywords, c.keywords) << c.line.toStdString();
        // A line that matches nothing has no first match to read a value from.
        if (!matches.empty()) {
            EXPECT_EQ(matches[0].value, c.value) << c.line.toStdString();
        }
    }
}

TEST(OptionTable, SoundCardMapping)
{
    const QStringList items = soundCardItems();
    // Stops the test on any other size, so that items[digit] stays within the list.
    ASSERT_EQ(items.size(), 7);
    for (int digit = 0; digit < 7; ++digit)
        EXPECT_EQ(soundCardItemFor(QString::number(digit)), items[digit]);
    // The text must be exactly one known digit. It is neither trimmed nor read as a number, so "
    // 3" and "01" find nothing.
    for (const QString &value : {u"7"_s, u"10"_s, u"01"_s, QString(), u"soundcard"_s, u" 3"_s, u"3 "_s, u"-"_s})
        EXPECT_EQ(soundCardItemFor(value), std::nullopt) << value.toStdString();
}

TEST(OptionTable, ProfileLines)
{
    struct Case {
        QString keyword;
        QString fieldText;
        QString line;
    };
    // A sound card entry is cut down to its digit, so "3-Ultrasound Max" is saved as 3. The "-" in
    // a volume of -12 is part of the number and stays. For " 1  2 " the line has two spaces after
    // the keyword: the separator and the value's own first space.
    const Case cases[] = {
        {u"noscanlines"_s, u"ignored"_s, u"noscanlines"_s},
        {u"resolution"_s, u"640x480"_s, u"resolution 640x480"_s},
        {u"depth"_s, QString(), u"depth "_s}, // a list without a choice: keyword and a space
        {u"skiplines"_s, u"Set Offset"_s, u"skiplines Set Offset"_s},
        {u"skipcolumns"_s, u" 1  2 "_s, u"skipcolumns  1  2 "_s}, // not trimmed
        {u"soundcard"_s, u"3-Ultrasound Max"_s, u"soundcard 3"_s},
        {u"soundcard"_s, QString(), u"soundcard "_s},
        {u"volume"_s, u"-12"_s, u"volume -12"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(profileLine(row(c.keyword), c.fieldText), c.line) << c.line.toStdString();
}

TEST(OptionTable, NumberItems)
{
    struct Case {
        int first, last;
        qsizetype count;
        QStringList head;
        QString back;
    };
    // Both ends belong to the list, so the count is last - first + 1: from -12 to 12 that is 25,
    // and from 1 to 1 it is a single item.
    const Case cases[] = {
        {-12, 12, 25, {u"-12"_s, u"-11"_s}, u"12"_s},
        {-8, 8, 17, {u"-8"_s}, u"8"_s},
        {-16, 16, 33, {u"-16"_s}, u"16"_s},
        {0, 100, 101, {u"0"_s, u"1"_s}, u"100"_s},
        {1, 1, 1, {u"1"_s}, u"1"_s},
    };
    for (const Case &c : cases) {
        const QStringList items = numberItems(c.first, c.last);
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.mid(0, c.head.size()), c.head);
        EXPECT_EQ(items.back(), c.back);
    }
    EXPECT_EQ(numberItems(-2, 2), (QStringList{u"-2"_s, u"-1"_s, u"0"_s, u"1"_s, u"2"_s}));
}
