#include "catalogue/catalogue.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"

#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class ShowAllGamesTest : public CatalogueTest {};
class ShowAvailableGamesTest : public CatalogueTest {};

} // namespace

TEST_F(ShowAllGamesTest, ListsEveryDataLineSortedAndCountsIt)
{
    struct Case {
        const char *what;
        QByteArray file;
        QStringList listed;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"only data lines", "b  Beta\r\na  Alpha\r\nc  gamma\r\n", {u"Alpha"_s, u"Beta"_s, u"gamma"_s}},
        {"header and comments anywhere but the end",
         "Name:     Description:\r\n; one\r\nb  Beta\r\n;two\r\nNames  x\r\na  Alpha\r\n",
         {u"Alpha"_s, u"Beta"_s}},
        {"lower-case name and a space before ';' are data", "name  lower\r\n ;x\r\n", {u";x"_s, u"lower"_s}},
        {"line without a space, empty line", "solo\r\n\r\na Alpha\r\n", {QString(), u"Alpha"_s, u"solo"_s}},
        {"duplicates all listed", "a  Same\r\nb  Same\r\nc  same\r\n", {u"Same"_s, u"Same"_s, u"same"_s}},
        {"ends with a comment", "a  Alpha\r\nb  Beta\r\n; end\r\n", {u"Alpha"_s, u"Beta"_s}},
        {"ends with the header, no line end", "a  Alpha\r\nName:", {u"Alpha"_s}},
        {"only skipped lines", "Name: Description:\n;\n", {}},
        {"LF line ends, no last line end", "b Beta\na Alpha", {u"Alpha"_s, u"Beta"_s}},
        {"trailing spaces stay", "a  Alpha  \r\n", {u"Alpha  "_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeCatalogueBytes(c.file);
        w->ShowAllGames();
        test::waitForList(w);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(count(), QString::number(c.listed.size()));
        EXPECT_FALSE(w->fileSlot().isOpen());
    }
    // None of these is a failure: no rebuild was started, no message shown.
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_TRUE(h.messageBox.shown.empty());
}

TEST_F(ShowAllGamesTest, RefillReplacesTheListAndLeavesTheSelectionAlone)
{
    writeCatalogue({u"a  Alpha"_s, u"b  Beta"_s});
    h.emu.write(u"ROMS/a.zip"_s, "zip");
    w->ShowAllGames();
    test::waitForList(w);
    select(u"Alpha"_s);
    const Selection chosen{u"a"_s, u"Alpha"_s, u"Yes"_s, true};
    ASSERT_EQ(selection(), chosen);
    // The window shown by the click has become the active one (its list takes the focus then),
    // before the list is read again from the event loop.
    (void)QTest::qWaitForWindowActive(w);

    writeCatalogue({u"c  Gamma"_s});
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(listed(), QStringList{u"Gamma"_s});
    EXPECT_EQ(count(), u"1"_s);
    EXPECT_EQ(selection(), chosen);
    EXPECT_FALSE(control<QListView>(w, "listGames")->currentIndex().isValid());
}

TEST_F(ShowAllGamesTest, RealListingOfFortyFiveThousandGames)
{
    QFile fixture(QStringLiteral(KIVREL_SOURCE_DIR "/../shared/fixtures/listfull-45k.txt"));
    if (!fixture.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the 45k listing is not beside the project: " << fixture.fileName().toStdString();
    const QByteArray bytes = fixture.readAll();
    writeCatalogueBytes(bytes);
    w->ShowAllGames();
    test::waitForList(w);
    const qsizetype lines = bytes.count('\n');
    EXPECT_EQ(count(), QString::number(lines - 1)); // all but the "Name:" header
    const QStringList titles = listed();
    ASSERT_EQ(titles.size(), lines - 1);
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));
    EXPECT_TRUE(titles.contains(u"\"10-Yard Fight (World, set 1)\""_s));
    EXPECT_TRUE(h.programStart.started.empty());
}

TEST_F(ShowAvailableGamesTest, ListsSetsWithAnArchiveOrAFolderHoldingAFile)
{
    writeCatalogue({
        u"Name:     Description:"_s,
        u"zipped   By archive"_s,
        u"MixCase  Mixed case on disk"_s,
        u"foldered By folder"_s,
        u"both     Archive and folder"_s,
        u"hollow   Folder with only a sub-folder"_s,
        u"empty    Empty folder"_s,
        u"missing  Neither"_s,
        u"zipdir   A folder named like an archive"_s,
        u"hidden   Hidden file in the folder"_s,
        u"zipped   Same set again"_s,
        u"; the end"_s,
    });
    h.emu.write(u"roms/zipped.zip"_s, "zip");  // "ROMS" in lower case on the host
    h.emu.write(u"roms/mixcase.ZIP"_s, "zip"); // the name in another case
    h.emu.write(u"roms/FOLDERED/a.rom"_s, "rom");
    h.emu.write(u"roms/both.zip"_s, "zip");
    h.emu.write(u"roms/both/a.rom"_s, "rom");
    h.emu.mkdir(u"roms/hollow/sub"_s);
    h.emu.write(u"roms/hollow/sub/a.rom"_s, "rom");
    h.emu.mkdir(u"roms/empty"_s);
    h.emu.mkdir(u"roms/zipdir.zip"_s);
    h.emu.write(u"roms/hidden/.a.rom"_s, "rom");

    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), (QStringList{u"Archive and folder"_s, u"By archive"_s, u"By folder"_s,
                                     u"Hidden file in the folder"_s, u"Mixed case on disk"_s, u"Same set again"_s}));
    EXPECT_EQ(count(), u"6"_s);
    EXPECT_TRUE(h.messageBox.shown.empty());
    EXPECT_FALSE(w->fileSlot().isOpen());

    // Back to all games: everything again, the option buttons as the user left them.
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(count(), u"10"_s);
}

TEST_F(ShowAvailableGamesTest, AnEmptySetNameIsNeverAvailable)
{
    // "solo" has no space: its set name is empty, so the tests look for ROMS\.zip and ROMS\\*.*.
    // An empty folder level names nothing, as on DOS, so files lying in ROMS do not make it present.
    writeCatalogue({u"solo"_s, u"x  Other"_s});
    h.emu.mkdir(u"ROMS"_s);
    h.emu.write(u"ROMS/readme.txt"_s, "x");
    h.emu.write(u"ROMS/x.zip"_s, "x");
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), QStringList{u"Other"_s});
}

TEST_F(ShowAvailableGamesTest, NoRomsFolderListsNothing)
{
    writeCatalogue({u"a  Alpha"_s});
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(count(), u"0"_s);
}

TEST_F(ShowAvailableGamesTest, MissingCatalogueSaysSoAndKeepsTheList)
{
    writeCatalogue({u"a  Alpha"_s, u"b  Beta"_s});
    w->ShowAllGames();
    test::waitForList(w);
    ASSERT_EQ(count(), u"2"_s);
    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));

    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(count(), u"2"_s);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"QZFLIST.MGL"_s));
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Rebuild List"_s));
    EXPECT_EQ(h.messageBox.shown[0].title, u"Kivrel MSG!"_s);
    EXPECT_FALSE(w->fileSlot().isOpen());
    EXPECT_TRUE(h.programStart.started.empty()); // no rebuild from this listing
}

// The Show choices filter the catalogue the model holds: its file is read again only when it
// changed (another size, time or file), the folder of ROM sets at every "Show Available ROMs".
TEST_F(ShowAllGamesTest, TheChoicesFilterWhatIsHeldAndReadTheFileOnlyWhenItChanged)
{
    const QString file = h.emu.host(u"QZFLIST.MGL"_s);
    const QDateTime now = QDateTime::currentDateTime();
    const auto setTime = [&](int minutesAgo) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(now.addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
    };
    writeCatalogue({u"a  Alpha"_s, u"b  Beta"_s});
    setTime(60);
    h.emu.write(u"ROMS/a.zip"_s, "zip");
    w->ShowAllGames();
    test::waitForList(w);
    ASSERT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));

    // The same bytes' count and time, other titles: a choice that read the file would show them.
    writeCatalogue({u"a  Omega"_s, u"b  Zeta"_s});
    setTime(60);
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), QStringList{u"Alpha"_s});
    EXPECT_EQ(count(), u"1"_s);
    h.emu.write(u"ROMS/b.zip"_s, "zip"); // the folder is looked at again
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));

    // Changed on disk: read again, whichever choice.
    setTime(30);
    QFile::remove(h.emu.host(u"ROMS/a.zip"_s));
    control<QRadioButton>(w, "optShowAvail")->click();
    EXPECT_EQ(listed(), QStringList{u"Zeta"_s});
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    EXPECT_EQ(listed(), (QStringList{u"Omega"_s, u"Zeta"_s}));
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();
}
