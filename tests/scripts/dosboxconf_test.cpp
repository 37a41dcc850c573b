// DOSBox's configuration for a launch, from the profile the launch script was written from.

#include "scripts/dosboxconf.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// The value of a key in a section of the configuration; a null text when it is not there.
QString setting(const QStringList &conf, const QString &section, const QString &key)
{
    QString current;
    for (const QString &line : conf) {
        if (line.startsWith(u'['))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

struct Case {
    const char *name;
    QStringList profile;
    QString sbtype, gus, joysticktype;
    QString notHonoured; // a word the notice holds; empty: nothing is named
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class DosBoxHardware : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(DosBoxHardware, FollowsTheOptionPages)
{
    const Case &c = GetParam();
    const DosBoxSetup setup = dosBoxSetup(c.profile, true);
    EXPECT_EQ(setting(setup.configuration, u"sblaster"_s, u"sbtype"_s), c.sbtype);
    EXPECT_EQ(setting(setup.configuration, u"gus"_s, u"gus"_s), c.gus);
    EXPECT_EQ(setting(setup.configuration, u"joystick"_s, u"joysticktype"_s), c.joysticktype);
    const QString notice = notHonouredMessage(setup.notHonoured);
    if (c.notHonoured.isEmpty())
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    else
        EXPECT_TRUE(notice.contains(c.notHonoured)) << notice.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, DosBoxHardware,
    ::testing::Values(
        Case{"NoSoundCardOption", {}, u"none"_s, u"false"_s, u"none"_s, {}},
        Case{"Silence", {u"soundcard 0"_s}, u"none"_s, u"false"_s, u"none"_s, {}},
        Case{"SoundBlaster", {u"soundcard 1"_s}, u"sb16"_s, u"false"_s, u"none"_s, {}},
        Case{"ProAudioSpectrum", {u"soundcard 2"_s}, u"none"_s, u"false"_s, u"none"_s, u"Pro Audio Spectrum"_s},
        Case{"UltrasoundMax", {u"soundcard 3"_s}, u"none"_s, u"false"_s, u"none"_s, u"Ultrasound Max"_s},
        Case{"Ultrasound", {u"soundcard 4"_s}, u"none"_s, u"true"_s, u"none"_s, {}},
        Case{"WindowsSoundSystem", {u"soundcard 5"_s}, u"none"_s, u"false"_s, u"none"_s, u"Windows Sound System"_s},
        Case{"Soundscape", {u"soundcard 6"_s}, u"none"_s, u"false"_s, u"none"_s, u"Soundscape"_s},
        Case{"LastSoundCardLineWins", {u"soundcard 1"_s, u"soundcard 4"_s}, u"none"_s, u"true"_s, u"none"_s, {}},
        Case{"StandardJoystick", {u"joy standard"_s}, u"none"_s, u"false"_s, u"2axis"_s, {}},
        Case{"SixButtons", {u"joy 6button"_s}, u"none"_s, u"false"_s, u"4axis"_s, {}},
        Case{"FlightstickPro", {u"joy fspro"_s}, u"none"_s, u"false"_s, u"ch"_s, {}},
        Case{"WingmanExtreme", {u"joy wingex"_s}, u"none"_s, u"false"_s, u"fcs"_s, {}},
        Case{"SideWinderIsDigital", {u"joy sidewinder"_s}, u"none"_s, u"false"_s, u"auto"_s, u"sidewinder"_s},
        Case{"ParallelPortPad", {u"joy sneslpt1"_s}, u"none"_s, u"false"_s, u"auto"_s, u"sneslpt1"_s},
        Case{"HotRodIsAKeyboard", {u"hotrod"_s}, u"none"_s, u"false"_s, u"none"_s, {}},
        Case{"HotRodSEBesideAJoystick", {u"joy standard"_s, u"hotrodse"_s}, u"none"_s, u"false"_s, u"none"_s, {}},
        Case{"Fits2MBAt8Bits", {u"resolution 1280x1024"_s, u"depth 8"_s}, u"none"_s, u"false"_s, u"none"_s, {}},
        Case{"TooBigAt16Bits",
             {u"resolution 1280x1024"_s, u"depth 16"_s},
             u"none"_s,
             u"false"_s,
             u"none"_s,
             u"1280x1024 at 16 bits"_s},
        Case{"TripleBufferFits",
             {u"resolution 640x480"_s, u"depth 16"_s, u"triplebuffer"_s},
             u"none"_s,
             u"false"_s,
             u"none"_s,
             {}},
        Case{"TripleBufferDoesNotFit",
             {u"resolution 1024x768"_s, u"triplebuffer"_s},
             u"none"_s,
             u"false"_s,
             u"none"_s,
             u"triple buffering at 1024x768"_s},
        Case{"OtherOptionsChangeNothing",
             {u"vsync"_s, u"noscanlines"_s, u"sr 44100"_s},
             u"none"_s,
             u"false"_s,
             u"none"_s,
             {}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(DosBoxSetupTest, BaseSettingsAndFullScreenScaling)
{
    const QStringList full = dosBoxSetup({}, true).configuration;
    EXPECT_EQ(setting(full, u"dosbox"_s, u"machine"_s), u"svga_s3"_s);
    EXPECT_EQ(setting(full, u"dosbox"_s, u"memsize"_s), u"63"_s);
    EXPECT_EQ(setting(full, u"cpu"_s, u"cputype"_s), u"auto"_s);
    EXPECT_EQ(setting(full, u"cpu"_s, u"core"_s), u"auto"_s);
    EXPECT_EQ(setting(full, u"cpu"_s, u"cycles"_s), u"max"_s);
    EXPECT_EQ(setting(full, u"sdl"_s, u"fullscreen"_s), u"true"_s);
    EXPECT_EQ(setting(full, u"sdl"_s, u"fullresolution"_s), u"desktop"_s);
    EXPECT_EQ(setting(full, u"sdl"_s, u"output"_s), u"opengl"_s); // scales; "surface" does not

    const QStringList window = dosBoxSetup({}, false).configuration;
    EXPECT_EQ(setting(window, u"sdl"_s, u"fullscreen"_s), u"false"_s);
    EXPECT_EQ(setting(window, u"sdl"_s, u"output"_s), u"surface"_s);
}

TEST(DosBoxSetupTest, EveryOptionDOSBoxCannotHonourIsNamedInOneNotice)
{
    const DosBoxSetup setup =
        dosBoxSetup({u"resolution 1280x1024"_s, u"depth 16"_s, u"soundcard 2"_s, u"joy psxlpt2"_s}, true);
    ASSERT_EQ(setup.notHonoured.size(), 3);
    const QString notice = notHonouredMessage(setup.notHonoured);
    for (const char *word : {"Pro Audio Spectrum", "psxlpt2", "1280x1024"})
        EXPECT_TRUE(notice.contains(QLatin1StringView(word))) << word;
    EXPECT_TRUE(notHonouredMessage({}).isEmpty());
}

TEST(DosBoxSetupTest, DosBox074GetsTheSameBytesAsEver)
{
    const QStringList expected{
        u"# Written by Kivrel for this launch from the option profile; rewritten at every start."_s,
        u"[sdl]"_s,
        u"fullscreen=true"_s,
        u"fullresolution=desktop"_s,
        u"output=opengl"_s,
        u"[dosbox]"_s,
        u"machine=svga_s3"_s,
        u"memsize=63"_s,
        u"[cpu]"_s,
        u"core=auto"_s,
        u"cputype=auto"_s,
        u"cycles=max"_s,
        u"[sblaster]"_s,
        u"sbtype=sb16"_s,
        u"[gus]"_s,
        u"gus=false"_s,
        u"[speaker]"_s,
        u"pcspeaker=true"_s,
        u"tandy=off"_s,
        u"disney=false"_s,
        u"[joystick]"_s,
        u"joysticktype=2axis"_s,
    };
    EXPECT_EQ(dosBoxSetup({u"soundcard 1"_s, u"joy standard"_s}, true).configuration, expected);
    EXPECT_EQ(
        dosBoxSetup({u"soundcard 1"_s, u"joy standard"_s}, true, dosBoxDialect(DosBoxKind::Classic)).configuration,
        expected);
}

namespace {

// What each kind reads, as measured (see the notes on the DOSBox kinds), apart from the dialects.
struct KindKeys {
    const char *name;
    DosBoxKind kind;
    QString cyclesKey;       // in [cpu]
    QString absentCyclesKey; // a key it ignores or warns of
    QStringList outputs;     // the output values it takes
    bool automountOff;       // [dosbox] automount=false: no drive Y: of its own
};

const KindKeys kindKeys[] = {
    {"Classic",
     DosBoxKind::Classic,
     u"cycles"_s,
     u"cpu_cycles"_s,
     {u"surface"_s, u"overlay"_s, u"opengl"_s, u"openglnb"_s},
     false},
    {"Staging", DosBoxKind::Staging, u"cpu_cycles"_s, u"cycles"_s, {u"opengl"_s, u"texture"_s, u"texturenb"_s}, true},
    {"X",
     DosBoxKind::X,
     u"cycles"_s,
     u"cpu_cycles"_s,
     {u"default"_s, u"surface"_s, u"opengl"_s, u"openglnb"_s, u"openglhq"_s, u"openglpp"_s, u"ttf"_s},
     false},
};

} // namespace

TEST(DosBoxSetupTest, EachKindGetsTheKeysAndValuesItReads)
{
    struct Sound {
        QStringList profile;
        QString sbtype, gus;
    };
    const Sound sounds[] = {
        {{}, u"none"_s, u"false"_s},
        {{u"soundcard 1"_s}, u"sb16"_s, u"false"_s},
        {{u"soundcard 4"_s, u"joy 4button"_s}, u"none"_s, u"true"_s},
    };
    for (const KindKeys &kind : kindKeys) {
        for (const bool fullScreen : {false, true}) {
            for (const Sound &sound : sounds) {
                SCOPED_TRACE(std::string(kind.name) + (fullScreen ? " full screen " : " windowed ") +
                             sound.profile.join(u',').toStdString());
                const DosBoxSetup setup = dosBoxSetup(sound.profile, fullScreen, dosBoxDialect(kind.kind));
                const QStringList &conf = setup.configuration;
                EXPECT_EQ(setting(conf, u"cpu"_s, kind.cyclesKey), u"max"_s);
                EXPECT_TRUE(setting(conf, u"cpu"_s, kind.absentCyclesKey).isNull());
                EXPECT_EQ(setting(conf, u"cpu"_s, u"core"_s), u"auto"_s);
                EXPECT_EQ(setting(conf, u"dosbox"_s, u"memsize"_s), u"63"_s);
                EXPECT_EQ(setting(conf, u"sdl"_s, u"fullscreen"_s), fullScreen ? u"true"_s : u"false"_s);
                const QString output = setting(conf, u"sdl"_s, u"output"_s);
                EXPECT_TRUE(kind.outputs.contains(output)) << output.toStdString();
                if (fullScreen) {
                    EXPECT_EQ(output, u"opengl"_s); // scales to the desktop
                }
                EXPECT_NE(output, u"overlay"_s);
                EXPECT_EQ(setting(conf, u"dosbox"_s, u"automount"_s), kind.automountOff ? u"false"_s : QString());
                EXPECT_EQ(setting(conf, u"sblaster"_s, u"sbtype"_s), sound.sbtype);
                EXPECT_EQ(setting(conf, u"gus"_s, u"gus"_s), sound.gus);
                EXPECT_EQ(setting(conf, u"joystick"_s, u"joysticktype"_s),
                          sound.profile.contains(u"joy 4button"_s) ? u"4axis"_s : u"none"_s);
                // The speaker is on with a sound card and off without, in the kind's own words.
                const QString speaker = setting(conf, u"speaker"_s, u"pcspeaker"_s);
                const bool withCard = sound.sbtype != "none"_L1 || sound.gus == "true"_L1;
                EXPECT_EQ(speaker, withCard ? dosBoxDialect(kind.kind).speakerOn : dosBoxDialect(kind.kind).speakerOff);
                EXPECT_NE(dosBoxDialect(kind.kind).speakerOn, dosBoxDialect(kind.kind).speakerOff);
                // Every section once: a kind reads a repeated section's later keys all the same,
                // but Kivrel writes each once.
                QStringList sections;
                for (const QString &line : conf) {
                    if (line.startsWith(u'['))
                        sections.append(line);
                }
                EXPECT_EQ(sections.removeDuplicates(), 0);
            }
        }
    }
}

// A game's own DOSBox settings: its cycles in each kind's words, its core; the default is the
// configuration every game had before.
TEST(DosBoxSetupTest, AGamesOwnCyclesAndCoreAreWrittenInEachKindsWords)
{
    DosBoxTuning fixed;
    fixed.cycles = DosBoxTuning::Cycles::Fixed;
    fixed.fixedCycles = 20000;
    fixed.core = u"dynamic"_s;
    DosBoxTuning automatic;
    automatic.cycles = DosBoxTuning::Cycles::Auto;
    struct Row {
        DosBoxKind kind;
        const DosBoxTuning &tuning;
        QString cycles, protectedCycles, core; // a null text: the key is not written
    };
    const Row rows[] = {
        {DosBoxKind::Classic, fixed, u"fixed 20000"_s, {}, u"dynamic"_s},
        {DosBoxKind::X, fixed, u"fixed 20000"_s, {}, u"dynamic"_s},
        {DosBoxKind::Staging, fixed, u"20000"_s, u"20000"_s, u"dynamic"_s},
        {DosBoxKind::Classic, automatic, u"auto"_s, {}, u"auto"_s},
        {DosBoxKind::Staging, automatic, u"3000"_s, u"max"_s, u"auto"_s},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(dosBoxDialect(row.kind).name.toStdString() + ' ' + cyclesText(row.tuning).toStdString());
        const QStringList conf = dosBoxSetup({}, true, dosBoxDialect(row.kind), row.tuning).configuration;
        const bool staging = row.kind == DosBoxKind::Staging;
        EXPECT_EQ(setting(conf, u"cpu"_s, staging ? u"cpu_cycles"_s : u"cycles"_s), row.cycles);
        EXPECT_EQ(setting(conf, u"cpu"_s, u"cpu_cycles_protected"_s), row.protectedCycles);
        EXPECT_EQ(setting(conf, u"cpu"_s, u"core"_s), row.core);
    }
    for (const DosBoxKind kind : {DosBoxKind::Classic, DosBoxKind::Staging, DosBoxKind::X})
        EXPECT_EQ(dosBoxSetup({}, true, dosBoxDialect(kind), DosBoxTuning()).configuration,
                  dosBoxSetup({}, true, dosBoxDialect(kind)).configuration);
}

// The settings as the store keeps them come back as they were; words that cannot be settings give
// none.
TEST(DosBoxSetupTest, StoredSettingsAreReadBackOrRefused)
{
    for (const QString &cycles : {u"max"_s, u"auto"_s, u"100"_s, u"35000"_s, u"2000000"_s}) {
        const std::optional<DosBoxTuning> tuning = tuningFrom(cycles, u"normal"_s, 2);
        ASSERT_TRUE(tuning) << cycles.toStdString();
        EXPECT_EQ(cyclesText(*tuning), cycles);
        EXPECT_EQ(tuning->core, u"normal"_s);
        EXPECT_EQ(tuning->frameskip, 2);
    }
    EXPECT_FALSE(tuningFrom(u"99"_s, u"auto"_s, -1));
    EXPECT_FALSE(tuningFrom(u"fast"_s, u"auto"_s, -1));
    EXPECT_FALSE(tuningFrom(u"-5"_s, u"auto"_s, -1));
    EXPECT_FALSE(tuningFrom(u"max"_s, u"full"_s, -1)); // DOSBox-X's alone
    EXPECT_FALSE(tuningFrom(u"max"_s, u"auto"_s, 12));
    EXPECT_FALSE(tuningFrom(u"max"_s, u"auto"_s, -2));
    EXPECT_EQ(tuningFrom(u"max"_s, u"auto"_s, -1), DosBoxTuning());
}
