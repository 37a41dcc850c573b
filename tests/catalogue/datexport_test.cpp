#include "catalogue/datexport.h"
#include "catalogue/gameinfo.h"
#include "support/qtprint.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

RomFile rom(const char *name, qint64 size, quint32 crc, bool noDump = false, const char *merge = "")
{
    RomFile r;
    r.name = name;
    r.merge = merge;
    r.size = size;
    r.crc = crc;
    r.hasCrc = true;
    r.noDump = noDump;
    return r;
}

// A BIOS set, a parent, a clone merging a file of its parent, a game using the BIOS with a file
// name holding spaces and a file without a good dump, and titles with quotes and odd letters.
std::vector<GameInfo> sets()
{
    GameInfo neogeo;
    neogeo.name = u"neogeo"_s;
    neogeo.description = u"Neo-Geo"_s;
    neogeo.isBios = true;
    neogeo.roms = {rom("sp-s2.sp1", 131072, 0x9036d879)};
    GameInfo pacman;
    pacman.name = u"pacman"_s;
    pacman.description = u"Pac-Man (Midway)"_s;
    pacman.year = u"1980"_s;
    pacman.manufacturer = u"Namco (Midway license)"_s;
    pacman.roms = {rom("pacman.6e", 4096, 0xc1e6ab10), rom("82s123.7f", 32, 0x2fc650bd)};
    pacman.samples = {u"fire.wav"_s, u"engine 1.wav"_s};
    GameInfo clone;
    clone.name = u"puckman"_s;
    clone.description = u"The \"Real\" PuckMan \\ caf\u00e9"_s;
    clone.year = u"198?"_s;
    clone.cloneOf = u"pacman"_s;
    clone.romOf = u"pacman"_s;
    clone.sampleOf = u"pacman"_s;
    clone.roms = {rom("pm1.6e", 4096, 0xfee263b3), rom("82s123.7f", 32, 0x2fc650bd, false, "82s123.7f")};
    GameInfo nam;
    nam.name = u"nam1975"_s;
    nam.description = u"NAM-1975 <&>"_s;
    nam.romOf = u"neogeo"_s;
    nam.roms = {rom("001 p1.bin", 524288, 0xcc9fc951), rom("pal.bin", 260, 0, true)};
    RomFile unknown = rom("nocrc.bin", 1024, 0, true);
    unknown.hasCrc = false;
    nam.roms.push_back(unknown);
    return {neogeo, pacman, clone, nam};
}

const DatHeader kHeader{u"MAME.EXE"_s, u"MAME.EXE (C:\\MAME\\) \"sets\""_s, u"2026-12-14"_s};

} // namespace

// The text form read back by Kivrel's own information reader gives the same sets, files and CRCs.
TEST(DatExport, ClrMameProReadsBackAsTheSameSets)
{
    const std::vector<GameInfo> games = sets();
    const QByteArray dat = clrMameProDat(kHeader, games);
    EXPECT_TRUE(dat.startsWith("clrmamepro (\r\n\tname \"MAME.EXE\"\r\n"));
    EXPECT_TRUE(dat.contains("\trom ( name \"001 p1.bin\" size 524288 crc cc9fc951 )\r\n")); // quoted: a space
    EXPECT_TRUE(dat.contains("\trom ( name pal.bin size 260 crc 00000000 flags nodump )\r\n"));
    EXPECT_TRUE(dat.contains("resource (\r\n\tname neogeo\r\n"));
    EXPECT_TRUE(dat.contains("\tsample fire.wav\r\n\tsample \"engine 1.wav\"\r\n)\r\n"));
    EXPECT_TRUE(dat.contains("\tromof pacman\r\n\tsampleof pacman\r\n"));
    EXPECT_FALSE(dat.contains("\n\n")); // CR LF throughout
    const InfoListing back = parseListInfo(dat);
    EXPECT_EQ(back.damagedBlocks, 0);
    ASSERT_EQ(back.games.size(), games.size());
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(games[i].name.toStdString());
        EXPECT_EQ(back.games[i], games[i]);
    }
}

TEST(DatExport, LogiqxXmlIsWellFormedAndHoldsTheSets)
{
    const QByteArray xml = logiqxDat(kHeader, sets());
    QXmlStreamReader reader(xml);
    QStringList games;
    QStringList noDumps;
    QString bios;
    QString cloneOf;
    QString description;
    QString sampleOf;
    QStringList samples;
    qsizetype roms = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"game") {
            games << attributes.value(u"name"_s).toString();
            if (attributes.value(u"isbios"_s) == u"yes")
                bios = attributes.value(u"name"_s).toString();
            if (attributes.hasAttribute(u"cloneof"_s))
                cloneOf = attributes.value(u"name"_s) + u'>' + attributes.value(u"cloneof"_s);
            if (attributes.hasAttribute(u"sampleof"_s))
                sampleOf = attributes.value(u"name"_s) + u'>' + attributes.value(u"sampleof"_s);
        } else if (reader.name() == u"sample") {
            samples << games.last() + u':' + attributes.value(u"name"_s);
        } else if (reader.name() == u"rom") {
            ++roms;
            if (attributes.value(u"status"_s) == u"nodump")
                noDumps << attributes.value(u"name"_s).toString();
        } else if (reader.name() == u"description" && games.size() == 3) {
            description = reader.readElementText();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(games, (QStringList{u"neogeo"_s, u"pacman"_s, u"puckman"_s, u"nam1975"_s}));
    EXPECT_EQ(bios, u"neogeo"_s);
    EXPECT_EQ(cloneOf, u"puckman>pacman"_s);
    EXPECT_EQ(noDumps, (QStringList{u"pal.bin"_s, u"nocrc.bin"_s}));
    EXPECT_EQ(roms, 8);
    EXPECT_EQ(sampleOf, u"puckman>pacman"_s);
    EXPECT_EQ(samples, (QStringList{u"pacman:fire.wav"_s, u"pacman:engine 1.wav"_s}));
    EXPECT_EQ(description, u"The \"Real\" PuckMan \\ caf\u00e9"_s);
    EXPECT_TRUE(xml.contains("NAM-1975 &lt;&amp;&gt;"));
    EXPECT_TRUE(xml.contains("<!DOCTYPE datafile"));
}
