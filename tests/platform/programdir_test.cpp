#include "platform/failure.h"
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
    EXPECT_EQ(ExecutableProgramDir::choose(exe.host(), config), exe.host());
    EXPECT_FALSE(QFileInfo::exists(config));
}

TEST(ProgramDir, TheUsersConfigurationFolderForAnInstalledCopy)
{
    test::TempDosDir exe, home;
    test::ReadOnlyFolder readOnly(exe.host());
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const QString config = home.host(u".config/Kivrel"_s);
    EXPECT_EQ(ExecutableProgramDir::choose(exe.host(), config), config);
    EXPECT_TRUE(QFileInfo(config).isDir()); // created when needed
}
