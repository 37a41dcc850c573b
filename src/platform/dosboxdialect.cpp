#include "platform/dosboxdialect.h"

#include "platform/failure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// What each kind needs, as its own tests and the kinds' documentation show:
// - DOSBox 0.74 honours only the first eleven -c commands and ends at "-c EXIT"; its -exit
//   works only with a program named on the command line.
// - DOSBox Staging loads the player's own dosbox-staging.conf and a dosbox.conf of the working
//   folder with every -conf unless told --noprimaryconf --nolocalconf; moves "-c EXIT" to the end
//   and ignores it in its first 1.5 s (-exit ends it after the commands instead); runs the -c
//   commands before [autoexec] (so the mounts and the script are all -c commands, never split);
//   mounts a drive Y: of its own unless [dosbox] automount=false; shows its welcome banner first
//   (a tenth of a second) unless a program is named on its command line or startup_verbosity
//   says otherwise; takes cpu_cycles and cpu_cycles_protected ("cycles" with a warning); has no
//   "surface" output ("texture" in a window) and a pcspeaker model instead of true/false, the
//   Disney sound source as lpt_dac; aborts on SDL's dummy video driver; has no "auto" cycles
//   (DOSBox's auto is 3000 in real mode and max in protected mode, which its two keys say).
// - DOSBox-X opens a "choose working directory" dialog without -conf (Kivrel always gives one),
//   shows a BIOS logo for a second unless -fastlaunch, honours only the first eleven -c, and
//   carries CWSDPMI.EXE on its DOS PATH.
const std::array<DosBoxDialect, 3> dialects{{
    {
        DosBoxKind::Classic,
        u"DOSBox"_s,
        {},
        {},
        u"EXIT"_s,
        11,
        {u"cycles=max"_s},
        u"surface"_s,
        u"opengl"_s,
        {},
        u"true"_s,
        u"false"_s,
        {u"tandy=off"_s, u"disney=false"_s},
        {u"surface"_s, u"overlay"_s, u"opengl"_s, u"openglnb"_s},
        false,
        false,
        false,
        {u"cycles=auto"_s},
        {u"cycles=fixed %1"_s},
    },
    {
        DosBoxKind::Staging,
        u"DOSBox Staging"_s,
        {u"--noprimaryconf"_s, u"--nolocalconf"_s},
        {u"-exit"_s},
        {},
        0,
        {u"cpu_cycles=max"_s, u"cpu_cycles_protected=max"_s},
        u"texture"_s,
        u"opengl"_s,
        {u"automount=false"_s, u"startup_verbosity=low"_s},
        u"impulse"_s,
        u"none"_s,
        {u"tandy=off"_s, u"lpt_dac=none"_s},
        {u"opengl"_s, u"texture"_s, u"texturenb"_s},
        false,
        true,
        true,
        {u"cpu_cycles=3000"_s, u"cpu_cycles_protected=max"_s},
        {u"cpu_cycles=%1"_s, u"cpu_cycles_protected=%1"_s},
    },
    {
        DosBoxKind::X,
        u"DOSBox-X"_s,
        {u"-fastlaunch"_s},
        {},
        u"EXIT"_s,
        11,
        {u"cycles=max"_s},
        u"surface"_s,
        u"opengl"_s,
        {},
        u"true"_s,
        u"false"_s,
        {u"tandy=off"_s, u"disney=false"_s},
        {u"default"_s, u"surface"_s, u"opengl"_s, u"openglnb"_s, u"openglhq"_s, u"openglpp"_s, u"ttf"_s},
        true,
        true,
        false,
        {u"cycles=auto"_s},
        {u"cycles=fixed %1"_s},
    },
}};

} // namespace

const DosBoxDialect &dosBoxDialect(DosBoxKind kind)
{
    switch (kind) {
    case DosBoxKind::Staging: return dialects[1];
    case DosBoxKind::X: return dialects[2];
    case DosBoxKind::Classic:
    case DosBoxKind::Unknown: break;
    }
    return dialects[0];
}

QString DosBoxIdentity::displayName() const
{
    const QString name = kind == DosBoxKind::Unknown
                             ? QCoreApplication::translate("DosBoxDialect", "DOSBox (%1)").arg(command)
                             : dialect().name;
    return version.isEmpty() ? name : name + u' ' + version;
}

DosBoxIdentity recogniseDosBox(const QString &command, const QByteArray &versionOutput, int exitStatus)
{
    DosBoxIdentity identity;
    identity.command = command;
    identity.kind = DosBoxKind::Unknown;
    // The line that names it, wherever it comes: DOSBox Staging may log its settings' warnings
    // before it (on its errors, which are read with its output).
    struct Pattern {
        DosBoxKind kind;
        QRegularExpression expression;
        bool endsWithOne; // may end with status 1
    };
    static const std::array<Pattern, 3> patterns{{
        {DosBoxKind::X, QRegularExpression(u"^DOSBox-X version ([^\\s,]+)"_s), true},
        {DosBoxKind::Staging,
         QRegularExpression(u"^dosbox-staging, version ([^\\s,]+)"_s, QRegularExpression::CaseInsensitiveOption),
         false},
        {DosBoxKind::Classic, QRegularExpression(u"^DOSBox version ([^\\s,]+)"_s), false},
    }};
    const QStringList lines = QString::fromUtf8(versionOutput).split(u'\n');
    for (const QString &line : lines) {
        const QString text = line.trimmed().left(200);
        if (text.isEmpty())
            continue;
        if (identity.versionLine.isEmpty())
            identity.versionLine = text; // the first line, unless one names a kind
        for (const Pattern &pattern : patterns) {
            const QRegularExpressionMatch match = pattern.expression.match(text);
            if (match.hasMatch() && (exitStatus == 0 || (exitStatus == 1 && pattern.endsWithOne))) {
                identity.kind = pattern.kind;
                identity.version = match.captured(1);
                identity.versionLine = text;
                return identity;
            }
        }
    }
    return identity;
}

QStringList splitDosBoxCommand(const QString &command)
{
    // A path to the program as it is (its folders may hold spaces), else a command to split.
    if (command.contains(u'/') && QFileInfo(command).isFile())
        return {command};
    return QProcess::splitCommand(command.trimmed());
}

QStringList dosBoxArguments(const DosBoxDialect &dialect, const DosBoxStartLine &line)
{
    QStringList arguments = dialect.firstSwitches;
    for (const QString &file : line.confFiles)
        arguments << u"-conf"_s << file;
    arguments << u"-noautoexec"_s;
    if (line.fullScreen)
        arguments << u"-fullscreen"_s;
    // The script's drive line ("C:\") does not change the drive in DOSBox: the start does, and
    // the script is run from D: by its full path while C: stays the current drive.
    QStringList commands{u"MOUNT C \"%1\""_s.arg(line.driveC), u"MOUNT D \"%1\""_s.arg(line.driveD), u"C:"_s};
    commands += line.commands;
    // Whatever happens inside (a folder DOS cannot enter, a script that stops early), DOSBox
    // never stays at its prompt after the script.
    if (!dialect.exitCommand.isEmpty())
        commands << dialect.exitCommand;
    if (dialect.mostCommands > 0 && commands.size() > dialect.mostCommands) {
        throw Failure(QCoreApplication::translate(
                          "DosBoxDialect",
                          "Kivrel could not start %1: the start needs %2 commands, and %1 honours only the first %3.")
                          .arg(dialect.name, QString::number(commands.size()), QString::number(dialect.mostCommands)));
    }
    for (const QString &command : std::as_const(commands))
        arguments << u"-c"_s << command;
    arguments += dialect.lastSwitches;
    return arguments;
}

QStringList dosBoxOwnConfiguration(const DosBoxDialect &dialect)
{
    // A window unless the start asks for full screen (then at the desktop's size), as fast as the
    // host allows, the most memory DOSBox recommends.
    QStringList lines{
        u"# Written by Kivrel for the DOS programs it starts; one for each start."_s,
        u"[sdl]"_s,
        u"fullscreen=false"_s,
        u"fullresolution=desktop"_s,
        u"[dosbox]"_s,
        u"memsize=31"_s,
    };
    lines += dialect.dosboxSection;
    lines << u"[cpu]"_s << u"core=auto"_s;
    lines += dialect.cpuCycles;
    return lines;
}

} // namespace kivrel
