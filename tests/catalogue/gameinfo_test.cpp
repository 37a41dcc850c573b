/*
 * Checks how the text an emulator prints about its games becomes an InfoListing. Text goes in from
 * memory through parseListInfo and parseListClones, or from disk through readInfoFile and
 * readEmulatorInfo, which chooses between an information file and a clones file. The result
 * carries the games in the order read, a count of damaged blocks, the kind of listing it came from
 * and, when a file could not be fully read, a failure text. Many tests put a sound block after a
 * broken or odd one, so they check both the block itself and that reading picks up again behind
 * it.
 */
#include "catalogue/gameinfo.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// Builds the expected value for a ROM line that gives a CRC. hasCrc is set whatever the number, so
// a CRC of 0 still counts as given here; noDump keeps its default, and a test that expects
// otherwise sets it afterwards.
RomFile rom(const char *name, qint64 size, quint32 crc, const char *merge = "")
{
    RomFile r;
    r.name = name;
    r.merge = merge;
    r.size = size;
    r.crc = crc;
    r.hasCrc = true;
    return r;
}

// Keeps the listing's order and any repeated names, so comparing the result with a list checks
// count, order and spelling in one go.
QStringList names(const InfoListing &listing)
{
    QStringList out;
    for (const GameInfo &g : listing.games)
        out << g.name;
    return out;
}

// Returns the first game of that name, or null when there is none. The pointer leads into
// listing.games, so it holds only while that listing lives and its vector is unchanged. The search
// is linear, which is fine for a few lookups.
const GameInfo *find(const InfoListing &listing, const QString &name)
{
    const auto it =
        std::find_if(listing.games.begin(), listing.games.end(), [&](const GameInfo &g) { return g.name == name; });
    return it == listing.games.end() ? nullptr : &*it;
}

} // namespace

// The same game written in different field orders and line layouts reads the same.
TEST(GameInfo, FieldOrderAndLayoutDoNotMatter)
{
    // Fields not set here stay at their defaults, so the comparison below also shows that nothing
    // is made up for fields the text lacks.
    GameInfo expected;
    expected.name = u"puckman"_s;
    expected.description = u"PuckMan (Japan set 1)"_s;
    expected.year = u"1980"_s;
    expected.manufacturer = u"Namco"_s;
    expected.cloneOf = u"pacman"_s;
    expected.romOf = u"pacman"_s;
    expected.driverStatus = u"good"_s;
    // The ROMs form an ordered list, which is why the layouts shuffle the fields around the two
    // ROM lines but keep pm1.6e ahead of pm1.6f. The text has no merge for the second one, so its
    // merge stays empty.
    expected.roms = {rom("pm1.6e", 4096, 0xfee263b3, "pacman.6e"), rom("pm1.6f", 4096, 0x39d1fc83)};

    // Between them the layouts also vary the spelling of values: the last one writes the
    // manufacturer without quotes and the CRC as FEE263B3, and both must give the same result as
    // the quoted and lower-case forms.
    const char *layouts[] = {
        // The usual layout, CR LF.
        "game (\r\n\tname puckman\r\n\tdescription \"PuckMan (Japan set 1)\"\r\n\tyear 1980\r\n"
        "\tmanufacturer \"Namco\"\r\n\tcloneof pacman\r\n\tromof pacman\r\n"
        "\trom ( name pm1.6e merge pacman.6e size 4096 crc fee263b3 )\r\n"
        "\trom ( name pm1.6f size 4096 crc 39d1fc83 )\r\n"
        "\tdriver ( status good color good sound good )\r\n)\r\n",
        // Fields shuffled, LF, unknown sections between them, the ROM's own fields in another order.
        "game (\n driver ( sound imperfect status good )\n rom ( crc fee263b3 size 4096 merge pacman.6e name pm1.6e "
        "region cpu1 offs 0 )\n chip ( type cpu name Z80 clock 3072000 )\n romof pacman\n"
        " video ( screen raster orientation vertical x 224 y 288 colors 16 freq 60.606061 )\n"
        " year 1980 manufacturer \"Namco\"\n input ( players 2 control joy8way buttons 1 coins 2 )\n"
        " dipswitch ( name \"Lives\" entry \"1\" entry \"2\" default \"2\" )\n"
        " rom ( name pm1.6f size 4096 crc 39d1fc83 )\n cloneof pacman sample ( name x.wav ) sampleof pacman\n"
        " history \"a ( tricky ) text\"\n description \"PuckMan (Japan set 1)\"\n name puckman\n)\n",
        // All on one line, fields and values separated by tabs and several spaces.
        "game ( name\tpuckman   description \"PuckMan (Japan set 1)\" year 1980 manufacturer Namco cloneof pacman "
        "romof pacman rom ( name pm1.6e merge pacman.6e size 4096 crc FEE263B3 ) rom ( name pm1.6f size 4096 crc "
        "39d1fc83 ) driver ( status good ) )",
    };
    // The second layout also gives the controls, the screen (its refresh rate too) and a history text.
    GameInfo fuller = expected;
    fuller.players = 2;
    fuller.control = u"joy8way"_s;
    fuller.buttons = 1;
    fuller.coins = 2;
    fuller.screen = u"raster"_s;
    fuller.orientation = u"vertical"_s;
    // Written with the same digits as the freq field in the second layout, so that text and
    // literal stand for the same number.
    fuller.refreshRate = 60.606061;
    fuller.history = u"a ( tricky ) text"_s;
    fuller.sampleOf = u"pacman"_s; // the samples of the DOS builds are words; a block of them is skipped
    for (const char *text : layouts) {
        SCOPED_TRACE(text);
        const InfoListing listing = parseListInfo(text);
        // An ASSERT, because the element access further down needs a game to be there.
        ASSERT_EQ(listing.games.size(), 1u);
        EXPECT_EQ(listing.damagedBlocks, 0);
        EXPECT_FALSE(listing.failure);
        // The test text == layouts[1] compares addresses, not characters. It works because text is
        // a copy of the pointer held in the array, so only the second round expects the fuller
        // game.
        EXPECT_EQ(listing.games[0], text == layouts[1] ? fuller : expected);
    }
}

TEST(GameInfo, ResourcesAreBiosSetsAndOtherTopLevelSectionsAreSkipped)
{
    // The emulator block has a name field like the others, yet must give no game. The resource
    // block is read like a game but is marked as a BIOS set.
    const InfoListing listing = parseListInfo("emulator (\r\n\tname \"MAME\"\r\n\tversion 0.37\r\n)\r\n\r\n"
                                              "resource (\r\n\tname neogeo\r\n\tdescription \"Neo-Geo\"\r\n"
                                              "\trom ( name sp-s2.sp1 size 131072 crc 9036d879 )\r\n)\r\n\r\n"
                                              "game (\r\n\tname nam1975\r\n\tdescription \"NAM-1975\"\r\n"
                                              "\tromof neogeo\r\n\trom ( name 001-p1.bin size 524288 crc cc9fc951 )\r\n"
                                              ")\r\n");
    ASSERT_EQ(names(listing), (QStringList{u"neogeo"_s, u"nam1975"_s}));
    EXPECT_TRUE(listing.games[0].isBios);
    EXPECT_FALSE(listing.games[1].isBios);
    // Taking ROMs from a BIOS set is not the same as being a clone: romof alone fills romOf and
    // leaves cloneOf empty.
    EXPECT_EQ(listing.games[1].romOf, u"neogeo"_s);
    EXPECT_TRUE(listing.games[1].cloneOf.isEmpty());
    EXPECT_EQ(listing.games[0].roms, (std::vector<RomFile>{rom("sp-s2.sp1", 131072, 0x9036d879)}));
}

TEST(GameInfo, QuotedStringsResolveTheirEscapes)
{
    // The field's text as it stands in the listing, with its quotes if it has some, and the title
    // it should give.
    struct Case {
        const char *written;
        QString title;
    };
    // The raw strings use the delimiter x because some values end in a parenthesis followed by a
    // quote, as in "Pac-Man (Midway)", and that pair would end a plain raw string early. Inside
    // them a backslash reaches the parser as it is; the one ordinary string holds the real byte
    // 0x82.
    const Case cases[] = {
        {R"x("Pac-Man (Midway)")x", u"Pac-Man (Midway)"_s},
        {R"x("The \"Real\" Ghostbusters")x", u"The \"Real\" Ghostbusters"_s},
        {R"x("back\\slash")x", u"back\\slash"_s},
        {R"x("caf\x82")x", u"caf\u00e9"_s},             // a code page 437 byte written as an escape
        {"\"caf\x82\"", u"caf\u00e9"_s},                // the same byte as it is
        {R"x("two\nlines\ttab")x", u"two lines tab"_s}, // control characters become spaces
        {R"x("octal \101")x", u"octal A"_s},
        {R"x("")x", QString()},
        {"Bare", u"Bare"_s}, // a single word needs no quotes
        {R"x("ends with \\")x", u"ends with \\"_s},
        {R"x("a ) b ( c")x", u"a ) b ( c"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        // The year after the description shows that the string ended where it should. If the last
        // pair of backslashes in "ends with \\" were taken to escape the closing quote, the string
        // would run on over the year field.
        const QByteArray text = "game ( name g description " + QByteArray(c.written) + " year 1981 )\n";
        const InfoListing listing = parseListInfo(text);
        ASSERT_EQ(listing.games.size(), 1u);
        EXPECT_EQ(listing.games[0].description, c.title);
        EXPECT_EQ(listing.games[0].year, u"1981"_s);
    }
}

TEST(GameInfo, NoDumpsAndFilesWithoutCrc)
{
    // The index of a ROM below is its place in this text, from a.bin at 0 to abc_6-1.2k at 5. A
    // nodump mark occurs both behind the word flags and on its own.
    const InfoListing listing = parseListInfo("game ( name g\n"
                                              " rom ( name a.bin size 16 crc 00000000 )\n"
                                              " rom ( name b.bin size 16 flags nodump )\n"
                                              " rom ( name c.bin size 16 crc 1234abcd flags baddump )\n"
                                              " rom ( name d.bin size 16 )\n"
                                              " rom ( name e.bin size 16 crc 0x00000001 nodump )\n"
                                              " rom ( name abc_6-1.2k merge abc 6-1.2k size 4 crc 4bd5e808 )\n)\n");
    ASSERT_EQ(listing.games.size(), 1u);
    const std::vector<RomFile> &roms = listing.games[0].roms;
    ASSERT_EQ(roms.size(), 6u);
    // The unquoted merge name runs over two words, "abc 6-1.2k", and stops where the size key
    // begins.
    EXPECT_EQ(roms[5], rom("abc_6-1.2k", 4, 0x4bd5e808, "abc 6-1.2k")); // a name with a space, unquoted
    EXPECT_TRUE(roms[0].noDump);                                        // a CRC of 0: the old builds' "no good dump"
    EXPECT_TRUE(roms[1].noDump);
    // Being marked as undumped does not make up a CRC: the line gives none, so hasCrc stays false.
    EXPECT_FALSE(roms[1].hasCrc);
    EXPECT_FALSE(roms[2].noDump); // a bad dump is still needed
    EXPECT_EQ(roms[2].crc, 0x1234abcdu);
    EXPECT_FALSE(roms[3].noDump); // no CRC known: needed, checked by size only
    EXPECT_FALSE(roms[3].hasCrc);
    EXPECT_EQ(roms[3].size, 16);
    EXPECT_TRUE(roms[4].noDump);
    // The nodump mark does not wipe a CRC that was given: 0x00000001 is read, prefix and all, and
    // kept beside it.
    EXPECT_EQ(roms[4].crc, 1u);
}

// Nearly every ROM line is written one way ("name N [merge M] size S crc C )") and is read by a
// shorter way; a line that is nearly so reads as any other line does.
TEST(GameInfo, RomLinesWrittenTheCommonWayAndNearlySoReadAlike)
{
    // A name of 255 bytes is the longest that is accepted. The table adds one more n to it, making
    // 256, and expects the whole block to be damaged, not the name to be cut.
    const QByteArray name22(22, 'n');
    const QByteArray name23(23, 'n');
    const QByteArray name255(255, 'n');
    struct Case {
        const char *what;
        QByteArray line;             // inside "rom ( … )"
        std::optional<RomFile> read; // nothing: the block is damaged
    };
    // A CRC written as 00000000 marks the ROM as undumped, yet it was written, so hasCrc stays
    // true as rom() sets it.
    RomFile noDump = rom("z.bin", 16, 0);
    noDump.noDump = true;
    // Filled by hand because rom() sets hasCrc, which must stay false for a line without a CRC.
    RomFile withoutCrc;
    withoutCrc.name = "w.bin";
    withoutCrc.size = 16;
    // The bounds are tested on both sides. A size of 1099511627776, which is 2 to the power of 40,
    // is read, and one more damages the block. A CRC may be shorter than eight digits, 1f giving
    // 0x1f, but nine digits are refused; a 0x prefix does not count as digits. A closing
    // parenthesis needs a space before it, so 11111111) is not a CRC followed by an end.
    const Case cases[] = {
        {"the common way", "name a.bin size 4096 crc 39d1fc83", rom("a.bin", 4096, 0x39d1fc83)},
        {"with a merge", "name a.bin merge p.bin size 4 crc 0000000f", rom("a.bin", 4, 0xf, "p.bin")},
        {"capital digits, tabs, line breaks", "name\ta.bin\tsize 4\r\n crc ABCDEF12", rom("a.bin", 4, 0xabcdef12)},
        {"a CRC of 0", "name z.bin size 16 crc 00000000", noDump},
        {"the largest size", "name a size 1099511627776 crc 11111111", rom("a", 1099511627776LL, 0x11111111)},
        {"over the largest size", "name a size 1099511627777 crc 11111111", std::nullopt},
        {"a name in 22 bytes", "name " + name22 + " size 1 crc 11111111", rom(name22.constData(), 1, 0x11111111)},
        {"a name in 23 bytes", "name " + name23 + " size 1 crc 11111111", rom(name23.constData(), 1, 0x11111111)},
        {"the longest name", "name " + name255 + " size 1 crc 11111111", rom(name255.constData(), 1, 0x11111111)},
        {"a name too long", "name " + name255 + "n size 1 crc 11111111", std::nullopt},
        {"a name of two words", "name a b size 1 crc 11111111", rom("a b", 1, 0x11111111)},
        {"a long name of words", "name " + name22 + " " + name22 + " size 1 crc 11111111",
         rom(QByteArray(name22 + ' ' + name22).constData(), 1, 0x11111111)},
        {"a quoted name", "name \"a b\" size 1 crc 11111111", rom("a b", 1, 0x11111111)},
        {"the size after the CRC", "name a crc 11111111 size 1", rom("a", 1, 0x11111111)},
        {"a short CRC", "name a size 1 crc 1f", rom("a", 1, 0x1f)},
        {"a CRC with 0x", "name a size 1 crc 0x0000001f", rom("a", 1, 0x1f)},
        {"a CRC of 9 digits", "name a size 1 crc 123456789", std::nullopt},
        {"no CRC", "name w.bin size 16", withoutCrc},
        {"flags after", "name z.bin size 16 crc 11111111 flags nodump",
         [] {
             // The lambda is called on the spot, so that a ROM with one field changed can be built
             // inside the table's initializer.
             RomFile r = rom("z.bin", 16, 0x11111111);
             r.noDump = true;
             return r;
         }()},
        {"the end stuck to the CRC", "name a size 1 crc 11111111)", std::nullopt},
        {"a name that is a parenthesis", "name ( size 1 crc 11111111", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The second game is there in every round. When the ROM line is refused, it shows that the
        // rest of the file is still read.
        const InfoListing listing =
            parseListInfo(QByteArray("game ( name g rom ( " + c.line + " ) )\ngame ( name next )\n"));
        // An empty optional means the line must cost its whole block: g is missing altogether, not
        // kept without its ROM.
        if (!c.read) {
            EXPECT_EQ(listing.damagedBlocks, 1);
            EXPECT_EQ(names(listing), QStringList{u"next"_s});
            continue;
        }
        EXPECT_EQ(listing.damagedBlocks, 0);
        ASSERT_EQ(names(listing), (QStringList{u"g"_s, u"next"_s}));
        ASSERT_EQ(listing.games[0].roms.size(), 1u);
        EXPECT_EQ(listing.games[0].roms[0], *c.read);
    }
}

// Each damaged block is left out and counted; the blocks around it are read.
TEST(GameInfo, ADamagedBlockCostsOnlyThatBlock)
{
    // One sound block goes before and one after each damaged text. The later one holds a ROM line,
    // so a parser that finds its name but loses its place inside it is caught too.
    const char *good1 = "game (\r\n\tname first\r\n\tdescription \"First\"\r\n)\r\n";
    const char *good2 = "game (\r\n\tname last\r\n\tdescription \"Last\"\r\n"
                        "\trom ( name l.bin size 1 crc 11111111 )\r\n)\r\n";
    struct Case {
        const char *what;
        const char *damaged;
    };
    // Many of these stop in the middle of a section, a string or a key, so the next thing the
    // parser meets is the start of the following game. That start must end the broken block even
    // when two sections are still open, as in the dipswitch row, and must not be taken as the
    // value of a dangling key such as year.
    const Case cases[] = {
        {"unclosed block", "game (\r\n\tname broken\r\n\tdescription \"Broken\"\r\n"},
        {"unclosed ROM line", "game (\r\n\tname broken\r\n\trom ( name a size 1 crc 1\r\n"},
        {"unclosed ROM line, then the block's end", "game (\r\n\tname broken\r\n\trom ( name a size 1\r\n)\r\n"},
        {"unclosed quote", "game (\r\n\tname broken\r\n\tdescription \"Broken\r\n)\r\n"},
        {"no name", "game (\r\n\tdescription \"Nameless\"\r\n)\r\n"},
        {"size not a number", "game (\r\n\tname broken\r\n\trom ( name a size 1k crc 1 )\r\n)\r\n"},
        {"crc not hexadecimal", "game (\r\n\tname broken\r\n\trom ( name a size 1 crc xyz )\r\n)\r\n"},
        {"crc too long", "game (\r\n\tname broken\r\n\trom ( name a size 1 crc 123456789 )\r\n)\r\n"},
        {"ROM without a name", "game (\r\n\tname broken\r\n\trom ( size 1 crc 1 )\r\n)\r\n"},
        {"field without value before the next block", "game (\r\n\tname broken\r\n\tyear\r\n"},
        {"cut in the middle of a ROM line", "game (\r\n\tname broken\r\n\trom ( name a si"},
        {"name too long",
         "game (\r\n\tname "
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n)\r\n"},
        {"driver section unclosed", "game (\r\n\tname broken\r\n\tdriver ( status good\r\n"},
        {"driver section cut after a key", "game (\r\n\tname broken\r\n\tdriver ( status\r\n"},
        {"other section unclosed", "game (\r\n\tname broken\r\n\tchip ( type cpu name z80\r\n"},
        {"other section unclosed, inside it", "game (\r\n\tname broken\r\n\tdipswitch ( entry ( x\r\n"},
        {"ROM line cut after its name's key", "game (\r\n\tname broken\r\n\trom ( name\r\n"},
        {"a string where a field belongs", "game (\r\n\tname broken\r\n\t\"stray\" x\r\n)\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The line break after the damaged text puts the next game at the start of a line, and it
        // also ends a word that was cut short, such as "si".
        const QByteArray text = QByteArray(good1) + "\r\n" + c.damaged + "\r\n" + good2;
        const InfoListing listing = parseListInfo(text);
        EXPECT_EQ(names(listing), (QStringList{u"first"_s, u"last"_s}));
        // Exactly one, however many sections were left open: the count is of blocks, not of errors
        // within them.
        EXPECT_EQ(listing.damagedBlocks, 1);
        ASSERT_EQ(listing.games.size(), 2u);
        EXPECT_EQ(listing.games[1].roms.size(), 1u);
    }
    // Garbage between the blocks and before the first costs nothing.
    const InfoListing noisy =
        parseListInfo(QByteArray(QByteArray("\xff\xfe junk ) ) ( \"x\r\n") + good1 + "42 ) \r\n" + good2));
    // The noise holds stray parentheses and a quote that is never closed on its line. Neither may
    // swallow the game that begins on the next line.
    EXPECT_EQ(names(noisy), (QStringList{u"first"_s, u"last"_s}));
}

TEST(GameInfo, TitlesAreBoundedAndTooManyRomsDamageTheBlock)
{
    // Far beyond the bound for a title. Too long a description is cut and the game kept, whereas
    // too long a name costs the block.
    const QByteArray longTitle(100'000, 'x');
    InfoListing listing = parseListInfo(QByteArray("game ( name g description \"" + longTitle + "\" )"));
    ASSERT_EQ(listing.games.size(), 1u);
    EXPECT_EQ(listing.games[0].description.size(), kMaxTextChars);

    // The loop includes its upper bound, so the block holds one ROM more than kMaxRomsPerGame. The
    // lines are identical, which shows that repeated names count towards the limit as well.
    QByteArray many = "game ( name huge\n";
    for (qsizetype i = 0; i <= kMaxRomsPerGame; ++i)
        many += " rom ( name r size 1 crc 1 )\n";
    many += ")\ngame ( name after )\n";
    listing = parseListInfo(many);
    // The game with too many ROMs is dropped whole; it is not kept with a shortened list.
    EXPECT_EQ(names(listing), QStringList{u"after"_s});
    EXPECT_EQ(listing.damagedBlocks, 1);
}

TEST(GameInfo, ListClonesGivesParentsOnly)
{
    // A row counts when it has exactly two words; blanks at its end do not matter. The heading and
    // the empty line are passed over without being counted.
    const InfoListing listing = parseListClones("Name:    Clone of:\r\n"
                                                "puckman  pacman  \r\n"
                                                "npacmod  pacman\r\n"
                                                "mspacmab mspacman\r\n"
                                                "\r\n"
                                                "lonely\r\n"
                                                "too many words\r\n");
    EXPECT_EQ(listing.source, InfoSource::ListClones);
    EXPECT_EQ(names(listing), (QStringList{u"puckman"_s, u"npacmod"_s, u"mspacmab"_s}));
    EXPECT_EQ(listing.games[2].cloneOf, u"mspacman"_s);
    // This listing names only a parent, which fills both cloneOf and romOf.
    EXPECT_EQ(listing.games[2].romOf, u"mspacman"_s);
    EXPECT_TRUE(listing.games[2].roms.empty());
    // The two are the row with one word, "lonely", and the row with three, "too many words".
    EXPECT_EQ(listing.damagedBlocks, 2);
}

TEST(GameInfo, ReadInfoFileTellsTheKindsApartAndSaysWhyItCannotRead)
{
    test::TempDosDir dir;
    dir.write(u"info.txt"_s, "game (\r\n\tname pacman\r\n)\r\n");
    dir.write(u"clones.txt"_s, "Name:    Clone of:\r\npuckman  pacman\r\n");
    // The source tells a caller how much to expect: a clones listing has names and parents but no
    // titles or ROMs.
    EXPECT_EQ(readInfoFile(dir.host(u"info.txt"_s)).source, InfoSource::ListInfo);
    EXPECT_EQ(names(readInfoFile(dir.host(u"info.txt"_s))), QStringList{u"pacman"_s});
    EXPECT_EQ(readInfoFile(dir.host(u"clones.txt"_s)).source, InfoSource::ListClones);
    // Asked for one particular file, readInfoFile treats its absence as a failure and names the
    // file. readEmulatorInfo, tested below, takes the absence of both its files as nothing to
    // report.
    const InfoListing missing = readInfoFile(dir.host(u"none.txt"_s));
    ASSERT_TRUE(missing.failure);
    EXPECT_TRUE(missing.failure->contains(u"none.txt"_s));
    EXPECT_TRUE(missing.games.empty());
}

// The emulator's information when it has it, its clones when it has only those, else the words.
TEST(GameInfo, EmulatorInfoPrefersTheInformationOverTheClones)
{
    test::TempDosDir dir;
    const QByteArray info = "game (\r\n\tname pacman\r\n)\r\n";
    const QByteArray clones = "Name:    Clone of:\r\npuckman  pacman\r\n";
    // What an emulator prints when it does not know the option. It starts with the word game, but
    // a quoted string follows instead of a parenthesis, so it must not be taken for a block.
    const QByteArray refused = "game \"-listinfo\" not supported\r\nERROR: the game cannot be run.\r\n";
    struct Case {
        QByteArray info, clones;
        InfoSource source;
        QStringList names;
    };
    // The clones are used when the information file gives no game, be it a refusal or an empty
    // file. When both hold refusals the result is an empty listing whose source is ListInfo.
    const Case cases[] = {
        {info, clones, InfoSource::ListInfo, {u"pacman"_s}},
        {refused, clones, InfoSource::ListClones, {u"puckman"_s}},
        {QByteArray(), clones, InfoSource::ListClones, {u"puckman"_s}},
        {refused, refused, InfoSource::ListInfo, {}},
    };
    for (const Case &c : cases) {
        // Both files are written anew in each round, so no row sees what the one before it left
        // behind.
        dir.write(u"QZFINFO.TXT"_s, c.info);
        dir.write(u"QZFCLONE.TXT"_s, c.clones);
        const InfoListing got = readEmulatorInfo(dir.host(u"QZFINFO.TXT"_s), dir.host(u"QZFCLONE.TXT"_s));
        EXPECT_EQ(got.source, c.source);
        EXPECT_EQ(names(got), c.names);
        // An emulator that answers neither option is no failure of reading: nothing to say.
        EXPECT_FALSE(got.failure) << got.failure->toStdString();
    }
    // Neither file exists here. That gives an empty listing without a failure, the same answer as
    // from an emulator that knows neither option.
    const InfoListing none = readEmulatorInfo(dir.host(u"none"_s), dir.host(u"none2"_s));
    EXPECT_TRUE(none.games.empty());
    EXPECT_FALSE(none.failure);
}

// What lies in the information's place but is no ordinary file is refused at once and said, never
// waited on (a pipe) nor read (a device); the other file still gives what it holds.
TEST(EmulatorInfoFiles, WhatIsNoOrdinaryFileIsRefusedAndSaid)
{
    const QByteArray clones = "Name:    Clone of:\r\npuckman  pacman\r\n";
    const QByteArray refused = "game \"-listclones\" not supported\r\n";
    // make receives both paths and sets up what the case needs, which may be one file only; the
    // other one is then simply absent.
    struct Case {
        const char *name;
        std::function<void(const QString &info, const QString &clones)> make;
        QString unread;  // the file the failure names
        QString why;     // a word of its reason
        QStringList got; // the sets read all the same
    };
    // Keeps the pipes alive while the reading is under way and lets the loop ask them afterwards
    // whether a reader had waited.
    std::vector<std::unique_ptr<test::PrivateFifo>> fifos;
    // An ASSERT may only stand in a function that returns void, and here it leaves just this
    // lambda; the test body goes on after it.
    const auto fifo = [&fifos](const QString &path) {
        fifos.push_back(std::make_unique<test::PrivateFifo>(path));
        ASSERT_TRUE(fifos.back()->made());
    };
    const auto write = [](const QString &path, const QByteArray &bytes) {
        // The file is closed when this object goes out of scope, so its bytes are on hand before
        // anything reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The lambdas hold references to fifos, clones, refused and the two helpers, so the table must
    // not outlive this test body. Where the information is refused but the clones can be read, the
    // sets of the clones come back together with the failure.
    const Case cases[] = {
        {"the information a pipe",
         [&](const QString &info, const QString &c) {
             fifo(info);
             write(c, clones);
         },
         u"QZFINFO.TXT"_s,
         u"pipe"_s,
         {u"puckman"_s}},
        {"the clones a pipe",
         [&](const QString &info, const QString &c) {
             // The information must be readable but hold no game, since that is what sends the
             // reader on to the clones, where the pipe lies.
             write(info, refused);
             fifo(c);
         },
         u"QZFCLONE.TXT"_s,
         u"pipe"_s,
         {}},
        {"the information a link to a pipe",
         [&](const QString &info, const QString &c) {
             // The pipe lies beside the expected name and a link takes its place, so a check that
             // looked only at the link itself would miss what it leads to.
             fifo(info + u".target"_s);
             ASSERT_TRUE(QFile::link(info + u".target"_s, info));
             write(c, clones);
         },
         u"QZFINFO.TXT"_s,
         u"pipe"_s,
         {u"puckman"_s}},
        {"the information a link to a device",
         [&](const QString &info, const QString &) { ASSERT_TRUE(QFile::link(u"/dev/null"_s, info)); },
         u"QZFINFO.TXT"_s,
         u"device"_s,
         {}},
        {"the information a folder",
         [&](const QString &info, const QString &) { ASSERT_TRUE(QDir().mkdir(info)); },
         u"QZFINFO.TXT"_s,
         u"folder"_s,
         {}},
        {"the information larger than is read",
         [&](const QString &info, const QString &) {
             // The file starts with a sound block, yet no set is expected: a file over the limit
             // is refused whole, not read up to the limit.
             write(info, "game ( name pacman )\r\n");
             // Grows the file to one byte over the limit without writing that much; the added part
             // reads as zero bytes.
             ASSERT_EQ(::truncate(QFile::encodeName(info).constData(), kMaxInfoFileBytes + 1), 0);
         },
         u"QZFINFO.TXT"_s,
         u"256 MiB"_s,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, because a pipe, link or folder left in place would get in
        // the way of the next one.
        test::TempDosDir dir;
        const QString info = dir.host(u"QZFINFO.TXT"_s);
        c.make(info, dir.host(u"QZFCLONE.TXT"_s));
        const InfoListing got = readEmulatorInfo(info, dir.host(u"QZFCLONE.TXT"_s));
        EXPECT_EQ(names(got), c.got);
        // Ends the test when there is no failure text, since the lines below dereference it.
        ASSERT_TRUE(got.failure);
        EXPECT_TRUE(got.failure->contains(c.unread)) << got.failure->toStdString();
        EXPECT_TRUE(got.failure->contains(c.why)) << got.failure->toStdString();
        for (const auto &f : fifos)
            EXPECT_EQ(f->blockedReaders(), 0) << "a reader waited on the pipe";
        // Drops this case's pipes before its folder goes, and leaves the next case to check only
        // its own.
        fifos.clear();
    }
}

// More sets than are kept: the first ones are kept, and the cut is said. The listing is large
// enough to be read in parts, so the cut falls in a later part.
TEST(EmulatorInfoFiles, MoreSetsThanAreKeptAreCutAndSaid)
{
    // The loop below includes its upper bound, which gives kMaxGames + 1 blocks. Each takes 50
    // bytes plus the digits of its number, so 64 bytes a block is room enough and the array need
    // not grow on the way.
    QByteArray many;
    many.reserve((kMaxGames + 1) * 64);
    for (qsizetype i = 0; i <= kMaxGames; ++i)
        many += "game ( name g" + QByteArray::number(i) + " description \"A title long enough\" )\n";
    test::TempDosDir dir;
    dir.write(u"QZFINFO.TXT"_s, many);
    const InfoListing got = readEmulatorInfo(dir.host(u"QZFINFO.TXT"_s), dir.host(u"QZFCLONE.TXT"_s));
    // std::ssize gives a signed count, to match the signed limit it is compared with.
    ASSERT_EQ(std::ssize(got.games), kMaxGames);
    EXPECT_EQ(got.games.front().name, u"g0"_s);
    // Numbering starts at 0, so the last set kept is g followed by kMaxGames - 1, and the one left
    // out is the set numbered kMaxGames.
    EXPECT_EQ(got.games.back().name, u"g%1"_s.arg(kMaxGames - 1));
    ASSERT_TRUE(got.failure);
    EXPECT_TRUE(got.failure->contains(QString::number(kMaxGames))) << got.failure->toStdString();
}

// A large listing reads the same from its file as from memory: every set in order, damaged blocks
// (unclosed, a field without its value, a section never closed, a block begun on the same line as
// the last one's end) counted once, and a block with a field of a megabyte read whole.
TEST(GameInfo, ALargeListingReadsTheSameFromItsFileAsFromMemory)
{
    // The listing is built together with its expected outcome: each branch below adds to bytes and
    // records either a name or one more damaged block. The two must stay in step when a branch is
    // changed.
    QByteArray bytes = "emulator (\r\n\tname \"MAME\"\r\n)\r\n\r\n";
    QStringList expected;
    qsizetype damaged = 0;
    for (int i = 0; bytes.size() < 12'000'000; ++i) {
        const QByteArray name = "set" + QByteArray::number(i);
        // Everything of a set except its closing parenthesis, so that each branch can end it in
        // its own way. Title, year, parent and ROM name follow from the number, which lets a set
        // read later be checked against its own name.
        const QByteArray block = (i % 5 == 0 ? "resource (" : "game (") + QByteArray("\r\n\tname ") + name +
                                 "\r\n\tdescription \"Title " + name + "\"\r\n\tyear 198" + QByteArray::number(i % 10) +
                                 "\r\n\tcloneof p" + QByteArray::number(i % 7) + "\r\n\trom ( name a" + name +
                                 ".bin size 1024 crc 0000abcd )\r\n";
        // The branches are tried in order, so a number that divides by more than one of these
        // takes the first. Set 0 divides by each of them and so is an unclosed block.
        if (i % 997 == 0) {
            bytes += block; // never closed: the next block begins inside it
            ++damaged;
        } else if (i % 1009 == 0) {
            bytes += block + "\tyear\r\n)\r\n\r\n";
            ++damaged;
        } else if (i % 1013 == 0) {
            // Both names are expected and damaged stays as it was: a block that begins right
            // behind the closing parenthesis of another, on the same line, is read as a set of its
            // own.
            bytes += block + ") game ( name x" + name + " )\r\n"; // read, then a damaged one-line block
            expected << QString::fromLatin1(name) << u"x"_s + QString::fromLatin1(name);
        } else if (i % 1019 == 0) {
            bytes += block + "\tchip ( type cpu\r\n\r\n"; // a section never closed, nor its block
            ++damaged;
        } else if (i == 20'000) {
            // A field of more than a megabyte, not kept.
            bytes += block + "\tcomment \"" + QByteArray(1'200'000, 'c') + "\"\r\n)\r\n\r\n";
            expected << QString::fromLatin1(name);
        } else {
            bytes += block + ")\r\n\r\n";
            expected << QString::fromLatin1(name);
        }
    }
    test::TempDosDir dir;
    dir.write(u"QZFINFO.TXT"_s, bytes);
    // Both ways of reading are held against the same expected names and damage count, so a
    // difference between them shows as one of the two failing.
    const std::pair<const char *, InfoListing> readings[] = {
        {"from memory", parseListInfo(bytes)},
        {"from its file", readInfoFile(dir.host(u"QZFINFO.TXT"_s))},
    };
    for (const auto &[how, got] : readings) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(got.failure);
        EXPECT_EQ(got.damagedBlocks, damaged);
        QStringList names;
        for (const GameInfo &g : got.games)
            names << g.name;
        // Ends the test on a wrong count before the full lists are compared, so tens of thousands
        // of names are not printed for it.
        ASSERT_EQ(names.size(), expected.size());
        EXPECT_EQ(names, expected);
        const GameInfo &last = got.games.back();
        EXPECT_EQ(last.description, u"Title "_s + last.name);
        // The last digit of the year is i % 10, which is also the last character of the name:
        // set20007 would have 1987. This and the title check need the last set to be an ordinary
        // one, as the extra x sets carry a name only. Changing the size limit of the loop moves
        // which set comes last.
        EXPECT_EQ(last.year, u"198"_s + last.name.back());
        ASSERT_EQ(last.roms.size(), 1u);
        EXPECT_EQ(last.roms[0].name, QByteArray("a" + last.name.toLatin1() + ".bin"));
        EXPECT_EQ(last.roms[0].crc, 0xabcdu);
        const auto large =
            std::find_if(got.games.begin(), got.games.end(), [](const GameInfo &g) { return g.name == u"set20000"_s; });
        ASSERT_NE(large, got.games.end());
        // The set behind the large one is looked at next, so it has to exist.
        ASSERT_NE(large + 1, got.games.end());
        // 20001 falls into the ordinary branch, so its set must follow directly. It shows that
        // reading found its place again after the long field.
        EXPECT_EQ((large + 1)->description, u"Title set20001"_s);
    }
}

// The information listing of real size and shape: every block reads, none is damaged.
TEST(GameInfo, RealListingOf39kGames)
{
    // The path is put together from string literals at compile time. Without the fixture, or
    // without the xz program, the test is skipped, not failed.
    const QString fixture = QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/listinfo-39k.txt.xz");
    if (!QFileInfo::exists(fixture))
        GTEST_SKIP() << "the fixture " << fixture.toStdString() << " is not beside the project";
    QProcess xz;
    xz.start(u"xz"_s, {u"-dc"_s, fixture});
    if (!xz.waitForStarted())
        GTEST_SKIP() << "xz is not installed";
    // Waits up to a minute. QProcess collects the output while it waits, so the program does not
    // stall on a full pipe, and the whole text can be fetched afterwards.
    ASSERT_TRUE(xz.waitForFinished(60'000));
    const QByteArray bytes = xz.readAllStandardOutput();
    // Stops here when unpacking gave nothing or too little, so the counts below are not blamed on
    // the parser.
    ASSERT_GT(bytes.size(), 20'000'000);

    const InfoListing listing = parseListInfo(bytes);
    EXPECT_FALSE(listing.failure);
    EXPECT_EQ(listing.damagedBlocks, 0);
    const auto bios =
        std::count_if(listing.games.begin(), listing.games.end(), [](const GameInfo &g) { return g.isBios; });
    const auto clones = std::count_if(listing.games.begin(), listing.games.end(),
                                      [](const GameInfo &g) { return !g.cloneOf.isEmpty(); });
    std::size_t roms = 0;
    for (const GameInfo &g : listing.games)
        roms += g.roms.size();
    // BIOS sets stand in the same list as the games and are taken off first: 39,372 games and 74
    // BIOS sets make 39,446 entries.
    EXPECT_EQ(std::ssize(listing.games) - bios, 39'372);
    EXPECT_EQ(bios, 74);
    EXPECT_EQ(clones, 26'051);
    EXPECT_EQ(roms, 328'949u);

    const GameInfo *lions = find(listing, u"100lions"_s);
    ASSERT_TRUE(lions);
    EXPECT_EQ(lions->romOf, u"aristmk6"_s);
    EXPECT_EQ(lions->manufacturer, u"Aristocrat"_s);
    ASSERT_FALSE(lions->roms.empty());
    // The merge name may be the same as the ROM's own name, and is kept all the same.
    EXPECT_EQ(lions->roms[0], rom("24013001_right.u83", 2097152, 0xe97afedf, "24013001_right.u83"));
    // A set name made up of digits stays text, with its leading zeros.
    const GameInfo *first = find(listing, u"005"_s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->driverStatus, u"good"_s);
    EXPECT_EQ(first->roms.size(), 23u);
}

// The controls, the screen and the history text, as the DOS builds write them: the input block's
// flags stand alone, older builds name other controls, the history is one escaped line.
TEST(GameInfo, InputVideoAndHistory)
{
    // A 0 or an empty string stands for a field that the block does not give.
    struct Case {
        const char *block;
        int players;
        const char *control;
        int buttons;
        int coins;
        const char *screen;
        const char *orientation;
    };
    // service and tilt are flags without a value, so the word after them must be read as the next
    // key: in "service players 4" the players are still 4. Of two controls the first is kept, dial
    // and not paddle. A players value that is no number gives 0 and the game is kept, unlike a ROM
    // size, where it costs the block.
    const Case cases[] = {
        {"input ( players 2 control joy8way buttons 2 coins 2 )", 2, "joy8way", 2, 2, "", ""},
        {"input ( players 1 control joy4way buttons 1 coins 1 service tilt )", 1, "joy4way", 1, 1, "", ""},
        {"input ( players 2 control trackball buttons 1 coins 3 tilt )", 2, "trackball", 1, 3, "", ""},
        {"input ( service players 4 control dial control paddle buttons 3 )", 4, "dial", 3, 0, "", ""},
        {"input ( players lots control lightgun )", 0, "lightgun", 0, 0, "", ""},
        {"video ( screen raster orientation vertical x 224 y 288 colors 16 freq 60.606060 )", 0, "", 0, 0, "raster",
         "vertical"},
        {"video ( screen vector orientation horizontal freq 40 )", 0, "", 0, 0, "vector", "horizontal"},
        {"input ( players 2 control joy8way buttons 2 coins 2 )\n\tvideo ( screen raster orientation horizontal )", 2,
         "joy8way", 2, 2, "raster", "horizontal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        // The ROM line behind the block and the game behind that one show that the section ended
        // at its own parenthesis.
        const QByteArray text = "game ( name g description \"G\" " + QByteArray(c.block) +
                                " rom ( name a.1 size 4096 crc 12345678 ) )\ngame ( name next )\n";
        const InfoListing listing = parseListInfo(text);
        ASSERT_EQ(names(listing), (QStringList{u"g"_s, u"next"_s}));
        const GameInfo &g = listing.games[0];
        EXPECT_EQ(g.players, c.players);
        EXPECT_EQ(g.control, QString::fromLatin1(c.control));
        EXPECT_EQ(g.buttons, c.buttons);
        EXPECT_EQ(g.coins, c.coins);
        EXPECT_EQ(g.screen, QString::fromLatin1(c.screen));
        EXPECT_EQ(g.orientation, QString::fromLatin1(c.orientation));
        EXPECT_EQ(g.roms.size(), 1u); // the ROM after the block is read
    }

    // The history keeps its line breaks (escaped, and a CR LF escaped as one) and its quotes;
    // other control characters are spaces; a code page 437 byte is its letter.
    const InfoListing listing =
        parseListInfo("game (\r\n\tname pacman\r\n\thistory \"Pac-Man (c) 1980 Namco.\\n\\n\\\"Waka\\\"\\tcaf\\x82"
                      "\\r\\nend\"\r\n\tinput ( players 2 control joy4way buttons 0 coins 2 )\r\n)\r\n");
    ASSERT_EQ(listing.games.size(), 1u);
    // The same escapes end differently in a title, where a line break becomes a space. Here \n
    // stays a line break, \r\n becomes a single one, \t a space and \x82 the letter é.
    EXPECT_EQ(listing.games[0].history, u"Pac-Man (c) 1980 Namco.\n\n\"Waka\" caf\u00e9\nend"_s);
    EXPECT_EQ(listing.games[0].players, 2);

    // A history beyond its bound is cut there: far longer than a title may be, but bounded.
    const QByteArray longText(kMaxHistoryChars + 500, 'h');
    const QByteArray longGame = "game ( name g history \"" + longText + "\" year 1981 )";
    const InfoListing long_ = parseListInfo(longGame);
    ASSERT_EQ(long_.games.size(), 1u);
    EXPECT_EQ(long_.games[0].history.size(), kMaxHistoryChars);
    // The cut limits only what is kept. Reading goes on to the closing quote, so the year behind
    // the long text is still found.
    EXPECT_EQ(long_.games[0].year, u"1981"_s);

    // An input block cut short by the next game damages its own block only.
    const InfoListing cut = parseListInfo("game ( name a input ( players 2 control\ngame ( name b )\n");
    EXPECT_EQ(names(cut), QStringList{u"b"_s});
    EXPECT_EQ(cut.damagedBlocks, 1);
}
