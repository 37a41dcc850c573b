#include "scripts/scripttext.h"
#include "settings/location.h"
#include "support/controls.h"
#include "support/fakes.h"
#include "window/formmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::crlf;
using kivrel::test::Harness;

namespace {

const QString kFirstRun =
    u"It appears you have never run Kivrel before. You will now be prompted to set up the program."_s;

QStringList labels(const FormMain &w)
{
    return {control<QLabel>(w, "lblMamePath")->text(), control<QLabel>(w, "lblMameDir")->text(),
            control<QLabel>(w, "lblMameExec")->text()};
}

} // namespace

TEST(FirstRun, AsksThenWritesTheLocationFileAndTheCatalogueScript)
{
    Harness h;
    h.emu.write(u"MAME.EXE"_s, "stand-in");
    const QString exe = h.emu.dos(u"MAME.EXE"_s);
    const QString dir = h.emu.dos() + u"\\"_s;
    h.fileDialog.choices = {exe};
    FormMain &w = h.start();

    ASSERT_FALSE(h.messageBox.shown.empty());
    EXPECT_EQ(h.messageBox.shown[0].text, kFirstRun);
    EXPECT_EQ(h.messageBox.shown[0].title, u"Kivrel MSG!"_s);
    EXPECT_EQ(h.fileDialog.titles, QStringList{u"Choose Your MAME Executable"_s});
    EXPECT_EQ(labels(w), (QStringList{exe, dir, u"MAME.EXE"_s}));
    EXPECT_EQ(h.program.read(u"QXCONFIG.CFG"_s),
              crlf({u"MamePath="_s + exe, u"MameExec=MAME.EXE"_s, u"MameDir="_s + dir}));
    EXPECT_TRUE(h.emu.read(u"MAKELIST.BAT"_s).startsWith("CLS\r\nECHO OFF\r\nCLS\r\nC:\\\r\nCD \\\r\n"));
    EXPECT_TRUE(h.emu.read(u"MAKELIST.BAT"_s).endsWith("MAME.EXE -LISTFULL > QZFLIST.MGL\r\nCLS\r\nEXIT\r\n"));

    // The next start reads the file: no message, no dialog.
    h.messageBox.shown.clear();
    FormMain &again = h.start();
    EXPECT_EQ(labels(again), (QStringList{exe, dir, u"MAME.EXE"_s}));
    EXPECT_EQ(h.fileDialog.opened, 1);
    EXPECT_TRUE(h.messageBox.texts().filter(kFirstRun).isEmpty());
}

TEST(FirstRun, CancelWritesNothingAndTheNextStartIsAFirstRunAgain)
{
    Harness h;
    h.fileDialog.choices = {QString()};
    FormMain &w = h.start();
    EXPECT_EQ(labels(w), (QStringList{QString(), QString(), QString()}));
    EXPECT_FALSE(h.program.exists(u"QXCONFIG.CFG"_s));

    h.messageBox.shown.clear();
    h.fileDialog.choices = {QString()};
    h.start();
    EXPECT_EQ(h.fileDialog.opened, 2);
    EXPECT_EQ(h.messageBox.texts().filter(kFirstRun).size(), 1);
}

TEST(SetMamePath, ChoosesAgainAndACancelAfterAChoiceRepeatsIt)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s,
                    crlf({u"MamePath=C:\\OLD\\MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir=C:\\OLD\\"_s}));
    FormMain &w = h.start();
    EXPECT_EQ(labels(w), (QStringList{u"C:\\OLD\\MAME.EXE"_s, u"C:\\OLD\\"_s, u"MAME.EXE"_s}));
    h.messageBox.shown.clear(); // what the start-up listing said of the missing folder

    // Cancel before any choice in this run: nothing changes.
    h.fileDialog.choices = {QString()};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(labels(w), (QStringList{u"C:\\OLD\\MAME.EXE"_s, u"C:\\OLD\\"_s, u"MAME.EXE"_s}));
    EXPECT_FALSE(h.emu.exists(u"MAKELIST.BAT"_s));

    const QString exe = h.emu.dos(u"DOSMAME.EXE"_s);
    h.fileDialog.choices = {exe};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(labels(w), (QStringList{exe, h.emu.dos() + u"\\"_s, u"DOSMAME.EXE"_s}));
    const QByteArray location = h.program.read(u"QXCONFIG.CFG"_s);
    EXPECT_EQ(location, crlf({u"MamePath="_s + exe, u"MameExec=DOSMAME.EXE"_s, u"MameDir="_s + h.emu.dos() + u"\\"_s}));

    // A cancel now derives the same three values again and rewrites the files with them.
    h.emu.write(u"MAKELIST.BAT"_s, "stale");
    h.fileDialog.choices = {QString()};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(h.program.read(u"QXCONFIG.CFG"_s), location);
    EXPECT_TRUE(h.emu.read(u"MAKELIST.BAT"_s).startsWith("CLS\r\n"));
    EXPECT_TRUE(h.messageBox.shown.empty()) << h.messageBox.texts().join(u'|').toStdString();
}

// The dialog still names the last file chosen in it, whatever it was chosen for: a cancel takes
// neither another build nor a support file for the emulator, and adds no build.
TEST(SetMamePath, ACancelTakesNoFileChosenForSomethingElse)
{
    Harness h;
    FormMain &w = h.startWithEmulator();
    const QStringList before = labels(w);
    h.emu.write(u"V60/MAME.EXE"_s, "emulator");
    h.emu.write(u"V60/QZFLIST.MGL"_s, "Name:     Description:\r\ngalaga   \"Galaga\"\r\n");
    h.fileDialog.choices = {h.emu.dos(u"V60/MAME.EXE"_s)};
    control<QAction>(w, "menuAddEmulator")->trigger();
    ASSERT_EQ(w.session().builds().size(), 2u);

    h.fileDialog.choices = {QString()};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(labels(w), before) << "the other build became the emulator";
    h.fileDialog.choices = {QString()};
    control<QAction>(w, "menuAddEmulator")->trigger();
    EXPECT_EQ(w.session().builds().size(), 2u);

    h.emu.write(u"catver.ini"_s, "[Category]\r\ngalaga=Shooter\r\n");
    h.fileDialog.choices = {h.emu.dos(u"catver.ini"_s)};
    control<QPushButton>(w, "cmdCategoryFile")->click();
    h.fileDialog.choices = {QString()};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(labels(w), before) << "catver.ini became the emulator";
}

TEST(SetMamePath, TheFolderIsEverythingUpToTheLastBackslash)
{
    Harness h;
    h.emu.mkdir(u"XMAME"_s);
    const QString exe = h.emu.dos(u"XMAME\\MAME"_s); // the title also stands inside a folder name
    h.fileDialog.choices = {exe};
    FormMain &w = h.start();
    EXPECT_EQ(control<QLabel>(w, "lblMameDir")->text(), h.emu.dos(u"XMAME\\"_s));
    EXPECT_TRUE(h.emu.exists(u"XMAME/MAKELIST.BAT"_s));
}

TEST(SetMamePath, ANameDosCannotStartIsAcceptedWithAMessage)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, QByteArray());
    FormMain &w = h.start();
    h.messageBox.shown.clear(); // the start-up listing's word on the missing emulator
    h.fileDialog.choices = {h.emu.dos(u"mame0.37b.exe"_s)};
    control<QPushButton>(w, "cmdSetPath")->click();
    EXPECT_EQ(control<QLabel>(w, "lblMameExec")->text(), u"mame0.37b.exe"_s);
    EXPECT_TRUE(h.program.exists(u"QXCONFIG.CFG"_s));
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"mame0.37b.exe"_s));
}

TEST(ReadLocationFile, TakesTheLastOfEachKeyInAnyOrder)
{
    struct Case {
        QByteArray file;
        QStringList labels; // path, dir, exec
    };
    const Case cases[] = {
        {"MameDir=C:\\EMU\\MAME\\\r\nMameExec=MAME.EXE\r\nMamePath=C:\\EMU\\MAME\\MAME.EXE\r\n",
         {u"C:\\EMU\\MAME\\MAME.EXE"_s, u"C:\\EMU\\MAME\\"_s, u"MAME.EXE"_s}},
        {"MamePath=C:\\A.EXE\nMamePath=C:\\B.EXE", {u"C:\\B.EXE"_s, QString(), QString()}}, // LF, no last line end
        {"MameDir=   C:\\EMU\\\r\nMameExec=MAME.EXE  \r\n", {QString(), u"C:\\EMU\\"_s, u"MAME.EXE  "_s}},
        {"MAMEPATH=C:\\X.EXE\r\n MameDir=C:\\\r\nMameExec =X\r\n", {QString(), QString(), QString()}},
        {"", {QString(), QString(), QString()}},
        {"\x00\xFF\xFE garbage\r\nMameExec=M\xC4ME.EXE\r\n"_ba, {QString(), QString(), u"M\u00c4ME.EXE"_s}},
    };
    for (const Case &c : cases) {
        Harness h;
        h.program.write(u"QXCONFIG.CFG"_s, c.file);
        FormMain &w = h.start();
        EXPECT_EQ(labels(w), c.labels) << c.file.toStdString();
        EXPECT_EQ(h.fileDialog.opened, 0); // an existing file is never a first run
        EXPECT_TRUE(h.messageBox.texts().filter(kFirstRun).isEmpty());
    }
}

TEST(ReadLocationFile, AFolderWithoutItsLastBackslashStillJoinsPaths)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, crlf({u"MameDir="_s + h.emu.dos(), u"MameExec=MAME.EXE"_s}));
    FormMain &w = h.start();
    EXPECT_EQ(control<QLabel>(w, "lblMameDir")->text(), h.emu.dos());
    EXPECT_EQ(w.session().mameDir(), h.emu.dos() + u"\\"_s);
}

TEST(ReadLocationFile, SpacesAtTheEndOfTheFolderLeaveNoEmptyLevel)
{
    // A hand-edited line with spaces after the folder, with and without its last backslash: the
    // scripts change into the folder's own levels, never into an empty one.
    for (const char *tail : {"\\ ", "  "}) {
        Harness h;
        h.emu.write(u"MAME.EXE"_s, "emulator");
        h.emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\n");
        h.program.write(u"QXCONFIG.CFG"_s,
                        crlf({u"MameDir="_s + h.emu.dos() + QString::fromLatin1(tail), u"MameExec=MAME.EXE"_s}));
        FormMain &w = h.start();
        EXPECT_EQ(w.session().mameDir(), h.emu.dos() + u"\\"_s) << tail;
        w.WriteListScript();
        const QByteArray script = h.emu.read(u"MAKELIST.BAT"_s);
        EXPECT_FALSE(script.contains("CD \r\n")) << script.toStdString();
        EXPECT_EQ(script, crlf(listScriptLines(h.emu.dos() + u"\\"_s, u"MAME.EXE"_s)));
    }
}

TEST(LoadSettings, AFolderAPipeOrADeviceInTheLocationFilesPlaceIsNamedAndLeftAsItIs)
{
    struct Case {
        const char *name;
        std::function<bool(const QString &host)> make;
        QString kind;
    };
    const Case cases[] = {
        {"folder", [](const QString &host) { return QDir().mkdir(host); }, u"a folder"_s},
        {"pipe", [](const QString &host) { return ::mkfifo(QFile::encodeName(host).constData(), 0600) == 0; },
         u"a pipe (FIFO)"_s},
        // A device node of the test's own (the null device's numbers), so that a fault can never
        // write over a device of the machine; without the right to make one, a link to /dev/null.
        {"device",
         [](const QString &host) {
             return ::mknod(QFile::encodeName(host).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ||
                    QFile::link(u"/dev/null"_s, host);
         },
         u"a device"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const QString host = h.program.host(u"QXCONFIG.CFG"_s);
        ASSERT_TRUE(c.make(host));
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(host).constData(), &before), 0);
        h.fileDialog.choices = {h.emu.dos(u"MAME.EXE"_s)};
        FormMain &w = h.start();
        // No first run: what stands there is named, and the emulator is not asked for.
        EXPECT_TRUE(h.messageBox.texts().filter(kFirstRun).isEmpty());
        EXPECT_EQ(h.fileDialog.opened, 0);
        ASSERT_FALSE(h.messageBox.shown.empty());
        const QString said = h.messageBox.shown[0].text;
        EXPECT_TRUE(said.contains(u"QXCONFIG.CFG"_s)) << said.toStdString();
        EXPECT_TRUE(said.contains(u"is "_s + c.kind + u", not a file"_s)) << said.toStdString();
        EXPECT_FALSE(w.fileSlot().isOpen());

        // Choosing the emulator does not write over it either.
        h.messageBox.shown.clear();
        control<QPushButton>(w, "cmdSetPath")->click();
        EXPECT_TRUE(h.messageBox.texts().join(u'|').contains(c.kind)) << h.messageBox.texts().join(u'|').toStdString();
        EXPECT_FALSE(w.fileSlot().isOpen());
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(host).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

TEST(ChooseEmulator, AProgramFolderThatCannotBeWrittenIsReportedAndNothingIsLost)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s,
                    crlf({u"MamePath=C:\\OLD\\MAME.EXE"_s, u"MameExec=MAME.EXE"_s, u"MameDir=C:\\OLD\\"_s}));
    const QByteArray before = h.program.read(u"QXCONFIG.CFG"_s);
    FormMain &w = h.start();
    h.messageBox.shown.clear();
    test::ReadOnlyFolder readOnly(h.program.host());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    h.fileDialog.choices = {h.emu.dos(u"MAME.EXE"_s)};
    control<QPushButton>(w, "cmdSetPath")->click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"QXCONFIG.CFG"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_EQ(h.program.read(u"QXCONFIG.CFG"_s), before);
    EXPECT_FALSE(w.fileSlot().isOpen());
}

TEST(ChooseEmulator, AnEmulatorFolderThatIsGoneIsReported)
{
    Harness h;
    h.program.write(u"QXCONFIG.CFG"_s, QByteArray());
    FormMain &w = h.start();
    h.messageBox.shown.clear();
    h.fileDialog.choices = {h.emu.dos(u"gone\\MAME.EXE"_s)};
    control<QPushButton>(w, "cmdSetPath")->click();
    ASSERT_EQ(h.messageBox.shown.size(), 1u);
    EXPECT_TRUE(h.messageBox.shown[0].text.contains(u"MAKELIST.BAT"_s)) << h.messageBox.shown[0].text.toStdString();
    EXPECT_FALSE(w.fileSlot().isOpen());
    // The location was written before the scripts; it stays.
    EXPECT_TRUE(h.program.read(u"QXCONFIG.CFG"_s).contains("gone"));
}
