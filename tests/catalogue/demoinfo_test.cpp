#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "support/qtprint.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

// The stand-in's game information (the text STANDIN.EXE writes for "-LISTINFO") read and checked
// against the demo folder the build makes: the demo shows each result of the check.
TEST(DemoInfo, TheDemoShowsGoodBadAndMissingSets)
{
    QFile exe(QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE"));
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly)) << "build the standin target first";
    const QByteArray bytes = exe.readAll();
    const qsizetype begin = bytes.indexOf("game (\r\n");
    ASSERT_GE(begin, 0);
    const InfoListing info = parseListInfo(QByteArrayView(bytes).sliced(begin));
    EXPECT_EQ(info.damagedBlocks, 0);
    ASSERT_EQ(info.games.size(), 5u);

    const CheckRun run = checkRoms(info.games, QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME/ROMS"));
    const QHash<QString, SetCheck> &r = run.state.results;
    EXPECT_EQ(r[u"pacman"_s].status, RomStatus::Good);
    EXPECT_EQ(r[u"dkong"_s].status, RomStatus::Good);
    EXPECT_EQ(r[u"mspacman"_s].status, RomStatus::Good); // a clone, all its files in its parent's archive
    EXPECT_EQ(r[u"invaders"_s].status, RomStatus::Missing);
    EXPECT_EQ(r[u"galaga"_s].status, RomStatus::Bad);
    const QStringList lines = problemLines(r[u"galaga"_s]);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"gg1_2b.3m: wrong CRC (expected: "_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"gg1_4b.2l: not found"_s);

    for (const char *picture : {"pacman.png", "dkong.png"}) {
        QFile png(QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME/SNAP/") + QLatin1StringView(picture));
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << picture;
        EXPECT_TRUE(png.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) << picture;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral(KIVREL_BINARY_DIR "/demo/MAME/SNAP/galaga.png")));
}
