#pragma once

#include "platform/dosboxdialect.h"
#include "platform/services.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace kivrel {

// The folder levels of a DOS folder below its drive's root, each by the name DOS enters it by
// (see dosLevelName), in capitals and as DOS reads a name (at most three characters after the
// dot): "C:\Program Files\mame.0.37b\ab.cdefghij\Jeux été\" gives PROGRA~1, MAME.0~1, AB.CDE and
// JEUXETE. These are the folders the scripts' directory lines reach.
QStringList shortLevels(const QString &dosFolder);

// The first level of a DOS folder below its drive's root that is no folder name of its own ("."
// or "..", alone or once the name DOS enters it by has taken its spaces out, or holding "/"); a
// null text when every level is a plain name.
QString misleadingLevel(const QString &dosFolder);

// Starts DOS commands through DOSBox, in the dialect of its kind (see dosboxdialect.h).
//
// The scripts change folder one short-named level at a time ("CD Progra~1"), by a rule that does
// not look at the disk, while DOSBox makes up its own short names for long host names. So DOSBox
// is not given the host's disk. Each start gets a drive tree of its own: a fresh folder, named for
// this process and the start, under "starts" in the per-user cache folder. Its "drive" folder holds
// folders named by the same rule along the script's folder, whose last level is a symbolic link to
// the real folder, and is mounted as C:; its "dos" folder, mounted as D:, holds the start's own copy
// of the batch file (DOSBox runs that copy, so a script rewritten beside the emulator meanwhile
// never changes what a running DOSBox reads), the output mirror and its log. DOSBox's C: is
// therefore that tree, not the host's root: the emulator sees its own folder (through the link)
// and nothing else, so an absolute path in the emulator's own settings does not resolve. A level
// DOS could not enter by its short form (two dots, characters the command interpreter reads as
// its own, letters outside ASCII) has a name made for it (see dosLevelName), in the scripts and
// the tree alike; a "." or ".." level is refused before a start.
//
// A tree is removed once its DOSBox has ended: by this object when it learns of the end, and a
// tree whose Kivrel and DOSBox are both gone (a crash, or Kivrel ending before its game) by the
// next start of any Kivrel. Removing never follows a link: the link goes, its target stays.
//
// DOSBox is started with the start's own configuration file (the start's setup, else Kivrel's
// own; a test's file given in the options is read after it and wins) and without any [autoexec]
// (-noautoexec), in an empty working folder (a dosbox.conf found there would be read first),
// detached: it runs on after Kivrel ends, and a game is never killed with the front end. The last
// command is EXIT, so DOSBox never stays at its prompt.
class DosBoxProgramStart final : public ProgramStart {
public:
    struct Options {
        QString program;                       // empty: "dosbox" from the PATH; may be a command with
                                               // arguments of its own ("flatpak run io.github.dosbox-staging")
        DosBoxKind kind = DosBoxKind::Classic; // whose dialect it is started in
        QString version;                       // as its --version said; empty when not known
        // Until a DOSBox is handed to it (useDosBox), the first start asks the program for its
        // --version and speaks its kind's dialect (Kivrel's own start: the window learns it on a
        // worker, and a start made before that answer must not guess).
        bool learnKindAtFirstStart = false;
        QString cacheDir;               // empty: the per-user cache folder's "Kivrel/dosbox"
        QString confFile;               // read after the start's own (tests: headless settings)
        QProcessEnvironment environment // what DOSBox runs with (tests: SDL drivers, HOME)
            = QProcessEnvironment::systemEnvironment();
        // The most time one start gives to removing trees others left behind (at least one goes
        // at each start; the rest at later starts), so that even thousands never hold one up.
        int staleRemovalMs = 100;
    };

    DosBoxProgramStart();
    explicit DosBoxProgramStart(Options options);
    ~DosBoxProgramStart() override;
    DosBoxProgramStart(const DosBoxProgramStart &) = delete;
    DosBoxProgramStart &operator=(const DosBoxProgramStart &) = delete;

    using ProgramStart::start;
    void start(const DosCommand &command, WindowStyle style, const StartSetup &setup) override;
    bool waitForLast(int timeoutMs) override;
    void whenLastEnds(int timeoutMs, std::function<void(bool ended)> done) override;
    // The output mirror's log (see mirrorlog.h), read once DOSBox has ended.
    EmulatorEnd lastEnd() const override;
    void useDosBox(const DosBoxIdentity &identity) override;
    DosBoxIdentity dosBox() const override;

    QString cacheDir() const { return m_options.cacheDir; }
    // The folder that holds the starts' drive trees.
    QString startsDir() const { return m_options.cacheDir + QStringLiteral("/starts"); }
    // The arguments DOSBox was given at the last start, its process id (0 once it is known to
    // have ended), and the last start's drive tree (gone once that DOSBox has ended).
    QStringList lastArguments() const { return m_lastArguments; }
    qint64 lastProcessId() const { return m_lastPid; }
    QString lastTree() const { return m_lastTree; }

private:
    // A start whose tree is still there.
    struct Running {
        qint64 pid = 0;
        QString tree;
    };

    // The program to run and the arguments of its own that come before Kivrel's.
    QStringList findDosBox() const;
    QString makeTree() const;
    // Removes the trees of this object's starts whose DOSBox has ended, keeping the last start's
    // output first.
    void removeEnded();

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
    QString m_lastTree;
    QString m_lastDosBox;        // the last start's DOSBox, as the player knows it
    bool m_kindKnown = true;     // false until the DOSBox's kind is known (learnKindAtFirstStart)
    bool m_lastRecorded = false; // the last start keeps the mirror's log
    EmulatorEnd m_lastEnd;       // its log, kept when its tree went
    std::vector<Running> m_running;
};

} // namespace kivrel
