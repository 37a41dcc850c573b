/*
 * Checks that a StartReading, given just a program folder, hands over the same location and game
 * listing as the direct calls readLocationFile and readAllTitles. The tests lay out a temporary
 * program and emulator folder through Folders, take the expected values with the direct calls,
 * then build a StartReading on those folders and compare. A result is handed over once and only
 * for the folder it was read for; any other request is answered with nullopt.
 */
#include "catalogue/startreading.h"
#include "platform/failure.h"
#include "platform/fileslot.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;
using kivrel::test::TempDosDir;

namespace {

// A program folder whose location file names an emulator folder "My Emu" holding a catalogue.
struct Folders {
    Folders()
    {
        tmp.mkdir(u"prog"_s);
        tmp.write(u"My Emu/QZFLIST.MGL"_s, crlf({u"Name:     Description:"_s, u"pacman    \"Pac-Man\""_s,
                                                 u"dkong     \"Donkey Kong\""_s, u"dkongx    \"Donkey Kong\""_s}));
        writeLocation(emuDir());
    }
    // The folder must end in a backslash, since MAME.EXE is appended to it as it stands; emuDir()
    // adds one.
    void writeLocation(const QString &dir) const
    {
        tmp.write(u"prog/QXCONFIG.CFG"_s,
                  crlf({u"MamePath="_s + dir + u"MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir="_s + dir}));
    }
    QString programDir() const { return tmp.dos(u"prog"_s); }
    QString emuDir() const { return tmp.dos(u"My Emu"_s) + u'\\'; }

    TempDosDir tmp;
};

QStringList titlesOf(const Listing &listing)
{
    return listing.games.titles();
}

} // namespace

TEST(StartReading, GivesWhatTheStartWouldReadOnceAndOnlyForTheSameFolders)
{
    Folders f;
    FileSlot slot;
    const Location expected = readLocationFile(slot, f.programDir(), Location());
    const Listing expectedListing = readAllTitles(slot, f.emuDir());
    ASSERT_EQ(expectedListing.games.size(), 3);

    {
        StartReading reading(f.programDir());
        EXPECT_EQ(reading.takeLocation(f.tmp.dos(u"elsewhere"_s)), std::nullopt); // another program folder
        // The refused call above used nothing up: the right folder still gets the location.
        const std::optional<Location> location = reading.takeLocation(f.programDir());
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(*location, expected);
        EXPECT_EQ(reading.takeLocation(f.programDir()), std::nullopt); // taken: read anew from now on
        const std::optional<Listing> listing = reading.takeListing(expected.folder());
        ASSERT_TRUE(listing.has_value());
        EXPECT_EQ(titlesOf(*listing), titlesOf(expectedListing));
        // The file names pacman, dkong, dkongx in that order, but with the titles sorted the two
        // Donkey Kong games stand at 0 and 1 and pacman last. In file order index 1 would be
        // dkong.
        EXPECT_EQ(listing->games.romSet(1), u"dkongx"_s); // the sets stay beside their titles
        EXPECT_FALSE(listing->failure.has_value());
        EXPECT_EQ(reading.takeListing(expected.folder()), std::nullopt);
    }
    {
        // The player chose another emulator before the list was shown: that folder is read anew.
        StartReading reading(f.programDir());
        EXPECT_EQ(reading.takeListing(f.tmp.dos(u"Other"_s) + u'\\'), std::nullopt);
    }
}

TEST(StartReading, ReadsNothingTheStartMustDecideItself)
{
    struct Case {
        const char *what;
        void (*prepare)(const Folders &);
    };
    const Case cases[] = {
        {"no location file (the first start)", [](const Folders &) {}},
        {"a folder at the location file's place", [](const Folders &f) { f.tmp.mkdir(u"prog/QXCONFIG.CFG"_s); }},
        {"a location file naming no folder",
         [](const Folders &f) { f.tmp.write(u"prog/QXCONFIG.CFG"_s, crlf({u"Something=else"_s})); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        // Folders has just written a valid location file; it is removed so that the first case has
        // none and the second can make a folder of that name.
        QFile::remove(f.tmp.host(u"prog/QXCONFIG.CFG"_s));
        c.prepare(f);
        StartReading reading(f.programDir());
        const std::optional<Location> location = reading.takeLocation(f.programDir());
        EXPECT_TRUE(!location || location->folder().isEmpty());
        // The catalogue does exist in this folder, so nullopt shows that it is not read without a
        // location naming it.
        EXPECT_EQ(reading.takeListing(f.emuDir()), std::nullopt);
        // An empty folder name must not match a location whose folder is empty too.
        EXPECT_EQ(reading.takeListing(QString()), std::nullopt);
    }
}

TEST(StartReading, AMissingOrFailedCatalogueComesAsTheStartWouldReadIt)
{
    Folders f;
    FileSlot slot;
    // The catalogue is missing: the start offers the rebuild on the failure's text.
    QFile::remove(f.tmp.host(u"My Emu/QZFLIST.MGL"_s));
    {
        const Listing expected = readAllTitles(slot, f.emuDir());
        ASSERT_TRUE(expected.failure.has_value());
        StartReading reading(f.programDir());
        ASSERT_TRUE(reading.takeLocation(f.programDir()).has_value());
        // A failed reading is still a result: the listing is handed over with its failure set and
        // no games, while nullopt keeps meaning that there is nothing for this folder.
        const std::optional<Listing> listing = reading.takeListing(f.emuDir());
        ASSERT_TRUE(listing.has_value());
        EXPECT_EQ(listing->failure, expected.failure);
        EXPECT_EQ(listing->games.size(), 0);
    }
    // The emulator wrote its error text instead of a listing.
    f.tmp.write(u"My Emu/QZFLIST.MGL"_s, crlf({u"Unknown option -listfull"_s}));
    {
        const Listing expected = readAllTitles(slot, f.emuDir());
        ASSERT_TRUE(expected.emulatorError.has_value());
        StartReading reading(f.programDir());
        // The listing can be taken without taking the location first.
        const std::optional<Listing> listing = reading.takeListing(f.emuDir());
        ASSERT_TRUE(listing.has_value());
        EXPECT_EQ(listing->emulatorError, expected.emulatorError);
    }
}
