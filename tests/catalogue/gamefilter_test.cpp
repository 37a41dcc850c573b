/*
 * Checks the game listing's case-blind search and the type-ahead that jumps to a title, with
 * hand-written cases, naive searches as a reference and time limits. The tests append title and
 * set name pairs, usually sort them, and then compare the rows that a find returns. Those rows
 * index the listing in its current order, so a find made before a later append or sort no longer
 * describes it. Copied and moved listings are changed separately to show that neither side
 * disturbs the other. The type-ahead tests work on plain strings and need no listing.
 */
#include "catalogue/catalogueline.h"
#include "catalogue/gamefilter.h"
#include "support/bounds.h"
#include "support/qtprint.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// A small listing, sorted as the game list shows it.
GameListing smallListing()
{
    // Titles keep their quote marks here, and those marks count in the sort: "No quotes" comes
    // last because a quote mark sorts before any letter. One game has an empty set name, and one
    // title has quote marks inside it as well as around it.
    GameListing listing;
    listing.append(u"\"Pac-Man (Midway)\""_s, u"pacman");
    listing.append(u"\"Ms. Pac-Man\""_s, u"mspacman");
    listing.append(u"\"Galaga '88\""_s, u"galaga88");
    listing.append(u"\"Straße Ärger\""_s, u"strasse");
    listing.append(u"\"Tom's \"Big\" Game\""_s, u"bigtom");
    listing.append(u"No quotes"_s, u"");
    listing.sortByTitle();
    return listing;
}

// Turns the rows found back into titles, so that a failed case prints names rather than row
// numbers.
QStringList found(const GameListing &listing, const QString &text)
{
    return listing.titlesOf(listing.find(text));
}

} // namespace

TEST(GameListing, FindsTheTextInTitleOrSetNameWithoutCaseOrQuoteMarks)
{
    const GameListing listing = smallListing();
    // The cases below list their titles in row order, so a wrong sort stops the test here instead
    // of failing many of them for an unrelated reason.
    ASSERT_EQ(listing.titles(), (QStringList{u"\"Galaga '88\""_s, u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s,
                                             u"\"Straße Ärger\""_s, u"\"Tom's \"Big\" Game\""_s, u"No quotes"_s}));
    struct Case {
        QString text;
        QStringList found;
    };
    // Quote marks are dropped from both sides before comparing, including those inside a title,
    // which is why "big game" finds Tom's "Big" Game. "man " finds only Pac-Man (Midway), since
    // nothing follows the last "n" of Ms. Pac-Man once its quote mark is gone. "STRASSE" is found
    // by the set name. In the last group, "88galaga" would match if the title Galaga '88 ran
    // straight into its set name galaga88.
    const Case cases[] = {
        {u""_s, listing.titles()},
        {u"\""_s, listing.titles()}, // only quote marks: nothing to find, everything shown
        {u"\"\"\""_s, listing.titles()},
        {u"PAC"_s, {u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s}},
        {u"pAc-MaN"_s, {u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s}},
        {u"\"Ms. Pac-Man\""_s, {u"\"Ms. Pac-Man\""_s}}, // typed with its quote marks
        {u"\"ms"_s, {u"\"Ms. Pac-Man\""_s}},
        {u"man\""_s, {u"\"Ms. Pac-Man\""_s, u"\"Pac-Man (Midway)\""_s}},
        {u"man "_s, {u"\"Pac-Man (Midway)\""_s}}, // a space counts
        {u"mspac"_s, {u"\"Ms. Pac-Man\""_s}},     // by the set name only
        {u"88"_s, {u"\"Galaga '88\""_s}},         // in the title and the set name: listed once
        {u"big game"_s, {u"\"Tom's \"Big\" Game\""_s}},
        {u"bigtom"_s, {u"\"Tom's \"Big\" Game\""_s}},
        {u"ärger"_s, {u"\"Straße Ärger\""_s}},
        {u"STRASSE"_s, {u"\"Straße Ärger\""_s}},
        {u"no quotes"_s, {u"No quotes"_s}},
        {u"ms. pac-man\r\n"_s, {u"\"Ms. Pac-Man\""_s}}, // a pasted line with its line end
        // Never across the end of a title, a set name or a game.
        {u"88galaga"_s, {}},
        {u"'88galaga88"_s, {}},
        {u"mspacmanno"_s, {}},
        {u"midway)pacman"_s, {}},
        {u"zzz"_s, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(found(listing, c.text), c.found) << c.text.toStdString();
}

TEST(GameListing, SortingKeepsEachSetNameBesideItsTitle)
{
    GameListing listing;
    listing.append(u"\"Zaxxon\""_s, u"zaxxon");
    listing.append(u"\"Same\""_s, u"first");
    listing.append(u"\"alpha\""_s, u"a1");
    listing.append(u"\"Same\""_s, u"second");
    listing.append(u"solo"_s, u"");
    listing.append(u"\"Alpha\""_s, u"A2");
    listing.sortByTitle();
    // Titles that differ only in case are ordered by case, not by when they were added: "Alpha"
    // was appended last and still comes before "alpha". Identical titles keep the order they were
    // appended in, so "first" stays ahead of "second".
    const QStringList titles = {u"\"Alpha\""_s, u"\"alpha\""_s,  u"\"Same\""_s,
                                u"\"Same\""_s,  u"\"Zaxxon\""_s, u"solo"_s};
    // The set name of "solo" was appended empty. A null QString compares equal to an empty one, so
    // QString() fits either.
    const QStringList sets = {u"A2"_s, u"a1"_s, u"first"_s, u"second"_s, u"zaxxon"_s, QString()};
    ASSERT_EQ(listing.titles(), titles);
    for (qsizetype row = 0; row < listing.size(); ++row)
        EXPECT_EQ(listing.romSet(row), sets[row]) << row;
    // The search runs over the sorted games: its rows are rows of the list.
    EXPECT_EQ(listing.find(u"second"), (std::vector<qsizetype>{3}));
    // Every game but "solo" has an "a" in its title or set name, so a set name left behind by the
    // sort could go unnoticed here; the search for "second" is the one that ties a set name to its
    // row.
    EXPECT_EQ(listing.find(u"a"), (std::vector<qsizetype>{0, 1, 2, 3, 4}));
    EXPECT_EQ(listing.find(u"ALPHA"), (std::vector<qsizetype>{0, 1}));
}

TEST(GameListing, ACopyChangedAfterTheSortLeavesTheOriginalAsItWas)
{
    // A copy shares the titles until one of them changes.
    GameListing listing;
    for (int i = 0; i < 20'000; ++i)
        listing.append(u"\"Game %1\""_s.arg(i), u"set%1"_s.arg(i));
    listing.sortByTitle();
    GameListing changed = listing;
    changed.append(u"\"Zebra\""_s, u"zebra");
    changed.sortByTitle();
    // Assigning an empty listing over a copy must let go of the shared titles without clearing
    // them for the original.
    GameListing emptied = listing;
    emptied = GameListing();

    EXPECT_EQ(listing.size(), 20'000);
    EXPECT_EQ(changed.size(), 20'001);
    EXPECT_EQ(emptied.size(), 0);
    EXPECT_TRUE(listing.find(u"zebra").empty());
    // Z sorts after G, so the added game takes the row after the 20,000 old ones, which are rows 0
    // to 19,999.
    EXPECT_EQ(changed.find(u"zebra"), std::vector<qsizetype>{20'000});
    EXPECT_EQ(listing.find(u"game 19999").size(), 1u);
    EXPECT_EQ(changed.find(u"game 19999").size(), 1u);
    EXPECT_EQ(changed.title(20'000), u"\"Zebra\""_s);
    EXPECT_EQ(listing.title(0), u"\"Game 0\""_s);
}

TEST(GameListing, ACopyOfAnUnsortedListingAndAMovedFromListingStandOnTheirOwn)
{
    // A copy taken before the sort stands on its own too.
    GameListing listing;
    listing.append(u"\"Alpha\""_s, u"alpha");
    GameListing copy = listing;
    copy.append(u"\"Beta\""_s, u"beta");
    // Both sides get a game of their own after the copy and before either is sorted, so each sort
    // has to work on its own titles. "Gamma" must then be row 1 in one listing and absent from the
    // other.
    listing.append(u"\"Gamma\""_s, u"gamma");
    listing.sortByTitle();
    copy.sortByTitle();
    EXPECT_EQ(listing.titles(), (QStringList{u"\"Alpha\""_s, u"\"Gamma\""_s}));
    EXPECT_EQ(copy.titles(), (QStringList{u"\"Alpha\""_s, u"\"Beta\""_s}));
    EXPECT_EQ(copy.find(u"gamma"), std::vector<qsizetype>{});
    EXPECT_EQ(listing.find(u"gamma"), std::vector<qsizetype>{1});

    // Moved from: empty, and usable as a new listing.
    GameListing moved = std::move(listing);
    EXPECT_EQ(moved.find(u"gamma"), std::vector<qsizetype>{1});
    EXPECT_EQ(listing.size(), 0); // NOLINT(bugprone-use-after-move): what a moved-from listing is
    // The search runs before anything is appended again, so it must not rely on text that went
    // away with the move.
    EXPECT_TRUE(listing.find(u"a").empty());
    listing.append(u"\"Delta\""_s, u"delta");
    listing.sortByTitle();
    EXPECT_EQ(listing.find(u"delta"), std::vector<qsizetype>{0});
    GameListing assigned;
    assigned = std::move(moved);
    // Move assignment has to leave its source as empty as move construction does.
    EXPECT_TRUE(moved.find(u"a").empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(assigned.find(u"alpha"), std::vector<qsizetype>{0});
}

TEST(GameListing, EmptyListingFindsNothing)
{
    const GameListing listing;
    // An empty text means that everything is shown, which for an empty listing is still no rows.
    EXPECT_TRUE(listing.find(u"").empty());
    EXPECT_TRUE(listing.find(u"a").empty());
}

TEST(GameListing, RealListingFindsWhatAPlainSearchFinds)
{
    QFile fixture(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/listfull-45k.txt"));
    // The fixture lies outside the project directory, so its absence skips the test instead of
    // failing it.
    if (!fixture.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the 45k listing is not beside the project: " << fixture.fileName().toStdString();
    GameListing listing;
    for (const QByteArray &bytes : fixture.readAll().split('\n')) {
        // Splitting at the line feed leaves the carriage return of a CRLF line end in place; it
        // would otherwise stay on the line that is parsed.
        const QString line = QString::fromUtf8(bytes).remove(u'\r');
        if (line.isEmpty() || isSkippedLine(line))
            continue;
        const DataLine data = splitDataLine(line);
        listing.append(data.title.toString(), data.romSet);
    }
    listing.sortByTitle();
    // Without this check, a fixture that parsed to nothing would pass: both searches would agree
    // on an empty result.
    ASSERT_GT(listing.size(), 45000);

    for (const QString &text : {u"a"_s, u"PA"_s, u"pac-"_s, u"(us"_s, u"World, Set 2"_s, u"\"1942"_s, u"88"_s, u"sf2"_s,
                                u"nothing like it"_s}) {
        // The reference search drops quote marks from the text and from each title, as the
        // listing's own search does, so "1942 with a leading quote mark is looked for as 1942.
        const QString plain = QString(text).remove(u'"');
        std::vector<qsizetype> expected;
        // Rows are collected in ascending order, and the vectors are compared element by element,
        // so the order of the rows found is checked too.
        for (qsizetype row = 0; row < listing.size(); ++row) {
            const QString title = listing.title(row).remove(u'"');
            if (title.contains(plain, Qt::CaseInsensitive) || listing.romSet(row).contains(plain, Qt::CaseInsensitive))
                expected.push_back(row);
        }
        EXPECT_EQ(listing.find(text), expected) << text.toStdString();
    }
}

TEST(GameListing, RepetitiveTextsFindWhatAPlainSearchFinds)
{
    // Titles and texts made of few letters, where a match that fails late must go on from the
    // right place: every text against every title, as a plain search finds them.
    const QStringList titles = {u"aabaabaaab"_s, u"abababab"_s, u"aaaaaaaa"_s, u"abaabab"_s,  u"baaa"_s,
                                u"aabaaab"_s,    u"ab"_s,       u"b"_s,        u"abcabcabd"_s};
    // This listing is left unsorted on purpose of the comparison: row n must stay titles[n],
    // because the expected rows are counted over that list.
    GameListing listing;
    for (const QString &title : titles)
        listing.append(title, u"set");
    // Take "abcabd" in "abcabcabd": five letters match, then "c" stands where "d" is wanted. The
    // "ab" just read already begins the next match, which starts at index 3; starting afresh after
    // the failure would miss it. "bset" could match only by running from a title ending in "b"
    // into the set name, so it must find nothing.
    const QStringList texts = {u"a"_s,         u"b"_s,    u"aab"_s,        u"aaab"_s,   u"abaab"_s,   u"ababab"_s,
                               u"aaaaaaaaa"_s, u"abab"_s, u"baab"_s,       u"abcabd"_s, u"cabcabd"_s, u"abd"_s,
                               u"aabaaab"_s,   u"bset"_s, u"aabaabaaab"_s, u"baaab"_s};
    for (const QString &text : texts) {
        std::vector<qsizetype> expected;
        for (qsizetype row = 0; row < titles.size(); ++row) {
            // A case-sensitive search is enough as the reference, since all these titles and texts
            // are lower case.
            if (titles[row].contains(text) || u"set"_s.contains(text))
                expected.push_back(row);
        }
        EXPECT_EQ(listing.find(text), expected) << text.toStdString();
    }
}

TEST(GameListing, ALongPastedTextTakesTimeInProportionToTheListing)
{
    // 30 titles of 1 MiB of "a", and a pasted 32,766 "a" and one "b": a search that compares the
    // whole text at every place does about 10^12 comparisons (seconds); one that keeps what it has
    // matched looks at each byte a few times.
    GameListing listing;
    const QString title(1 << 20, u'a');
    for (int i = 0; i < 30; ++i)
        listing.append(title, u"set");
    const QString worst = QString(32766, u'a') + u'b';
    QElapsedTimer clock;
    clock.start();
    const std::vector<qsizetype> none = listing.find(worst);
    const qint64 worstMs = clock.elapsed();
    EXPECT_TRUE(none.empty());
    // The same length that does match, in the last title only.
    GameListing ending = listing;
    // The new title ends in more than 32,766 "a" and a "b", so the text matches at its very end.
    // The listing is not sorted, so this game is row 30, after rows 0 to 29.
    ending.append(QString(QString(1 << 20, u'a') + u'b'), u"end");
    clock.restart();
    EXPECT_EQ(ending.find(worst), std::vector<qsizetype>{30});
    const qint64 matchMs = clock.elapsed();
    std::cout << "[ find     ] 30 titles of 1 MiB, 32,766 \"a\" and a \"b\": " << worstMs << " ms (" << matchMs
              << " ms with a match at the end)\n";
    RecordProperty("worst_find_ms", static_cast<int>(worstMs));
    // The clock measures elapsed time, not processor time, so a heavily loaded machine counts
    // against this limit as well.
    EXPECT_LT(worstMs, test::kPromptMs);
    EXPECT_LT(matchMs, test::kPromptMs);
}

TEST(TypeAhead, BeginsWithTheTypedTextPastALeadingQuoteMark)
{
    struct Case {
        QString title, typed;
        bool begins;
    };
    // At most one leading quote mark is passed over on each side. Two typed marks leave one in
    // front of "pa", which "Pac-Man" does not begin with. A quote mark at the end is compared like
    // any other character, and a typed text longer than the title does not match.
    const Case cases[] = {
        {u"\"Pac-Man\""_s, u"pa"_s, true},        {u"\"Pac-Man\""_s, u"PAC-M"_s, true},
        {u"\"Pac-Man\""_s, u"\"pa"_s, true},      {u"Pac-Man"_s, u"pa"_s, true},
        {u"Pac-Man"_s, u"\"pa"_s, true},          {u"\"Pac-Man\""_s, u"ac"_s, false},
        {u"\"Pac-Man\""_s, u"\"\"pa"_s, false},   {u"\"\"Pac\""_s, u"pa"_s, false}, // one quote mark only
        {u"\"Pac-Man\""_s, u"pac-man\""_s, true}, {u"\"Pac\""_s, u"pac-man"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(beginsWithTyped(c.title, c.typed), c.begins)
            << c.title.toStdString() << " / " << c.typed.toStdString();
}

TEST(TypeAhead, FindsTheFirstTitleFromARowOnGoingRound)
{
    const QStringList titles = {u"\"Alpha\""_s, u"\"Beta\""_s, u"\"bravo\""_s, u"\"Charlie\""_s};
    struct Case {
        QString typed;
        qsizetype from, row;
    };
    // The starting row itself is looked at first: "b" from row 1 gives 1. From row 3 the search
    // passes Charlie, wraps to Alpha and stops at Beta, row 1. Starting rows just outside the
    // list, -1 and 4, are accepted, and -1 as a result means that no title matches.
    const Case cases[] = {
        {u"b"_s, 0, 1},  {u"b"_s, 1, 1},  {u"b"_s, 2, 2}, {u"b"_s, 3, 1}, // round to the top
        {u"br"_s, 0, 2}, {u"c"_s, -1, 3}, {u"a"_s, 4, 0}, {u"x"_s, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findTypedTitle(titles, c.typed, c.from), c.row) << c.typed.toStdString() << " from " << c.from;
    // With no titles there is no row to wrap round to, and the answer is again -1.
    EXPECT_EQ(findTypedTitle({}, u"a", 0), -1);
}
