#include "scripts/dosboxconf.h"

#include "settings/optiontable.h"

#include <QCoreApplication>
#include <QHash>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// DOSBox's S3 card has 2 MB of VESA memory.
constexpr qint64 kVideoMemory = qint64(2) * 1024 * 1024;

// DOSBox's joystick type for each joystick of the option page; nothing for those it cannot be
// (digital pads, and the pads on the parallel port).
std::optional<QString> joystickType(const QString &joy)
{
    static const QHash<QString, QString> types{
        {u"auto"_s, u"auto"_s},     {u"standard"_s, u"2axis"_s}, {u"dual"_s, u"2axis"_s}, {u"4button"_s, u"4axis"_s},
        {u"6button"_s, u"4axis"_s}, {u"fspro"_s, u"ch"_s},       {u"wingex"_s, u"fcs"_s},
    };
    const auto found = types.constFind(joy);
    if (found == types.constEnd())
        return std::nullopt;
    return *found;
}

struct Size {
    qint64 width = 0, height = 0;
};

std::optional<Size> parseResolution(const QString &text)
{
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    bool wideOk = false, highOk = false;
    const qint64 width = parts.at(0).toLongLong(&wideOk);
    const qint64 height = parts.at(1).toLongLong(&highOk);
    if (!wideOk || !highOk || width <= 0 || height <= 0)
        return std::nullopt;
    return Size{width, height};
}

// The lines of [cpu] that set the cycles, in a dialect's words.
QStringList cyclesLines(const DosBoxTuning &tuning, const DosBoxDialect &dialect)
{
    switch (tuning.cycles) {
    case DosBoxTuning::Cycles::Max: break;
    case DosBoxTuning::Cycles::Auto: return dialect.cyclesAuto;
    case DosBoxTuning::Cycles::Fixed: {
        QStringList lines;
        for (const QString &line : dialect.cyclesFixed)
            lines.append(line.arg(tuning.fixedCycles));
        return lines;
    }
    }
    return dialect.cpuCycles;
}

} // namespace

const QStringList &dosBoxCores()
{
    static const QStringList cores{u"auto"_s, u"dynamic"_s, u"normal"_s, u"simple"_s};
    return cores;
}

QString cyclesText(const DosBoxTuning &tuning)
{
    switch (tuning.cycles) {
    case DosBoxTuning::Cycles::Max: break;
    case DosBoxTuning::Cycles::Auto: return u"auto"_s;
    case DosBoxTuning::Cycles::Fixed: return QString::number(tuning.fixedCycles);
    }
    return u"max"_s;
}

std::optional<DosBoxTuning> tuningFrom(const QString &cycles, const QString &core, int frameskip)
{
    DosBoxTuning tuning;
    if (cycles == "auto"_L1) {
        tuning.cycles = DosBoxTuning::Cycles::Auto;
    } else if (cycles != "max"_L1) {
        bool number = false;
        const int fixed = cycles.toInt(&number);
        if (!number || fixed < kFewestCycles || fixed > kMostCycles)
            return std::nullopt;
        tuning.cycles = DosBoxTuning::Cycles::Fixed;
        tuning.fixedCycles = fixed;
    }
    if (!dosBoxCores().contains(core) || frameskip < -1 || frameskip > kMostFrameskip)
        return std::nullopt;
    tuning.core = core;
    tuning.frameskip = frameskip;
    return tuning;
}

DosBoxSetup dosBoxSetup(const QStringList &profileLines, bool fullScreen, const DosBoxDialect &dialect,
                        const DosBoxTuning &tuning)
{
    QHash<QString, QString> chosen; // keyword -> value, the last line winning
    for (const QString &line : profileLines) {
        for (const LineMatch &match : matchProfileLine(line))
            chosen.insert(match.row->keyword, match.value);
    }

    DosBoxSetup setup;
    QStringList &notHonoured = setup.notHonoured;

    const QString card = chosen.value(u"soundcard"_s);
    bool soundBlaster = false, ultrasound = false;
    if (card == "1"_L1) {
        soundBlaster = true;
    } else if (card == "4"_L1) {
        ultrasound = true;
    } else if (chosen.contains(u"soundcard"_s) && card != "0"_L1) {
        const std::optional<QString> item = soundCardItemFor(card);
        notHonoured.append(QCoreApplication::translate(
                               "DosBoxConf",
                               "the sound card %1 (DOSBox emulates the Sound Blaster and the Ultrasound; choose one of "
                               "those on the Audio page)")
                               .arg(item ? item->mid(2) : card));
    }

    QString joystick = u"none"_s;
    if (chosen.contains(u"hotrod"_s) || chosen.contains(u"hotrodse"_s)) {
        joystick = u"none"_s; // to DOS the HotRod is a keyboard
    } else if (chosen.contains(u"joy"_s)) {
        const QString joy = chosen.value(u"joy"_s);
        if (const std::optional<QString> type = joystickType(joy)) {
            joystick = *type;
        } else {
            joystick = u"auto"_s;
            notHonoured.append(QCoreApplication::translate(
                                   "DosBoxConf",
                                   "the joystick \"%1\" (DOSBox emulates analogue PC joysticks only: standard, dual, "
                                   "4button, 6button, fspro or wingex)")
                                   .arg(joy));
        }
    }

    // A picture, or three of them for triple buffering, must fit into the card's memory.
    const std::optional<Size> size = parseResolution(chosen.value(u"resolution"_s));
    const qint64 bytesPerPixel = chosen.value(u"depth"_s) == "16"_L1 ? 2 : 1;
    if (size) {
        const qint64 picture = size->width * size->height * bytesPerPixel;
        const QString mode = QCoreApplication::translate("DosBoxConf", "%1x%2 at %3 bits")
                                 .arg(size->width)
                                 .arg(size->height)
                                 .arg(bytesPerPixel * 8);
        if (picture > kVideoMemory) {
            notHonoured.append(
                QCoreApplication::translate(
                    "DosBoxConf", "the resolution %1 (DOSBox's video card has 2 MB: 1280x1024 works only at 8 bits)")
                    .arg(mode));
        } else if (chosen.contains(u"triplebuffer"_s) && 3 * picture > kVideoMemory) {
            notHonoured.append(
                QCoreApplication::translate(
                    "DosBoxConf",
                    "triple buffering at %1 (three pictures do not fit into DOSBox's 2 MB of video memory)")
                    .arg(mode));
        }
    }

    QStringList &lines = setup.configuration;
    lines = QStringList{
        u"# Written by Kivrel for this launch from the option profile; rewritten at every start."_s,
        u"[sdl]"_s,
        u"fullscreen=%1"_s.arg(fullScreen ? u"true"_s : u"false"_s),
        u"fullresolution=desktop"_s,
        u"output=%1"_s.arg(fullScreen ? dialect.fullScreenOutput : dialect.windowedOutput),
        u"[dosbox]"_s,
        u"machine=svga_s3"_s,
        u"memsize=63"_s,
    };
    lines += dialect.dosboxSection;
    lines << u"[cpu]"_s << u"core=%1"_s.arg(dosBoxCores().contains(tuning.core) ? tuning.core : u"auto"_s)
          << u"cputype=auto"_s;
    lines += cyclesLines(tuning, dialect);
    lines << u"[sblaster]"_s << u"sbtype=%1"_s.arg(soundBlaster ? u"sb16"_s : u"none"_s);
    lines << u"[gus]"_s << u"gus=%1"_s.arg(ultrasound ? u"true"_s : u"false"_s);
    lines << u"[speaker]"_s
          << u"pcspeaker=%1"_s.arg(soundBlaster || ultrasound ? dialect.speakerOn : dialect.speakerOff);
    lines += dialect.speakerSection;
    lines << u"[joystick]"_s << u"joysticktype=%1"_s.arg(joystick);
    return setup;
}

QString notHonouredMessage(const QStringList &notHonoured)
{
    if (notHonoured.isEmpty())
        return {};
    return QCoreApplication::translate(
               "DosBoxConf",
               "DOSBox cannot give the emulator %1. The game starts all the same; change these options if it does not "
               "run as you expect. Kivrel says this again only when the options change.")
        .arg(notHonoured.join(u"; "_s));
}

} // namespace kivrel
