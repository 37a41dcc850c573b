#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kivrel {

// The kinds of DOSBox Kivrel knows. Each speaks its own dialect (below); a DOSBox of a kind
// Kivrel does not know is started as DOSBox 0.74 is.
enum class DosBoxKind {
    Classic, // DOSBox 0.74 (Debian's dosbox)
    Staging, // DOSBox Staging
    X,       // DOSBox-X
    Unknown,
};

// What a kind of DOSBox needs to be told, as data: one of these for each kind, and nothing about
// a kind anywhere else.
struct DosBoxDialect {
    DosBoxKind kind = DosBoxKind::Classic;
    QString name; // as the player knows it: "DOSBox", "DOSBox Staging", "DOSBox-X"

    // The command line, in this order: the switches before the configuration files, the files
    // (-conf, each), -noautoexec, -fullscreen for full screen, then the commands (-c, each),
    // then the switches after them.
    QStringList firstSwitches; // Staging: read none of the player's own configuration files;
                               // DOSBox-X: no BIOS logo
    QStringList lastSwitches;  // Staging: end after the commands (its -c EXIT waits 1.5 s)
    // The command that ends DOSBox after the script; empty when a switch does that.
    QString exitCommand;
    // The most -c commands it honours (the rest are dropped silently); 0: no bound.
    int mostCommands = 0;

    // The configuration: the settings that differ from kind to kind.
    QStringList cpuCycles;     // in [cpu]: as fast as the host allows
    QString windowedOutput;    // [sdl] output in a window
    QString fullScreenOutput;  // and in full screen
    QStringList dosboxSection; // added to [dosbox]: Staging's own drive Y: stays away
    QString speakerOn;         // [speaker] pcspeaker with sound and without
    QString speakerOff;
    QStringList speakerSection; // the other [speaker] devices, off
    QStringList validOutputs;   // every output value it takes

    // It carries a DPMI host on DOS's PATH (DOSBox-X's Z:\BIN\CWSDPMI.EXE), so a protected-mode
    // program runs without CWSDPMI.EXE beside it.
    bool ownDpmiHost = false;
    // It mounts no folder whose path holds letters outside ASCII (Kivrel's drive tree is
    // ASCII-named below its own folder, so only a cache folder of such a name is in the way).
    bool asciiMountsOnly = false;
    // It does not run on SDL's dummy video driver (DOSBox Staging aborts): it needs a display.
    bool needsDisplay = false;

    // The other speeds of the CPU, in [cpu] as cpuCycles is: DOSBox's own choice (3000 in real
    // mode, as fast as the host allows in protected mode), and a fixed number a millisecond (each
    // line's %1).
    QStringList cyclesAuto;
    QStringList cyclesFixed;
};

// The dialect of a kind; an unknown kind gets DOSBox 0.74's.
const DosBoxDialect &dosBoxDialect(DosBoxKind kind);

// A DOSBox program as Kivrel found it: the command that starts it (a program on the PATH or by its
// path, maybe with arguments of its own, as "flatpak run io.github.dosbox-staging"), its kind and
// version as its --version said.
struct DosBoxIdentity {
    QString command;
    DosBoxKind kind = DosBoxKind::Classic;
    QString version;     // "0.82.2"; empty when it said none
    QString versionLine; // what it said, its first line (for a kind Kivrel does not know)
    bool found = true;   // false: the command could not be run

    // As the player reads it: "DOSBox Staging 0.82.2", "DOSBox 0.74-3", "DOSBox" without a version.
    QString displayName() const;
    const DosBoxDialect &dialect() const { return dosBoxDialect(kind); }
    bool operator==(const DosBoxIdentity &) const = default;
};

// Which DOSBox printed this --version output, ending with this exit status. DOSBox-X ends it with
// status 1; any other text is a kind Kivrel does not know.
DosBoxIdentity recogniseDosBox(const QString &command, const QByteArray &versionOutput, int exitStatus);

// The program and its own arguments of a command ("flatpak run io.github.dosbox-staging"); a path
// to a file, spaces and all, is the program alone.
QStringList splitDosBoxCommand(const QString &command);

// What the start of a DOS batch file tells DOSBox, beside its dialect.
struct DosBoxStartLine {
    QStringList confFiles; // read in this order, the later winning
    bool fullScreen = false;
    QString driveC; // host folders mounted as C: and D:
    QString driveD;
    QStringList commands; // run in DOS after the mounts and C:, the script last
};

// DOSBox's arguments for a start in this dialect.
QStringList dosBoxArguments(const DosBoxDialect &dialect, const DosBoxStartLine &line);

// DOSBox's configuration for a start that brings none of its own (a rebuild), in this dialect.
QStringList dosBoxOwnConfiguration(const DosBoxDialect &dialect);

} // namespace kivrel
