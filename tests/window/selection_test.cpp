#include "catalogue/catalogue.h"
#include "catalogue/romcheck.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/gamedetails.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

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
        test::waitForList(w);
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

TEST_F(SelectGameTest, OnceCheckedTheCheckDecidesWhatRunsAndABadSetRunsWhenThePlayerSaysSo)
{
    h.emu.write(u"MAME.EXE"_s, "emulator");
    SetCheck good;
    good.status = RomStatus::Good;
    SetCheck bad;
    bad.status = RomStatus::Bad;
    // Every file there, one with a wrong CRC: the emulator warns and runs it.
    RomProblem problem;
    problem.kind = RomProblem::WrongCrc;
    problem.file = "beta.1";
    bad.problems.push_back(problem);
    SetCheck missing;
    missing.status = RomStatus::Missing;
    // The set kept as a folder is Good; Beta has no archive of its own but its files were found
    // bad; Alpha's archive holds none of its files.
    w->session().setCheckResults(0, {{u"foldered"_s, good}, {u"beta"_s, bad}, {u"alpha"_s, missing}});

    select(u"Folder Only"_s);
    EXPECT_EQ(selection(), (Selection{u"foldered"_s, u"Folder Only"_s, u"Yes"_s, true}));
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"alpha"_s, u"Alpha"_s, u"No"_s, false}));
    select(u"Gamma  "_s); // not checked: its archive decides
    EXPECT_EQ(selection(), (Selection{u"gamma"_s, u"Gamma  "_s, u"No"_s, false}));

    select(u"Beta"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"Yes"_s, true}));
    h.messageBox.answers = {false};
    w->menuRun_Click();
    EXPECT_TRUE(h.programStart.started.empty()) << "Cancel leaves it";
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].asked);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"found the files of beta bad"_s))
        << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"The emulator will warn"_s))
        << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"beta.1"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_FALSE(h.program.exists(u"Kivrel.cfg"_s)) << "nothing is written before the answer";

    h.messageBox.answers = {true};
    w->menuRun_Click();
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(h.programStart.started[0].first.endsWith(u"RUNMAME.BAT beta"_s))
        << h.programStart.started[0].first.toStdString();

    // A file not found: the emulator refuses the set, so it is not available and Run Game starts
    // nothing (and asks nothing).
    SetCheck refused;
    refused.status = RomStatus::Bad;
    refused.problems.push_back({RomProblem::WrongCrc, "alpha.1", 1, 2, 16, 16});
    refused.problems.push_back({RomProblem::NotFound, "alpha.2", 3, 0, 16, -1});
    w->session().setCheckResults(0, {{u"foldered"_s, good}, {u"beta"_s, bad}, {u"alpha"_s, refused}});
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"alpha"_s, u"Alpha"_s, u"No"_s, false}));
    h.messageBox.shown.clear();
    w->menuRun_Click();
    EXPECT_EQ(h.programStart.started.size(), 1u) << "nothing more started";
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}

TEST_F(SelectGameTest, TheLastLineWithTheTitleWinsForEveryEqualEntry)
{
    for (int nth : {0, 1}) {
        SCOPED_TRACE(nth);
        select(u"Twin"_s, nth);
        EXPECT_EQ(selection(), (Selection{u"twin2"_s, u"Twin"_s, u"Yes"_s, true}));
    }
}

TEST_F(SelectGameTest, SelectingReadsNoFileButTestsTheArchiveAnew)
{
    // The list's games know their sets: with the catalogue gone or changed behind the list, a
    // selection still shows the listed game's set, and nothing is said.
    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"alpha"_s, u"Alpha"_s, u"Yes"_s, true}));
    writeCatalogue({u"other  Alpha"_s});
    h.emu.write(u"roms/Beta.Zip"_s, "zip"); // the archive is looked for at each selection
    select(u"Beta"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Beta"_s, u"Yes"_s, true}));
    EXPECT_TRUE(h.messageBox.shown.empty());
    EXPECT_FALSE(w->fileSlot().isOpen());
}

TEST_F(SelectGameTest, ARefillKeepsTheLastSelection)
{
    select(u"Beta"_s);
    const Selection before = selection();
    writeCatalogue({});
    w->ShowAllGames();
    test::waitForList(w);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(selection(), before);
    writeCatalogue({u"delta  Delta"_s});
    w->ShowAllGames();
    test::waitForList(w);
    EXPECT_EQ(listed(), QStringList{u"Delta"_s});
    EXPECT_EQ(selection(), before);
}

TEST_F(SelectGameTest, ACatalogueEndingWithACommentIsListedToItsEnd)
{
    writeCatalogue({u"alpha  Alpha"_s, u"beta  Alpha"_s, u"; end of list"_s});
    h.emu.write(u"roms/Beta.Zip"_s, "zip");
    w->ShowAllGames();
    test::waitForList(w);
    select(u"Alpha"_s);
    EXPECT_EQ(selection(), (Selection{u"beta"_s, u"Alpha"_s, u"Yes"_s, true}));
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(SelectGameTest, ClickingTheSelectedGameAgainLooksAgain)
{
    // The archive is missing, then added: a second click on the same title finds it, as a user
    // expects, without choosing another game first.
    writeCatalogue({u"pacman  \"Pac-Man\""_s, u"galaga  \"Galaga\""_s});
    w->ShowAllGames();
    test::waitForList(w);
    select(u"\"Pac-Man\""_s);
    ASSERT_EQ(selection(), (Selection{u"pacman"_s, u"\"Pac-Man\""_s, u"No"_s, false}));
    h.emu.write(u"ROMS/pacman.zip"_s, "zip");
    select(u"\"Pac-Man\""_s);
    EXPECT_EQ(selection(), (Selection{u"pacman"_s, u"\"Pac-Man\""_s, u"Yes"_s, true}));

    // A click on another title runs the selection once, not twice.
    QSignalSpy selections(&w->session(), &Session::selectionChanged);
    select(u"\"Galaga\""_s);
    EXPECT_EQ(selections.size(), 1);
    EXPECT_EQ(selection(), (Selection{u"galaga"_s, u"\"Galaga\""_s, u"No"_s, false}));
}

TEST_F(SelectGameTest, TheSnapshotShowsWhateverTheLetterCaseOfItsNameAndFollowsTheFolder)
{
    // The emulator on DOS writes "SNAP\PACMAN.PNG"; a snapshot pack has "snap/galaga.png".
    writeCatalogue({u"pacman  \"Pac-Man\""_s, u"galaga  \"Galaga\""_s});
    w->ShowAllGames();
    test::waitForList(w);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    h.emu.mkdir(u"SNAP"_s);
    ASSERT_TRUE(image.save(h.emu.host(u"SNAP/PACMAN.PNG"_s), "PNG"));
    select(u"\"Pac-Man\""_s);
    EXPECT_FALSE(control<GameDetailsPanel>(w, "gameDetails")->picture()->pixmap().isNull());
    select(u"\"Galaga\""_s);
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->picture()->text(), u"no picture"_s);
    // A snapshot added while Kivrel runs shows at the next selection.
    ASSERT_TRUE(image.save(h.emu.host(u"SNAP/galaga.png"_s), "PNG"));
    select(u"\"Galaga\""_s);
    EXPECT_FALSE(control<GameDetailsPanel>(w, "gameDetails")->picture()->pixmap().isNull());
    QFile::remove(h.emu.host(u"SNAP/PACMAN.PNG"_s));
    select(u"\"Pac-Man\""_s);
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->picture()->text(), u"no picture"_s);
}
