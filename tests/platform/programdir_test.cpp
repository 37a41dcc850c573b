#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"
#include "platform/programdir.h"
#include "support/tempdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(ProgramDir, TheExecutableFolderWhenItCanBeWritten)
{
    test::TempDosDir exe, home;
    const QString config = home.host(u".config/Kivrel"_s);
    const ExecutableProgramDir::Choice choice = ExecutableProgramDir::choose(exe.host(), config);
    EXPECT_EQ(choice.hostPath, exe.host());
    EXPECT_TRUE(choice.problem.isNull());
    EXPECT_FALSE(QFileInfo::exists(config));
}

TEST(ProgramDir, TheUsersConfigurationFolderForAnInstalledCopy)
{
    test::TempDosDir exe, home;
    test::ReadOnlyFolder readOnly(exe.host());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const QString config = home.host(u".config/Kivrel"_s);
    const ExecutableProgramDir::Choice choice = ExecutableProgramDir::choose(exe.host(), config);
    EXPECT_EQ(choice.hostPath, config);
    EXPECT_TRUE(choice.problem.isNull());
    EXPECT_TRUE(QFileInfo(config).isDir()); // created when needed
}

// An installed copy for a user whose home cannot be written: both folders are named, and a
// later Save says which folder is missing rather than "No such file or directory".
TEST(ProgramDir, NeitherFolderCanBeWritten)
{
    test::TempDosDir exe, home;
    test::ReadOnlyFolder readOnlyExe(exe.host());
    test::ReadOnlyFolder readOnlyHome(home.host());
    if (!readOnlyExe.active() || !readOnlyHome.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const QString config = home.host(u".config/Kivrel"_s);
    const ExecutableProgramDir::Choice choice = ExecutableProgramDir::choose(exe.host(), config);
    EXPECT_EQ(choice.hostPath, config);
    EXPECT_TRUE(choice.problem.contains(exe.dos())) << choice.problem.toStdString();
    EXPECT_TRUE(choice.problem.contains(dos::fromHost(config) + u", which could not be made or written"_s))
        << choice.problem.toStdString();

    FileSlot slot;
    try {
        slot.writeFile(dos::fromHost(config) + u"\\Kivrel.cfg"_s, {u"vsync"_s});
        FAIL() << "a profile was written into a folder that could not be made";
    } catch (const Failure &failure) {
        EXPECT_TRUE(failure.text().contains(dos::fromHost(config) + u" does not exist"_s)) << failure.what();
        EXPECT_FALSE(failure.text().contains(u"No such file"_s)) << failure.what();
    }
}
