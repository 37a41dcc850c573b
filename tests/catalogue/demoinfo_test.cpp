#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "platform/dosbox.h"
#include "scripts/infoscript.h"
#include "scripts/launch.h"
#include "support/headlessdosbox.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// One DOSBox start of MAKEINFO.BAT gives the game information and the game list; the catalogue
// script is the one Kivrel always writes, untouched.
TEST(DemoInfo, OneDosBoxStartOfTheInformationScriptBringsTheInformationAndTheList)
{
    if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
        GTEST_SKIP() << "dosbox is not installed: the run through DOSBox is skipped";
    const QString standIn = QStringLiteral(KIVREL_BINARY_DIR "/standin/STANDIN.EXE");
    ASSERT_TRUE(QFileInfo::exists(standIn)) << "the stand-in emulator was not built";

    test::TempDosDir tmp;
    tmp.mkdir(u"My Games/MAME"_s);
    ASSERT_TRUE(QFile::copy(standIn, tmp.host(u"My Games/MAME/MAME.EXE"_s)));
    const QString mameDir = tmp.dos(u"My Games/MAME"_s) + u'\\';
    FileSlot slot;
    writeListScript(slot, mameDir, u"MAME.EXE"_s);
    const QByteArray listScript = tmp.read(u"My Games/MAME/MAKELIST.BAT"_s);
    writeInfoScript(slot, mameDir, u"MAME.EXE"_s);
    EXPECT_TRUE(tmp.read(u"My Games/MAME/MAKEINFO.BAT"_s).endsWith("MAKELIST.BAT\r\n"));

    DosBoxProgramStart::Options options = headlessDosBox(tmp);
    DosBoxProgramStart dosbox(options);
    dosbox.start(infoCommand(mameDir), WindowStyle::NormalNoFocus);
    ASSERT_TRUE(dosbox.waitForLast(60'000)) << "DOSBox did not end: the catalogue script's EXIT was not reached";

    EXPECT_EQ(tmp.read(u"My Games/MAME/MAKELIST.BAT"_s), listScript);
    EXPECT_TRUE(tmp.read(u"My Games/MAME/QZFLIST.MGL"_s).contains("mspacman  \"Ms. Pac-Man\"\r\n"));
    const InfoListing info = readInfoFile(tmp.host(u"My Games/MAME/QZFINFO.TXT"_s));
    EXPECT_EQ(info.source, InfoSource::ListInfo);
    EXPECT_EQ(info.damagedBlocks, 0);
    ASSERT_EQ(info.games.size(), 5u);
    EXPECT_EQ(info.games[4].name, u"mspacman"_s);
    EXPECT_EQ(info.games[4].cloneOf, u"pacman"_s);
    // The stand-in has no -LISTCLONES: its error text lists no clones.
    EXPECT_TRUE(QFileInfo::exists(tmp.host(u"My Games/MAME/QZFCLONE.TXT"_s)));
    EXPECT_TRUE(readInfoFile(tmp.host(u"My Games/MAME/QZFCLONE.TXT"_s)).games.empty());
}
