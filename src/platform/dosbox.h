#pragma once

#include "platform/services.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace kivrel {

// A DOS command line as the program starts it: a batch file by its full DOS path, maybe followed
// by one argument ("C:\EMU\MAME\RUNMAME.BAT pacman").
struct DosCommand {
    QString folder;   // the batch file's folder, ending with a backslash ("C:\EMU\MAME\")
    QString file;     // its name ("RUNMAME.BAT")
    QString argument; // empty when there is none
};

// Splits a command line into folder, file and argument; nothing when it names no folder on a
// drive ("X:\...").
std::optional<DosCommand> splitDosCommand(const QString &commandLine);

// The folder levels of a DOS folder below its drive's root, each by the batch files' short-name
// rule, in capitals and as DOS reads a name (at most three characters after the dot):
// "C:\Program Files\mame.0.37b\ab.cdefghij\" gives PROGRA~1, MAME.0~1 and AB.CDE. These are the
// folders the scripts' directory lines reach.
QStringList shortLevels(const QString &dosFolder);

// The first level of a DOS folder below its drive's root that is no folder name of its own ("."
// or "..", alone or once the short-name rule has taken its spaces out, or holding "/"); a null
// text when every level is a plain name.
QString misleadingLevel(const QString &dosFolder);

// Starts DOS command lines through DOSBox (Debian's dosbox 0.74).
//
// The scripts change folder one short-named level at a time ("CD Progra~1"), by a rule that does
// not look at the disk, while DOSBox makes up its own short names for long host names. So DOSBox
// is not given the host's disk: in the per-user cache folder a tree of folders is kept, named by
// the same rule along the script's folder, whose last level is a symbolic link to the real folder.
// That tree is mounted as C:, and the script is run by its path in the tree. DOSBox's C: is
// therefore that tree, not the host's root: the emulator sees its own folder (through the link)
// and nothing else, so an absolute path in the emulator's own settings does not resolve. Folder
// names DOS cannot enter once the short-name rule has made them (two dots, characters the
// command interpreter reads as its own, letters outside ASCII) are refused before a start.
//
// DOSBox is started with a configuration file written for the start (the start's setup, else
// Kivrel's own; a test's file given in the options is read after it and wins) and without any
// [autoexec] (-noautoexec), in an empty working folder (a dosbox.conf found there would be read
// first), detached: it runs on after Kivrel ends, and a game is never killed with the front end.
// The last command is EXIT, so DOSBox never stays at its prompt.
class DosBoxProgramStart final : public ProgramStart {
public:
    struct Options {
        QString program;                // empty: "dosbox" from the PATH
        QString cacheDir;               // empty: the per-user cache folder's "Kivrel/dosbox"
        QString confFile;               // read after the start's own (tests: headless settings)
        QProcessEnvironment environment // what DOSBox runs with (tests: SDL drivers, HOME)
            = QProcessEnvironment::systemEnvironment();
    };

    DosBoxProgramStart();
    explicit DosBoxProgramStart(Options options);
    ~DosBoxProgramStart() override;
    DosBoxProgramStart(const DosBoxProgramStart &) = delete;
    DosBoxProgramStart &operator=(const DosBoxProgramStart &) = delete;

    using ProgramStart::start;
    void start(const QString &commandLine, WindowStyle style, const StartSetup &setup) override;
    bool waitForLast(int timeoutMs) override;
    void whenLastEnds(int timeoutMs, std::function<void(bool ended)> done) override;
    // The output mirror's log (see mirrorlog.h), read once DOSBox has ended.
    EmulatorEnd lastEnd() const override;

    QString cacheDir() const { return m_options.cacheDir; }
    // The arguments DOSBox was given at the last start, and its process id (0 once it is known to
    // have ended).
    QStringList lastArguments() const { return m_lastArguments; }
    qint64 lastProcessId() const { return m_lastPid; }

private:
    QString findDosBox() const;
    QString prepareConf(const QStringList &configuration) const;
    QString prepareMirror(const QString &drive);
    QString linkTree(const QString &hostFolder, const QStringList &levels) const;

    // Learning that the last start has ended: a process file descriptor that becomes readable
    // then (a check every tenth of a second where the system has none), and the time limit.
    void dropWatch();
    void finishWatch(bool ended);

    Options m_options;
    qint64 m_lastPid = 0;
    int m_pidFd = -1;
    std::unique_ptr<QSocketNotifier> m_endNotifier;
    std::unique_ptr<QTimer> m_endPoll;
    std::unique_ptr<QTimer> m_deadline;
    std::function<void(bool)> m_done;
    QStringList m_lastArguments;
    QString m_outputLog; // host path of the last start's mirror log; empty when none was kept
};

} // namespace kivrel
