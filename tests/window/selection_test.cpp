#include "catalogue/catalogue.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class SelectGameTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        writeCatalogue({
            u"Name:     Description:"_s,
            u"alpha    Alpha"_s,
            u"twin1    Twin"_s,
            u"beta     Beta"_s,
            u"twin2    Twin"_s,
            u"gamma    Gamma  "_s,
            u"foldered Folder Only"_s,
        });
        h.emu.write(u"roms/alpha.zip"_s, "zip");
        h.emu.write(u"roms/TWIN2.ZIP"_s, "zip");
        h.emu.write(u"roms/foldered/a.rom"_s, "rom");
        w->ShowAllGames();
    }
    const Selection none{u"None Selected"_s, u"None Selected"_s, u"No"_s, false};
};

} // namespace

TEST_F(SelectGameTest, ShowsTheSetAndWhetherItsArchiveExists)
{
    ASSERT_EQ(selection(), none);
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"alpha"_s, u"Alpha"_s, u"Yes"_s, true}));
    select(u"Beta"_s); // no archive
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"No"_s, false}));
    select(u"Folder Only"_s); // only the archive counts, not the folder
    EXPECT_EQ(selection(), (Selection{u"foldered"_s, u"Folder Only"_s, u"No"_s, false}));
    select(u"Gamma  "_s); // trailing spaces are part of the title
    EXPECT_EQ(selection(), (Selection{u"gamma"_s, u"Gamma  "_s, u"No"_s, false}));
    EXPECT_FALSE(w->fileSlot().isOpen());
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(SelectGameTest, TheLastLineWithTheTitleWinsForEveryEqualEntry)
{
    for (int nth : {0, 1}) {
        SCOPED_TRACE(nth);
        select(u"Twin"_s, nth);
        EXPECT_EQ(selection(), (Selection{u"twin2"_s, u"Twin"_s, u"Yes"_s, true}));
    }
}

TEST_F(SelectGameTest, ATitleThatNoLongerMatchesKeepsTheLabelsAndRetestsTheirSet)
{
    select(u"Beta"_s);
    ASSERT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"No"_s, false}));
    // The catalogue changes behind the list: "Alpha" now differs in case, "Beta" only by trailing spaces.
    writeCatalogue({u"alpha  ALPHA"_s, u"beta  Beta "_s});
    h.emu.write(u"roms/Beta.Zip"_s, "zip");
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"Yes"_s, true})); // beta's archive, tested anew
    writeCatalogue({});
    QFile::remove(h.emu.host(u"roms/Beta.Zip"_s));
    select(u"Twin"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"No"_s, false}));
}

TEST_F(SelectGameTest, BeforeAnyMatchTheTestLooksForNoneSelected)
{
    writeCatalogue({});
    h.emu.write(u"roms/None Selected.zip"_s, "zip");
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"None Selected"_s, u"None Selected"_s, u"Yes"_s, true}));
}

TEST_F(SelectGameTest, ACatalogueEndingWithACommentIsSearchedToItsEnd)
{
    writeCatalogue({u"alpha  Alpha"_s, u"beta  Alpha"_s, u"; end of list"_s});
    h.emu.write(u"roms/Beta.Zip"_s, "zip");
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Alpha"_s, u"Yes"_s, true}));
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(SelectGameTest, MissingCatalogueSaysSoAndChangesNothing)
{
    select(u"Alpha"_s);
    const Selection before = selection();
    const QStringList list = listed();
    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));
    select(u"Beta"_s);
    EXPECT_EQ(selection(), before);
    EXPECT_EQ(listed(), list);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"QZFLIST.MGL"_s));
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Beta"_s));
    EXPECT_FALSE(w->fileSlot().isOpen());
    EXPECT_TRUE(h.programStart.started.empty());
}

TEST_F(SelectGameTest, ClickingTheSelectedGameAgainLooksAgain)
{
    // The archive is missing, then added: a second click on the same title finds it, as a user
    // expects, without choosing another game first.
    writeCatalogue({u"pacman  \"Pac-Man\""_s, u"galaga  \"Galaga\""_s});
    w->ShowAllGames();
    select(u"\"Pac-Man\""_s);
    ASSERT_EQ(selection(), (Selection{u"pacman"_s, u"\"Pac-Man\""_s, u"No"_s, false}));
    h.emu.write(u"ROMS/pacman.zip"_s, "zip");
    select(u"\"Pac-Man\""_s);
    EXPECT_EQ(selection(), (Selection{u"pacman"_s, u"\"Pac-Man\""_s, u"Yes"_s, true}));

    // A click on another title runs the selection once, not twice.
    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));
    select(u"\"Galaga\""_s);
    EXPECT_EQ(h.messageBox.texts().size(), 1); // the catalogue is gone: one message for one click
}
