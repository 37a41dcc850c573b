#include "catalogue/catalogue.h"
#include "platform/failure.h"
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class RebuildTest : public CatalogueTest {
protected:
    QString script() const { return control<QLabel>(w, "lblMameDir")->text() + u"MAKELIST.BAT"_s; }

    // The emulator's part: from the nth start on (1-based), each start writes these lines.
    void emulatorWritesFromStart(int nth, const QStringList &lines)
    {
        h.programStart.onStart = [this, nth, lines](const QString &) {
            if (int(h.programStart.started.size()) >= nth)
                writeCatalogue(lines);
        };
    }
    qsizetype asked() const
    {
        return std::count_if(h.messageBox.shown.begin(), h.messageBox.shown.end(), [](const auto &s) {
            return s.asked && s.text == u"ReBuilding List!"_s && s.title == u"Kivrel MSG!"_s;
        });
    }
};

} // namespace

TEST_F(RebuildTest, StartsTheExistingScriptWithoutRewritingIt)
{
    h.emu.write(u"MAKELIST.BAT"_s, "REM the user's own\r\n");
    writeCatalogue({u"a  Alpha"_s});
    emulatorWritesFromStart(1, {u"a  Alpha"_s, u"b  Beta"_s});

    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    EXPECT_EQ(h.emu.read(u"MAKELIST.BAT"_s), QByteArray("REM the user's own\r\n"));
    ASSERT_EQ(h.programStart.started.size(), 1u);
    // The information script, which hands over to the catalogue script as the user has it.
    EXPECT_EQ(h.programStart.started[0].first, h.emu.dos(u"MAKEINFO.BAT"_s));
    EXPECT_TRUE(h.emu.read(u"MAKEINFO.BAT"_s).endsWith("MAKELIST.BAT\r\n"))
        << h.emu.read(u"MAKEINFO.BAT"_s).constData();
    EXPECT_EQ(h.programStart.started[0].second, WindowStyle::NormalNoFocus);
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(h.programStart.waits.size(), 1u); // waited for the interpreter after OK
    EXPECT_GT(h.programStart.waits[0], 0);
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(count(), u"2"_s);
    EXPECT_EQ(h.messageBox.shown.size(), 1u); // nothing but "ReBuilding List!"
}

TEST_F(RebuildTest, TheClickReturnsAtOnceAndTheListComesOnceTheEmulatorHasEnded)
{
    // No loop of its own on the window's thread: the end of DOSBox and the reading of the list
    // come from the event loop, after the click has returned.
    writeCatalogue({u"a  Alpha"_s});
    w->ShowAllGames();
    ASSERT_EQ(listed(), QStringList{u"Alpha"_s});
    emulatorWritesFromStart(1, {u"a  Alpha"_s, u"b  Beta"_s});
    control<QPushButton>(w, "cmdReBuild")->click();
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(w->isListing());
    EXPECT_EQ(model()->shownTitles(), QStringList{u"Alpha"_s}) << "listed before DOSBox was known to have ended";
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_FALSE(w->isListing());
}

TEST_F(RebuildTest, WritesAMissingScriptFirst)
{
    // The catalogue is missing too: the listing's failure must not keep the file slot from the
    // script.
    h.programStart.onStart = [this](const QString &) {
        EXPECT_TRUE(h.emu.exists(u"MAKELIST.BAT"_s)); // written before it is started
        writeCatalogue({u"a  Alpha"_s});
    };
    w->ShowAllGames();
    test::waitForList(w);
    const QByteArray bat = h.emu.read(u"MAKELIST.BAT"_s);
    EXPECT_TRUE(bat.contains("MAME.EXE -LISTFULL > QZFLIST.MGL\r\n")) << bat.constData();
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(listed(), QStringList{u"Alpha"_s});
    EXPECT_EQ(count(), u"1"_s);
}

TEST_F(RebuildTest, AnEarlyOkStartsAnotherAttempt)
{
    // The emulator writes the list only during the second run.
    emulatorWritesFromStart(2, {u"b  Beta"_s});
    w->ShowAllGames();
    test::waitForList(w);
    EXPECT_EQ(h.programStart.started.size(), 2u);
    EXPECT_EQ(asked(), 2);
    EXPECT_EQ(listed(), QStringList{u"Beta"_s});
    EXPECT_EQ(h.messageBox.shown.size(), 2u);
}

TEST_F(RebuildTest, StopsAfterThreeAttemptsAndSaysWhatToCheck)
{
    control<QRadioButton>(w, "optShowAll")->click(); // the listing fails, and so does every attempt
    test::waitForList(w);
    EXPECT_EQ(h.programStart.started.size(), 3u);
    EXPECT_EQ(asked(), 3);
    ASSERT_EQ(h.messageBox.shown.size(), 4u);
    const auto &last = h.messageBox.shown.back();
    EXPECT_FALSE(last.asked);
    EXPECT_EQ(last.title, u"Kivrel MSG!"_s);
    EXPECT_TRUE(last.text.contains(u"QZFLIST.MGL"_s)) << last.text.toStdString();
    EXPECT_TRUE(last.text.contains(control<QLabel>(w, "lblMameDir")->text())) << last.text.toStdString();
    EXPECT_TRUE(last.text.contains(u"System"_s)) << last.text.toStdString();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(count(), u"0"_s);
    EXPECT_FALSE(w->fileSlot().isOpen());
}

TEST_F(RebuildTest, CancelStopsAtThatAttempt)
{
    writeCatalogue({u"a  Alpha"_s});
    w->ShowAllGames();
    test::waitForList(w);
    h.programStart.onStart = [this](const QString &) { writeCatalogue({u"b  Beta"_s}); };
    h.messageBox.answers = {false};
    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    EXPECT_EQ(h.programStart.started.size(), 1u);
    EXPECT_TRUE(h.programStart.waits.empty());
    EXPECT_EQ(listed(), QStringList{u"Alpha"_s}); // not read again
    EXPECT_EQ(h.messageBox.shown.size(), 1u);

    // From a failing listing: the second attempt is cancelled, nothing more is started.
    QFile::remove(h.emu.host(u"QZFLIST.MGL"_s));
    h.programStart.started.clear();
    h.programStart.onStart = nullptr;
    h.messageBox.answers = {true, false};
    w->ShowAllGames();
    test::waitForList(w);
    EXPECT_EQ(h.programStart.started.size(), 2u);
    EXPECT_EQ(count(), u"0"_s);
}

TEST_F(RebuildTest, KeepsTheOptionAndTheSelection)
{
    writeCatalogue({u"a  Alpha"_s, u"b  Beta"_s});
    h.emu.write(u"ROMS/a.zip"_s, "zip");
    control<QRadioButton>(w, "optShowAvail")->click();
    ASSERT_EQ(listed(), QStringList{u"Alpha"_s});
    select(u"Alpha"_s);
    const Selection before = selection();
    ASSERT_EQ(before, (Selection{u"a"_s, u"Alpha"_s, u"Yes"_s, true}));

    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    EXPECT_EQ(listed(), (QStringList{u"Alpha"_s, u"Beta"_s})); // all games
    EXPECT_TRUE(control<QRadioButton>(w, "optShowAvail")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, "optShowAll")->isChecked());
    EXPECT_EQ(selection(), before);
}

TEST_F(RebuildTest, AnInterpreterStillRunningAfterTheWaitIsReported)
{
    h.programStart.waitResult = false;
    emulatorWritesFromStart(1, {u"a  Alpha"_s});
    w->ShowAllGames();
    test::waitForList(w);
    EXPECT_EQ(h.programStart.started.size(), 1u); // no second copy while the first still runs
    EXPECT_EQ(listed(), QStringList{u"Alpha"_s});
    ASSERT_EQ(h.messageBox.shown.size(), 2u);
    EXPECT_TRUE(h.messageBox.shown[1].text.contains(u"incomplete"_s));
}

TEST_F(RebuildTest, WaitingKeepsTheWindowAnsweringAndTheUserCanStopIt)
{
    // An emulator that never ends: the window goes on painting and answering while Kivrel waits,
    // a small window says what it waits for, and "Stop waiting" ends the wait with a message.
    h.programStart.answerWaits = false;
    emulatorWritesFromStart(1, {u"a  Alpha"_s});
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    bool sawProgress = false;
    QTimer::singleShot(800, [&] {
        auto *progress = w->findChild<QProgressDialog *>(u"waitProgress"_s);
        sawProgress = progress && progress->isVisible();
        if (auto *button = progress ? progress->findChild<QPushButton *>() : nullptr)
            button->click(); // "Stop waiting"
    });
    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    EXPECT_TRUE(sawProgress);
    EXPECT_GE(ticks, 10) << "the event loop stood still while waiting";
    EXPECT_EQ(listed(), QStringList{u"Alpha"_s}); // what the emulator wrote so far is listed
    ASSERT_EQ(h.messageBox.shown.size(), 2u);
    EXPECT_TRUE(h.messageBox.shown[1].text.contains(u"stopped waiting"_s)) << h.messageBox.shown[1].text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RebuildTest, FailuresToWriteOrStartTheScriptAreShown)
{
    h.programStart.fail = true;
    control<QPushButton>(w, "cmdReBuild")->click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"MAKEINFO.BAT"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_EQ(asked(), 0);

    h.messageBox.shown.clear();
    h.programStart.fail = false;
    QFile::remove(h.emu.host(u"MAKELIST.BAT"_s));
    {
        ReadOnlyFolder readOnly(h.emu.host());
        if (!readOnly.active())
            GTEST_SKIP() << "cannot make a folder read-only here";
        const qsizetype starts = h.programStart.started.size();
        control<QPushButton>(w, "cmdReBuild")->click();
        test::waitForList(w);
        EXPECT_EQ(h.programStart.started.size(), starts); // nothing started without a script
        ASSERT_EQ(h.messageBox.shown.size(), 1u);
        EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"MAKELIST.BAT"_s));
    }
    EXPECT_FALSE(w->fileSlot().isOpen());
}

TEST_F(RebuildTest, WithoutAnEmulatorNothingIsWrittenOrStarted)
{
    w->session().setLocation({});
    w->ShowAllGames();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"no emulator has been chosen yet"_s))
        << h.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(h.programStart.started.empty());
    EXPECT_FALSE(QFile::exists(u"MAKELIST.BAT"_s));
    // The same from the option: the rebuild's failure is said once.
    h.messageBox.shown.clear();
    control<QRadioButton>(w, "optShowAll")->click();
    test::waitForList(w);
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"Set Mame Path"_s));
}

TEST(RebuildAtStartUp, AFirstStartWithoutACatalogueBuildsAndListsIt)
{
    Harness h;
    const QString dir = h.emu.dos() + u'\\';
    h.emu.write(u"MAME.EXE"_s, "emulator");
    h.program.write(u"QXCONFIG.CFG"_s,
                    crlf({u"MamePath="_s + dir + u"MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir="_s + dir}));
    h.programStart.onStart = [&h](const QString &) {
        h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\nb  Beta\r\na  Alpha\r\n");
    };
    FormMain &w = h.start();
    ASSERT_EQ(h.programStart.started.size(), 1u);
    EXPECT_EQ(h.programStart.started[0].first, dir + u"MAKEINFO.BAT"_s);
    EXPECT_EQ(h.messageBox.texts(), QStringList{u"ReBuilding List!"_s});
    EXPECT_EQ(w.session().games().shownTitles(), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_EQ(control<QLabel>(w, "lblTotalAvail")->text(), u"2"_s);
}
