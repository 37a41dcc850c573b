// What the real DOS emulator 0.37b16 answered, recorded beside the project: its information read
// whole, and its sixteen free ROM sets checked as its own "-verifysets" found them.

#include "catalogue/datexport.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

const QString kRecorded = QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/dos-0.37b16");

// The recorded information, unpacked; empty when it (or xz) is not there.
QByteArray recordedInformation()
{
    const QString packed = kRecorded + u"/output/listinfo.txt.xz"_s;
    if (!QFileInfo::exists(packed))
        return {};
    QProcess xz;
    xz.start(u"xz"_s, {u"-dc"_s, packed});
    if (!xz.waitForStarted() || !xz.waitForFinished(60'000))
        return {};
    return xz.readAllStandardOutput();
}

} // namespace

TEST(RealEmulator, ItsInformationIsReadWhole)
{
    const QByteArray bytes = recordedInformation();
    if (bytes.isEmpty())
        GTEST_SKIP() << "the real emulator's information is not beside the project";
    const InfoListing listing = parseListInfo(bytes);
    EXPECT_FALSE(listing.failure);
    EXPECT_EQ(listing.damagedBlocks, 0);
    const auto resources =
        std::count_if(listing.games.begin(), listing.games.end(), [](const GameInfo &g) { return g.isBios; });
    EXPECT_EQ(std::ssize(listing.games) - resources, 3008);
    EXPECT_EQ(resources, 4);
    const auto pacman = std::find_if(listing.games.begin(), listing.games.end(),
                                     [](const GameInfo &g) { return g.name == u"pacman"_s; });
    ASSERT_NE(pacman, listing.games.end());
    EXPECT_EQ(pacman->description, u"PuckMan (Japan set 1)"_s);
    EXPECT_EQ(pacman->orientation, u"vertical"_s);
    EXPECT_FALSE(pacman->roms.empty());
    // The samples, which a ROM manager's DAT carries on: 116 games share another's, 167 name theirs.
    EXPECT_EQ(std::count_if(listing.games.begin(), listing.games.end(),
                            [](const GameInfo &g) { return !g.sampleOf.isEmpty(); }),
              116);
    EXPECT_EQ(std::count_if(listing.games.begin(), listing.games.end(),
                            [](const GameInfo &g) { return !g.samples.isEmpty(); }),
              167);
    const QByteArray dat = clrMameProDat(DatHeader{u"MAME.EXE"_s, u"0.37b16"_s, {}}, listing.games);
    const InfoListing back = parseListInfo(dat);
    ASSERT_EQ(back.games.size(), listing.games.size());
    for (std::size_t i = 0; i < back.games.size(); ++i) {
        EXPECT_EQ(back.games[i].sampleOf, listing.games[i].sampleOf) << i;
        EXPECT_EQ(back.games[i].samples, listing.games[i].samples) << i;
    }
}

TEST(RealEmulator, ItsFreeSetsAreCheckedAsItsOwnVerifySetsFoundThem)
{
    const QByteArray bytes = recordedInformation();
    if (bytes.isEmpty())
        GTEST_SKIP() << "the real emulator's information is not beside the project";
    const InfoListing listing = parseListInfo(bytes);
    const CheckRun run = checkRoms(listing.games, kRecorded + u"/ROMS"_s);

    // "romset robby is good" … "16 romsets found, 14 were OK."; the sets not there are skipped.
    const QStringList good{u"robby"_s,    u"gridlee"_s, u"sidetrac"_s, u"targ"_s,    u"spectar"_s,
                           u"hardhat"_s,  u"circus"_s,  u"robotbwl"_s, u"crash"_s,   u"ripcord"_s,
                           u"starfire"_s, u"fireone"_s, u"victory"_s,  u"victorba"_s};
    for (const QString &set : good) {
        ASSERT_TRUE(run.state.results.contains(set)) << set.toStdString();
        EXPECT_EQ(run.state.results[set].status, RomStatus::Good) << set.toStdString();
    }
    for (const QString &set : {u"fax"_s, u"looping"_s}) {
        ASSERT_TRUE(run.state.results.contains(set)) << set.toStdString();
        EXPECT_EQ(run.state.results[set].status, RomStatus::Bad) << set.toStdString();
    }
    // As the emulator starts them: fax has every file, one of the wrong size (it warns and runs);
    // looping lacks files ("required files are missing, the game cannot be run").
    EXPECT_TRUE(runsWithWarnings(run.state.results[u"fax"_s]));
    EXPECT_TRUE(emulatorRuns(run.state.results[u"fax"_s]));
    EXPECT_FALSE(runsWithWarnings(run.state.results[u"looping"_s]));
    EXPECT_FALSE(emulatorRuns(run.state.results[u"looping"_s]));
    EXPECT_EQ(verdictWord(run.state.results[u"looping"_s]), u"Bad (cannot run)"_s);
    // "fxl1-11d.32 4096 bytes 54fc873d INCORRECT LENGTH: 2048"
    const std::vector<RomProblem> &fax = run.state.results[u"fax"_s].problems;
    EXPECT_TRUE(std::any_of(fax.begin(), fax.end(), [](const RomProblem &p) {
        return p.file == "fxl1-11d.32" && p.kind == RomProblem::WrongSize && p.expectedSize == 4096 &&
               p.foundSize == 2048;
    })) << problemLines(run.state.results[u"fax"_s]).join(u"; "_s).toStdString();
    // "vli3.5a NOT FOUND" … "cop.bin WRONG LENGTH (expected: 00001000 found: 00000400)"
    const std::vector<RomProblem> &looping = run.state.results[u"looping"_s].problems;
    for (const char *missing : {"vli3.5a", "vli1.2a", "l056-6.9a", "vli9-5.8a", "i-o.13c"})
        EXPECT_TRUE(std::any_of(looping.begin(), looping.end(), [missing](const RomProblem &p) {
            return p.file == missing && p.kind == RomProblem::NotFound;
        })) << missing;
    // "cop.bin WRONG CRC (expected: bbfd26d5 found: d47fecec)" beside it: both are named.
    EXPECT_TRUE(std::any_of(looping.begin(), looping.end(), [](const RomProblem &p) {
        return p.file == "cop.bin" && p.kind == RomProblem::WrongSize && p.expectedSize == 0x1000 &&
               p.foundSize == 0x400;
    })) << problemLines(run.state.results[u"looping"_s]).join(u"; "_s).toStdString();
    EXPECT_TRUE(std::any_of(looping.begin(), looping.end(), [](const RomProblem &p) {
        return p.file == "cop.bin" && p.kind == RomProblem::WrongCrc && p.expectedCrc == 0xbbfd26d5 &&
               p.foundCrc == 0xd47fecec;
    })) << problemLines(run.state.results[u"looping"_s]).join(u"; "_s).toStdString();
    // Every other set of the information is Missing: none of its files is there.
    const auto missing = std::count_if(run.state.results.begin(), run.state.results.end(),
                                       [](const SetCheck &c) { return c.status == RomStatus::Missing; });
    EXPECT_EQ(missing, qsizetype(run.state.results.size()) - 16);
}
