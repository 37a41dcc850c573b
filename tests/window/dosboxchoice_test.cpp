// The DOSBox that runs the games, chosen on the System page: the programs found listed with their
// kind and version, the choice handed to the program start and kept, a kind Kivrel does not know
// said once, and a game started in the chosen kind's dialect.

#include "platform/workerpool.h"
#include "support/bounds.h"
#include "support/fakes.h"
#include "support/selection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

// Runs the window's events until done() holds (the worker's answer taken), within a bound.
bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(kPromptMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

DosBoxIdentity identity(const QString &command, DosBoxKind kind, const QString &version)
{
    DosBoxIdentity found;
    found.command = command;
    found.kind = kind;
    found.version = version;
    found.versionLine = version.isEmpty() ? u"DOSBox ECE r4482"_s : QString();
    return found;
}

// Answers as a system with DOSBox 0.74 and DOSBox Staging installed would, and counts the
// questions (asked on a worker).
class FakeDosBoxLookup final : public DosBoxLookup {
public:
    std::vector<DosBoxIdentity> installed() const override
    {
        ++asked;
        return {identity(u"dosbox"_s, DosBoxKind::Classic, u"0.74-3"_s),
                identity(u"dosbox-staging"_s, DosBoxKind::Staging, u"0.82.2"_s)};
    }
    DosBoxIdentity identify(const QString &command) const override
    {
        ++asked;
        if (command == "dosbox"_L1)
            return identity(command, DosBoxKind::Classic, u"0.74-3"_s);
        if (command == "dosbox-staging"_L1)
            return identity(command, DosBoxKind::Staging, u"0.82.2"_s);
        if (command == "flatpak run com.dosbox_x.DOSBox-X"_L1)
            return identity(command, DosBoxKind::X, u"2026.08.02"_s);
        if (command == "dosbox-ece"_L1)
            return identity(command, DosBoxKind::Unknown, QString());
        DosBoxIdentity missing = identity(command, DosBoxKind::Unknown, QString());
        missing.found = false;
        return missing;
    }
    mutable std::atomic<int> asked{0};
};

class DosBoxChoosing : public ::testing::Test {
protected:
    void SetUp() override { h.dosBoxLookup = &lookup; }
    // The lookup outlives every question the window put to it on the workers.
    void TearDown() override
    {
        h.window.reset();
        workerPool().waitForDone();
    }
    FormMain &start()
    {
        FormMain &w = h.startWithEmulator();
        combo = w.findChild<QComboBox *>(u"cboDosBox"_s);
        label = w.findChild<QLabel *>(u"lblDosBox"_s);
        return w;
    }
    QString kept(const QString &key) const
    {
        return QSettings(h.program.host(u"data/Kivrel-window.ini"_s), QSettings::IniFormat)
            .value(u"dosbox/"_s + key)
            .toString();
    }
    void type(const QString &command)
    {
        combo->lineEdit()->setText(command);
        emit combo->lineEdit()->editingFinished();
    }

    FakeDosBoxLookup lookup;
    Harness h;
    QComboBox *combo = nullptr;
    QLabel *label = nullptr;
};

} // namespace

TEST_F(DosBoxChoosing, ListsTheDosBoxesFoundAndUsesTheOneChosen)
{
    start();
    ASSERT_TRUE(combo && label);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_TRUE(waitFor([&] { return combo->count() == 2; })) << combo->count();
    // Nothing kept: the first found, "dosbox", and what it is.
    EXPECT_EQ(combo->itemText(0), u"dosbox — DOSBox 0.74-3"_s);
    EXPECT_EQ(combo->itemText(1), u"dosbox-staging — DOSBox Staging 0.82.2"_s);
    EXPECT_EQ(label->text(), u"DOSBox 0.74-3"_s);
    EXPECT_EQ(h.programStart.dosBox().kind, DosBoxKind::Classic);
    EXPECT_TRUE(kept(u"command"_s).isEmpty()) << "nothing chosen, nothing kept";

    // The player picks Staging: the start speaks its dialect, the page says which it is, and the
    // choice is kept in Kivrel's own settings.
    emit combo->activated(1);
    ASSERT_TRUE(waitFor([&] { return label->text() == u"DOSBox Staging 0.82.2"_s; })) << label->text().toStdString();
    EXPECT_EQ(h.programStart.dosBox().command, u"dosbox-staging"_s);
    EXPECT_EQ(h.programStart.dosBox().kind, DosBoxKind::Staging);
    EXPECT_EQ(kept(u"command"_s), u"dosbox-staging"_s);
    EXPECT_EQ(kept(u"kind"_s), u"staging"_s);
    EXPECT_FALSE(h.program.exists(u"Kivrel.cfg"_s) && h.program.read(u"Kivrel.cfg"_s).contains("dosbox"));
    EXPECT_FALSE(h.program.read(u"QXCONFIG.CFG"_s).contains("dosbox"));
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'\n').toStdString();

    // An item picked as the list does it: the line shows the item, then its editing ends.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    emit combo->lineEdit()->editingFinished();
    ASSERT_TRUE(waitFor([&] { return label->text() == u"DOSBox 0.74-3"_s; })) << label->text().toStdString();
    EXPECT_EQ(combo->currentText(), u"dosbox"_s);
    EXPECT_EQ(h.programStart.dosBox().command, u"dosbox"_s);
    EXPECT_EQ(kept(u"command"_s), u"dosbox"_s);

    // A command typed in, as Flatpak's.
    type(u"flatpak run com.dosbox_x.DOSBox-X"_s);
    ASSERT_TRUE(waitFor([&] { return label->text() == u"DOSBox-X 2026.08.02"_s; })) << label->text().toStdString();
    EXPECT_EQ(h.programStart.dosBox().kind, DosBoxKind::X);
    EXPECT_EQ(kept(u"command"_s), u"flatpak run com.dosbox_x.DOSBox-X"_s);
}

TEST_F(DosBoxChoosing, AKindKivrelDoesNotKnowIsSaidOnceAndStartedAsDosBox074)
{
    start();
    ASSERT_TRUE(waitFor([&] { return combo->count() == 2; })) << combo->count();
    type(u"dosbox-ece"_s);
    ASSERT_TRUE(waitFor([&] { return label->text().contains(u"started as DOSBox 0.74"_s); }))
        << label->text().toStdString();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.contains(u"does not know the DOSBox \"dosbox-ece\" (it says \"DOSBox "
                                                         "ECE r4482\")"_s))
        << h.messageBox.shown.front().text.toStdString();
    EXPECT_EQ(&h.programStart.dosBox().dialect(), &dosBoxDialect(DosBoxKind::Classic));

    // Chosen again after another: not said again.
    emit combo->activated(1);
    ASSERT_TRUE(waitFor([&] { return label->text() == u"DOSBox Staging 0.82.2"_s; })) << label->text().toStdString();
    type(u"dosbox-ece"_s);
    ASSERT_TRUE(waitFor([&] { return label->text().contains(u"started as DOSBox 0.74"_s); }))
        << label->text().toStdString();
    EXPECT_EQ(h.messageBox.shown.size(), 1u);

    // A command that cannot be run is said, and not kept.
    type(u"no-such-dosbox"_s);
    ASSERT_TRUE(waitFor([&] { return label->text().contains(u"not found"_s); })) << label->text().toStdString();
    EXPECT_EQ(kept(u"command"_s), u"dosbox-ece"_s);
    EXPECT_EQ(h.messageBox.shown.size(), 2u);
}

TEST_F(DosBoxChoosing, TheKeptChoiceIsUsedAtOnceAtTheNextStartAndAGameGetsItsDialect)
{
    start();
    ASSERT_TRUE(waitFor([&] { return combo->count() == 2; })) << combo->count();
    emit combo->activated(1);
    ASSERT_TRUE(waitFor([&] { return label->text() == u"DOSBox Staging 0.82.2"_s; })) << label->text().toStdString();

    // A new Kivrel: Staging before the worker has answered.
    h.programStart.useDosBox({});
    FormMain &w = start();
    EXPECT_EQ(h.programStart.dosBox().kind, DosBoxKind::Staging);
    EXPECT_EQ(combo->currentText(), u"dosbox-staging"_s);
    ASSERT_TRUE(waitFor([&] { return combo->count() == 2; })) << combo->count();
    EXPECT_EQ(label->text(), u"DOSBox Staging 0.82.2"_s);

    // Run Game: DOSBox's configuration in Staging's words.
    h.program.write(u"Kivrel.cfg"_s, "soundcard 1\r\n");
    w.LoadProfile();
    selectAsIf(w, u"pacman"_s, u"\"Pac-Man\""_s);
    w.menuRun_Click();
    ASSERT_EQ(h.programStart.setups.size(), 1u);
    const QStringList &conf = h.programStart.setups.back().configuration;
    EXPECT_TRUE(conf.contains(u"cpu_cycles=max"_s)) << conf.join(u'\n').toStdString();
    EXPECT_TRUE(conf.contains(u"automount=false"_s));
    EXPECT_TRUE(conf.contains(u"sbtype=sb16"_s));
    EXPECT_FALSE(conf.contains(u"cycles=max"_s));

    // The game's DOSBox ended before the emulator: named, with its words.
    EmulatorEnd end;
    end.endedBeforeEmulator = true;
    end.dosBox = u"DOSBox Staging 0.82.2"_s;
    end.dosBoxMessages = "E: SDL: No available video device\n";
    h.programStart.end = end;
    h.messageBox.shown.clear();
    w.menuRun_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown.front().text.startsWith(
        u"DOSBox Staging 0.82.2 ended before the emulator started \"Pac-Man\" (pacman). It said:"_s))
        << h.messageBox.shown.front().text.toStdString();
    EXPECT_EQ(h.messageBox.shown.front().quote, u"E: SDL: No available video device"_s);
}

TEST(DosBoxChoosingWithoutLookup, TheSystemPageShowsTheDosBoxAndOffersNoChoice)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    auto *combo = w.findChild<QComboBox *>(u"cboDosBox"_s);
    ASSERT_TRUE(combo);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(w.findChild<QLabel *>(u"lblDosBox"_s)->text(), u"DOSBox"_s);
}
