#include "platform/dosbox.h"

#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "platform/fileslot.h"
#include "platform/mirrorlog.h"
#include "platform/outputmirror.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Kivrel's DOSBox settings: a window unless the start asks for full screen (then at the desktop's
// size), as fast as the host allows, the most memory DOSBox recommends.
const QStringList ownConf{
    u"# Written by Kivrel for the DOS programs it starts; rewritten at every start."_s,
    u"[sdl]"_s,
    u"fullscreen=false"_s,
    u"fullresolution=desktop"_s,
    u"[dosbox]"_s,
    u"memsize=31"_s,
    u"[cpu]"_s,
    u"core=auto"_s,
    u"cycles=max"_s,
};

// True when path lies inside the folder root (both canonical, the root itself excluded).
bool isInside(const QString &path, const QString &root)
{
    return !root.isEmpty() && path.startsWith(root + u'/');
}

// Removes what the link tree holds at path: its own symbolic links are unlinked (never followed),
// its own folders emptied the same way and removed. Anything else (an ordinary file, a folder
// that resolves outside the tree) is not the tree's and stays. Returns false when something
// could not be removed or was not the tree's.
bool removeOwnTree(const QString &path, const QString &root)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    if (!info.isDir() || !isInside(info.canonicalFilePath(), root))
        return false;
    const QDir dir(path);
    bool ok = true;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        ok = removeOwnTree(path + u'/' + entry, root) && ok;
    return ok && QDir().rmdir(path);
}

// True when a level of the tree is one plain folder name: never empty, "." or "..", and without a
// character that would make it more than one level.
bool isPlainLevel(const QString &level)
{
    return !level.isEmpty() && level != "."_L1 && level != ".."_L1 && !level.contains(u'/') && !level.contains(u'\\') &&
           !level.contains(QChar(0));
}

Failure treeFailure(const QString &path)
{
    return Failure(u"Kivrel could not prepare DOSBox's drive C: in %1. Check that the folder can be written."_s.arg(
        QDir::toNativeSeparators(path)));
}

// True while the process runs; a process that has ended but was not yet collected (a zombie)
// counts as ended.
bool isRunning(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const qsizetype paren = text.lastIndexOf(')');
        return paren < 0 || paren + 2 >= text.size() || text.at(paren + 2) != 'Z';
    }
    if (QFileInfo::exists(u"/proc/self/stat"_s))
        return false; // /proc works, and the process is gone
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A descriptor that becomes readable when the process ends (Linux 5.3 and later); -1 where the
// system has none. It works for any process of the user, not only for children.
int openPidFd(qint64 pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)pid;
    return -1;
#endif
}

} // namespace

QString misleadingLevel(const QString &dosFolder)
{
    const QStringList names = dosFolder.mid(3).split(u'\\', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (!isPlainLevel(name) || !isPlainLevel(shortName(name)))
            return name;
    }
    return {};
}

std::optional<DosCommand> splitDosCommand(const QString &commandLine)
{
    if (commandLine.size() < 3 || commandLine.at(1) != u':' || commandLine.at(2) != u'\\')
        return std::nullopt;
    // The folder ends at the last backslash; the name that follows ends at the first space after
    // it, and what follows that space is the argument.
    const qsizetype space = commandLine.indexOf(u' ', commandLine.lastIndexOf(u'\\'));
    const QString path = space < 0 ? commandLine : commandLine.left(space);
    const qsizetype slash = path.lastIndexOf(u'\\');
    DosCommand command;
    command.folder = path.left(slash + 1);
    command.file = path.mid(slash + 1);
    if (space >= 0)
        command.argument = commandLine.mid(space + 1);
    if (command.file.isEmpty())
        return std::nullopt;
    return command;
}

QStringList shortLevels(const QString &dosFolder)
{
    QStringList levels;
    const QStringList names = dosFolder.mid(3).split(u'\\', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        // DOS reads at most three characters after the dot: "CD ab.cde~1" looks for AB.CDE.
        QString level = shortName(name).toUpper();
        const qsizetype dot = level.indexOf(u'.');
        if (dot >= 0)
            level.truncate(dot + 4);
        levels.append(level);
    }
    return levels;
}

DosBoxProgramStart::DosBoxProgramStart() : DosBoxProgramStart(Options{}) {}

DosBoxProgramStart::~DosBoxProgramStart()
{
    dropWatch();
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

DosBoxProgramStart::DosBoxProgramStart(Options options) : m_options(std::move(options))
{
    if (m_options.program.isEmpty())
        m_options.program = u"dosbox"_s;
    if (m_options.cacheDir.isEmpty()) {
        m_options.cacheDir =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Kivrel/dosbox"_s;
    }
}

QString DosBoxProgramStart::findDosBox() const
{
    const QString &program = m_options.program;
    QString found;
    if (program.contains(u'/')) {
        if (QFileInfo(program).isExecutable())
            found = program;
    } else {
        const QString path = m_options.environment.value(u"PATH"_s);
        found = QStandardPaths::findExecutable(program, path.split(u':', Qt::SkipEmptyParts));
    }
    if (found.isEmpty()) {
        throw Failure(u"Kivrel runs DOS programs through DOSBox, and DOSBox (%1) is not installed. Install it "
                      "(on Debian or Ubuntu: sudo apt-get install dosbox) and try again."_s.arg(program));
    }
    return found;
}

QString DosBoxProgramStart::prepareConf(const QStringList &configuration) const
{
    QString path = m_options.cacheDir + u"/kivrel-dosbox.conf"_s;
    FileSlot().writeFile(dos::fromHost(path), configuration.isEmpty() ? ownConf : configuration);
    return path;
}

QString DosBoxProgramStart::prepareMirror(const QString &drive)
{
    // The mirror lives at the root of Kivrel's own drive tree, never in the emulator's folder, and
    // its log beside it; a log left from an earlier start goes first.
    const QString log = drive + u"/KVMIRROR.LOG"_s;
    if (QFileInfo(log).isSymLink() || (QFileInfo::exists(log) && !QFile::remove(log)))
        throw treeFailure(log);
    QSaveFile program(drive + u"/KVMIRROR.COM"_s);
    const QByteArray bytes = outputMirrorProgram();
    if (!program.open(QIODevice::WriteOnly) || program.write(bytes) != bytes.size() || !program.commit())
        throw treeFailure(program.fileName());
    m_outputLog = log;
    return u"C:\\KVMIRROR.COM C:\\KVMIRROR.LOG"_s;
}

QString DosBoxProgramStart::linkTree(const QString &hostFolder, const QStringList &levels) const
{
    // The tree is changed only inside its own folder: each level is checked to be one plain name
    // and, once it exists, to resolve to the place inside the tree it is meant to be. Only the
    // tree's own links and folders are ever removed.
    QString drive = m_options.cacheDir + u"/drive"_s;
    const QString root = QFileInfo(drive).canonicalFilePath();
    if (root.isEmpty())
        throw treeFailure(drive);
    QString path = drive;
    QString expected = root;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QString &level = levels.at(i);
        if (!isPlainLevel(level))
            throw treeFailure(path + u'/' + level);
        path += u'/' + level;
        expected += u'/' + level;
        const QFileInfo info(path);
        const bool last = i == levels.size() - 1;
        if (!last) {
            // A folder of the tree; a link left here by an earlier, shallower folder goes.
            if (info.isSymLink() && !QFile::remove(path))
                throw treeFailure(path);
            if (!QFileInfo(path).exists() && !QDir().mkdir(path))
                throw treeFailure(path);
            const QFileInfo made(path);
            if (!made.isDir() || made.isSymLink() || made.canonicalFilePath() != expected)
                throw treeFailure(path);
            continue;
        }
        // The last level points at the real folder, whatever it pointed at before.
        if ((info.isSymLink() || info.exists()) && !removeOwnTree(path, root))
            throw treeFailure(path);
        if (!QFile::link(hostFolder, path))
            throw treeFailure(path);
    }
    return drive;
}

void DosBoxProgramStart::start(const QString &commandLine, WindowStyle style, const StartSetup &setup)
{
    m_outputLog.clear();
    const std::optional<DosCommand> command = splitDosCommand(commandLine);
    if (!command) {
        throw Failure(u"Kivrel could not start %1: it names no batch file by its full path."_s.arg(commandLine));
    }
    if (!command->argument.isEmpty() && !isSafeSetName(command->argument)) {
        throw Failure(u"Kivrel did not start %1: the argument may hold only letters, digits and _."_s.arg(commandLine));
    }
    const QString dosbox = findDosBox();
    // The scripts change folder one level at a time: a "." or ".." level would lead them (and the
    // drive tree) somewhere other than the folder the path names.
    if (const QString level = misleadingLevel(command->folder); !level.isNull()) {
        throw Failure(u"Kivrel did not start %1: the folder %2 holds the level \"%3\", which DOS reads as a "
                      "step to another folder, not as a folder's name. Choose the emulator again with \"Set Mame "
                      "Path\" on the System page."_s.arg(commandLine, command->folder, level));
    }

    const std::optional<QString> hostFolder = dos::toHost(command->folder);
    if (!hostFolder || !QFileInfo(*hostFolder).isDir() || findFirstFile(command->folder + command->file).isEmpty()) {
        throw Failure(u"Kivrel could not start %1: the file %2 does not exist."_s.arg(
            commandLine, dos::describe(command->folder + command->file)));
    }

    const QString work = m_options.cacheDir + u"/work"_s;
    const QString drive = m_options.cacheDir + u"/drive"_s;
    if (!QDir().mkpath(work) || !QDir().mkpath(drive))
        throw treeFailure(m_options.cacheDir);
    const QString conf = prepareConf(setup.configuration);

    // A batch file at the root of the disk needs no tree: the disk itself is C:.
    const QStringList levels = shortLevels(command->folder);
    QString mount = u"/"_s;
    QString script = u"C:\\"_s;
    if (!levels.isEmpty()) {
        mount = linkTree(QDir::cleanPath(*hostFolder), levels);
        script += levels.join(u'\\') + u'\\';
    }
    script += command->file.toUpper();
    if (!command->argument.isEmpty())
        script += u' ' + command->argument;

    QStringList arguments{u"-conf"_s, conf};
    if (!m_options.confFile.isEmpty())
        arguments << u"-conf"_s << m_options.confFile;
    arguments << u"-noautoexec"_s;
    if (style == WindowStyle::MaximizedFocus)
        arguments << u"-fullscreen"_s;
    // The script's drive line ("C:\") does not change the drive in DOSBox: the start does.
    arguments << u"-c"_s << u"MOUNT C \"%1\""_s.arg(mount) << u"-c"_s << u"C:"_s;
    // The mirror needs the drive tree (a script at the disk's root has none).
    if (setup.recordOutput && !levels.isEmpty())
        arguments << u"-c"_s << prepareMirror(mount);
    arguments << u"-c"_s << script;
    // Whatever happens inside (a folder DOS cannot enter, a script that stops early), DOSBox never
    // stays at its prompt after the script.
    arguments << u"-c"_s << u"EXIT"_s;

    QProcess process;
    process.setProgram(dosbox);
    process.setArguments(arguments);
    process.setWorkingDirectory(work);
    process.setProcessEnvironment(m_options.environment);
    process.setStandardInputFile(QProcess::nullDevice());
    // DOSBox's own messages, kept from the last start for anyone who looks into a failed launch.
    process.setStandardOutputFile(m_options.cacheDir + u"/dosbox.log"_s);
    process.setStandardErrorFile(m_options.cacheDir + u"/dosbox-errors.log"_s);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        throw Failure(
            u"Kivrel could not start DOSBox (%1) for %2: %3."_s.arg(dosbox, commandLine, process.errorString()));
    }
    dropWatch();
    if (m_pidFd >= 0)
        ::close(m_pidFd);
    m_lastPid = pid;
    m_pidFd = openPidFd(pid);
    m_lastArguments = arguments;
}

bool DosBoxProgramStart::waitForLast(int timeoutMs)
{
    if (m_lastPid <= 0)
        return true;
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning(m_lastPid)) {
        if (deadline.hasExpired())
            return false;
        // Sleeps in the kernel until the process ends or the time is up; without a process
        // descriptor, a check every 20 ms.
        const int left = static_cast<int>(qMin<qint64>(deadline.remainingTime(), m_pidFd >= 0 ? 1000 : 20));
        if (m_pidFd >= 0) {
            pollfd fd{m_pidFd, POLLIN, 0};
            ::poll(&fd, 1, left);
        } else {
            ::usleep(static_cast<useconds_t>(left) * 1000);
        }
    }
    m_lastPid = 0;
    return true;
}

void DosBoxProgramStart::whenLastEnds(int timeoutMs, std::function<void(bool ended)> done)
{
    dropWatch();
    m_done = std::move(done);
    if (!m_done)
        return;
    m_deadline = std::make_unique<QTimer>();
    m_deadline->setSingleShot(true);
    QObject::connect(m_deadline.get(), &QTimer::timeout, [this] { finishWatch(false); });
    m_deadline->start(timeoutMs);
    if (m_pidFd >= 0) {
        m_endNotifier = std::make_unique<QSocketNotifier>(m_pidFd, QSocketNotifier::Read);
        QObject::connect(m_endNotifier.get(), &QSocketNotifier::activated, [this] {
            if (!isRunning(m_lastPid))
                finishWatch(true);
        });
    }
    // Also checked now (it may have ended already) and, without a descriptor, every 100 ms.
    m_endPoll = std::make_unique<QTimer>();
    QObject::connect(m_endPoll.get(), &QTimer::timeout, [this] {
        if (m_lastPid <= 0 || !isRunning(m_lastPid))
            finishWatch(true);
        else if (m_pidFd >= 0)
            m_endPoll->stop();
    });
    m_endPoll->start(m_pidFd >= 0 ? 0 : 100);
}

EmulatorEnd DosBoxProgramStart::lastEnd() const
{
    if (m_outputLog.isEmpty() || (m_lastPid > 0 && isRunning(m_lastPid)))
        return {};
    return readMirrorLogFile(m_outputLog);
}

void DosBoxProgramStart::dropWatch()
{
    m_endNotifier.reset();
    m_endPoll.reset();
    m_deadline.reset();
    m_done = nullptr;
}

void DosBoxProgramStart::finishWatch(bool ended)
{
    std::function<void(bool)> done = std::move(m_done);
    // The watch's objects may be the caller of this: they go once the event loop is back.
    if (m_endNotifier)
        m_endNotifier.release()->deleteLater();
    if (m_endPoll)
        m_endPoll.release()->deleteLater();
    if (m_deadline)
        m_deadline.release()->deleteLater();
    m_done = nullptr;
    if (ended)
        m_lastPid = 0;
    if (done)
        done(ended);
}

} // namespace kivrel
