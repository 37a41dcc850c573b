// Which DOSBox a program is, from what its --version says, and finding the programs.

#include "platform/dosboxdialect.h"
#include "platform/dosboxlookup.h"
#include "support/tempdir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

// What the three kinds print (their first lines, as measured), and what Kivrel learns of them.
struct VersionCase {
    const char *name;
    QByteArray output;
    int status;
    DosBoxKind kind;
    QString version, shown;
};

void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class DosBoxRecognition : public ::testing::TestWithParam<VersionCase> {};

} // namespace

TEST_P(DosBoxRecognition, TellsTheKindAndVersion)
{
    const VersionCase &c = GetParam();
    const DosBoxIdentity identity = recogniseDosBox(u"dosbox"_s, c.output, c.status);
    EXPECT_EQ(identity.kind, c.kind);
    EXPECT_EQ(identity.version, c.version);
    EXPECT_EQ(identity.displayName(), c.shown);
    EXPECT_EQ(&identity.dialect(), &dosBoxDialect(c.kind));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DosBoxRecognition,
    ::testing::Values(
        VersionCase{"Classic",
                    "\nDOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.\n\nDOSBox is written by the DOSBox Team "
                    "(See AUTHORS file))\n",
                    0, DosBoxKind::Classic, u"0.74-3"_s, u"DOSBox 0.74-3"_s},
        VersionCase{"Staging",
                    "dosbox-staging, version 0.82.2 (git 6a1b2c3)\n\nCopyright (C) 2020-2025 The DOSBox "
                    "Staging Team\nLicense GPLv2+: GNU GPL version 2 or later\n",
                    0, DosBoxKind::Staging, u"0.82.2"_s, u"DOSBox Staging 0.82.2"_s},
        // As DOSBox Staging 0.82.2 built from its source says it, with its settings' warnings on its
        // errors before the version.
        VersionCase{"StagingAfterItsLog",
                    "2027-01-03 22:51:10.286 | CONFIG: No help available for 'ipx'.\n"
                    "2027-01-03 22:51:10.287 | CONFIG: No help available for 'udp_port_forwards'.\n"
                    "dosbox-staging, version 0.82.2 (f8c24)\n\nCopyright (C) 2020-2024  The DOSBox Staging Team\n",
                    0, DosBoxKind::Staging, u"0.82.2"_s, u"DOSBox Staging 0.82.2"_s},
        // DOSBox-X ends its --version with status 1.
        VersionCase{"X", "DOSBox-X version 2026.08.02 SDL2\n", 1, DosBoxKind::X, u"2026.08.02"_s,
                    u"DOSBox-X 2026.08.02"_s},
        VersionCase{"Unknown", "DOSBox ECE r4482\n", 0, DosBoxKind::Unknown, QString(), u"DOSBox (dosbox)"_s},
        VersionCase{"Silent", "", 0, DosBoxKind::Unknown, QString(), u"DOSBox (dosbox)"_s},
        // A program that fails with DOSBox's words is not taken for it.
        VersionCase{"ClassicFailing", "DOSBox version 0.74-3\n", 2, DosBoxKind::Unknown, QString(),
                    u"DOSBox (dosbox)"_s}),
    [](const ::testing::TestParamInfo<VersionCase> &info) { return std::string(info.param.name); });

TEST(DosBoxRecognitionTest, AnUnknownKindIsStartedInDosBox074sDialect)
{
    const DosBoxIdentity identity = recogniseDosBox(u"dosbox-ece"_s, "DOSBox ECE r4482\n", 0);
    EXPECT_EQ(identity.versionLine, u"DOSBox ECE r4482"_s);
    EXPECT_EQ(&identity.dialect(), &dosBoxDialect(DosBoxKind::Classic));
}

TEST(DosBoxLookupTest, RunsEachCommandWithVersionAndFindsThoseOnThePath)
{
    TempDosDir tmp;
    // Stand-ins that answer --version as the kinds do, and record what they were given.
    const auto program = [&tmp](const QString &name, const QByteArray &body) {
        tmp.write(u"bin/"_s + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body);
        QFile::setPermissions(tmp.host(u"bin/"_s + name), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    program(u"dosbox"_s, "echo; echo 'DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.'\n");
    program(u"dosbox-x"_s, "echo 'DOSBox-X version 2026.08.02 SDL2'; exit 1\n");
    // A command with arguments of its own, as Flatpak's: "runner run <app>" hands on the rest.
    program(u"runner"_s, "shift 2; [ \"$1\" = --version ] && echo 'dosbox-staging, version 0.82.2' >&2\n");
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, tmp.host(u"bin"_s));
    const InstalledDosBoxes lookup(environment);

    const std::vector<DosBoxIdentity> installed = lookup.installed();
    ASSERT_EQ(installed.size(), 2U);
    EXPECT_EQ(installed[0].command, u"dosbox"_s);
    EXPECT_EQ(installed[0].displayName(), u"DOSBox 0.74-3"_s);
    EXPECT_EQ(installed[1].command, u"dosbox-x"_s);
    EXPECT_EQ(installed[1].kind, DosBoxKind::X);
    EXPECT_EQ(tmp.read(u"bin/dosbox.args"_s), "--version\n");

    const DosBoxIdentity staging = lookup.identify(u"runner run io.github.dosbox-staging"_s);
    EXPECT_EQ(staging.displayName(), u"DOSBox Staging 0.82.2"_s);
    EXPECT_EQ(tmp.read(u"bin/runner.args"_s), "run\nio.github.dosbox-staging\n--version\n");
    EXPECT_EQ(lookup.identify(tmp.host(u"bin/dosbox-x"_s)).kind, DosBoxKind::X);

    const DosBoxIdentity missing = lookup.identify(u"dosbox-staging"_s);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.kind, DosBoxKind::Unknown);
}
