#include "platform/dosbox.h"

#include "platform/dosboxlookup.h"
#include "platform/dosname.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/filesearch.h"
#include "platform/fileslot.h"
#include "platform/mirrorlog.h"
#include "platform/outputmirror.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The largest batch file a start copies into its tree; the two Kivrel writes hold a few hundred
// bytes.
constexpr qint64 kMostScriptBytes = qint64(1024) * 1024;
// The most of the mirror's log that is kept: its last part, where the emulator's error is.

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// True when a level of the tree is one plain folder name: never empty, "." or "..", and without a
// character that would make it more than one level.
bool isPlainLevel(const QString &level)
{
    return !level.isEmpty() && level != "."_L1 && level != ".."_L1 && !level.contains(u'/') && !level.contains(u'\\') &&
           !level.contains(QChar(0));
}

// What a failed call on the tree means, in the user's words.
QString cause(int error)
{
    switch (error) {
    case EEXIST:
    case ENOTDIR: return QCoreApplication::translate("DosBox", "something that is not a folder is in the way");
    case ENOSPC:
    case EDQUOT: return QCoreApplication::translate("DosBox", "the disk is full");
    case EACCES:
    case EPERM: return QCoreApplication::translate("DosBox", "Kivrel may not write there");
    case EROFS: return QCoreApplication::translate("DosBox", "the disk is read-only");
    case ELOOP: return QCoreApplication::translate("DosBox", "a symbolic link is in the way");
    case ENAMETOOLONG: return QCoreApplication::translate("DosBox", "the path is too long");
    default: return qt_error_string(error);
    }
}

Failure treeFailure(const QString &path, const QString &why)
{
    return Failure(QCoreApplication::translate("DosBox", "Kivrel could not prepare DOSBox's drive C: at %1: %2.")
                       .arg(QDir::toNativeSeparators(path), why));
}

Failure treeFailure(const QString &path, int error)
{
    return treeFailure(path, cause(error));
}

QByteArray hostName(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes a folder; one that is there already is fine when it is a folder (a link to one too, for
// the folders above Kivrel's own).
void makeFolder(const QString &path)
{
    if (::mkdir(hostName(path).constData(), 0777) == 0)
        return;
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(hostName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    throw treeFailure(path, error);
}

// Makes a folder and the folders above it that are missing.
void makeFolders(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    qsizetype at = 0;
    while ((at = clean.indexOf(u'/', at + 1)) > 0)
        makeFolder(clean.left(at));
    makeFolder(clean);
}

// The process's identity: its id and when it started, in the system's clock ticks since boot, so
// that a later process given the same id is told apart. Empty when the process is gone.
QString processStamp(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        if (QFileInfo::exists(u"/proc/self/stat"_s))
            return {};
        // Without /proc, the id alone.
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? u"%1-0"_s.arg(pid) : QString();
    }
    const QByteArray text = stat.read(4096);
    const qsizetype paren = text.lastIndexOf(')');
    // After the name: the state (field 3), ... the start time (field 22).
    const QList<QByteArray> fields = text.mid(paren + 2).split(' ');
    if (paren < 0 || fields.size() < 20)
        return {};
    return u"%1-%2"_s.arg(pid).arg(QString::fromLatin1(fields.at(19)));
}

const QString &ownStamp()
{
    static const QString stamp = [] {
        const QString s = processStamp(::getpid());
        return s.isEmpty() ? u"%1-0"_s.arg(::getpid()) : s;
    }();
    return stamp;
}

// Numbers the starts of this process, whichever object makes them.
std::atomic<quint64> startCount{0};

// True while the process runs; a process that has ended but was not yet collected (a zombie)
// counts as ended.
bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.read(4096);
        const qsizetype paren = text.lastIndexOf(')');
        return paren < 0 || paren + 2 >= text.size() || text.at(paren + 2) != 'Z';
    }
    if (QFileInfo::exists(u"/proc/self/stat"_s))
        return false; // /proc works, and the process is gone
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The names in an open folder but "." and "..".
std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0); // the listing closes its own descriptor
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Removes the entry name of the open folder at, never following a link: a link or a file goes
// itself, a folder with all it holds. Only what lies on the folder's own file system is entered.
// However deep a folder goes, no more than two folders are open at once and nothing recurses:
// the folders inside a folder of the top one are moved up into the top one, which is emptied one
// level at a time. True when the entry is gone.
bool removeEntry(int at, const char *name, dev_t device)
{
    struct stat info {};
    if (::fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(at, name, 0) == 0 || errno == ENOENT;
    if (info.st_dev != device)
        return false;
    const int top = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (top < 0)
        return errno == ENOENT;
    bool ok = true;
    quint64 moved = 0;
    for (std::vector<QByteArray> names = namesIn(top); ok && !names.empty(); names = namesIn(top)) {
        for (const QByteArray &entry : names) {
            if (::fstatat(top, entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISDIR(info.st_mode)) {
                ok = (::unlinkat(top, entry.constData(), 0) == 0 || errno == ENOENT) && ok;
                continue;
            }
            const int inner = info.st_dev == device
                                  ? ::openat(top, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                  : -1;
            if (inner < 0) {
                ok = false;
                continue;
            }
            for (const QByteArray &child : namesIn(inner)) {
                struct stat childInfo {};
                if (::fstatat(inner, child.constData(), &childInfo, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (!S_ISDIR(childInfo.st_mode)) {
                    ok = (::unlinkat(inner, child.constData(), 0) == 0 || errno == ENOENT) && ok;
                    continue;
                }
                // Up into the top folder, under a name no entry there has.
                int renamed = -1;
                for (int attempt = 0; attempt < 100 && renamed != 0; ++attempt) {
                    const QByteArray up = ".kvup" + QByteArray::number(moved++);
                    renamed = ::renameat2(inner, child.constData(), top, up.constData(), RENAME_NOREPLACE);
                    if (renamed != 0 && errno != EEXIST)
                        break;
                }
                ok = renamed == 0 && ok;
            }
            ::close(inner);
            ok = (::unlinkat(top, entry.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
        }
    }
    ::close(top);
    return (::unlinkat(at, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && ok;
}

// Removes one tree inside the starts folder, by its name there.
bool removeTree(const QString &startsDir, const QString &name)
{
    const int at = ::open(hostName(startsDir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (at < 0)
        return errno == ENOENT;
    struct stat info {};
    const bool ok = ::fstat(at, &info) == 0 && removeEntry(at, hostName(name).constData(), info.st_dev);
    ::close(at);
    return ok;
}

// A tree's parts.
QString driveOf(const QString &tree)
{
    return tree + u"/drive"_s;
}
QString dosOf(const QString &tree)
{
    return tree + u"/dos"_s;
}
QString logOf(const QString &tree)
{
    return tree + u"/dos/KVMIRROR.LOG"_s;
}
QString pidFileOf(const QString &tree)
{
    return tree + u"/dosbox.pid"_s;
}

// The last of a file's bytes, at most this many; nothing when it cannot be read.
QByteArray fileTail(const QString &path, qint64 most)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > most)
        file.seek(file.size() - most);
    return file.read(most);
}

// The most of DOSBox's own messages a start's end keeps.
constexpr qint64 kMostDosBoxMessageBytes = 4096;

EmulatorEnd readLog(const QString &tree, const QString &dosBoxName)
{
    // Nothing when none was written, or something else is in its place.
    EmulatorEnd end = readMirrorLogFile(logOf(tree));
    struct stat info {};
    if (::lstat(hostName(logOf(tree)).constData(), &info) != 0 && errno == ENOENT) {
        end.endedBeforeEmulator = true;
        end.dosBox = dosBoxName;
        // DOSBox 0.74 writes its messages to its output, Staging and DOSBox-X to their errors.
        end.dosBoxMessages = fileTail(tree + u"/dosbox-errors.log"_s, kMostDosBoxMessageBytes);
        if (end.dosBoxMessages.trimmed().isEmpty())
            end.dosBoxMessages = fileTail(tree + u"/dosbox.log"_s, kMostDosBoxMessageBytes);
    }
    return end;
}

// The DOSBox process of a tree, as its start wrote it down; 0 when none was.
qint64 treeProcess(const QString &tree)
{
    const OrdinaryFile file(pidFileOf(tree));
    char digits[32];
    const ssize_t n = file.isOpen() ? ::read(file.fd(), digits, sizeof digits) : -1;
    return n > 0 ? QByteArray(digits, n).trimmed().toLongLong() : 0;
}

// Removes the trees other Kivrel processes left behind: only names of the trees' own form, only
// when the process that made one and the DOSBox it started are both gone. Once one has gone, no
// more than the time given: the rest go at later starts.
void removeStale(const QString &startsDir, int mostMs)
{
    const QStringList names = QDir(startsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    const QDeadlineTimer deadline(mostMs);
    bool removed = false;
    for (const QString &name : names) {
        if (removed && deadline.hasExpired())
            return;
        static const QRegularExpression treeName(u"^([0-9]{1,10})-([0-9]{1,20})-[0-9]{1,20}$"_s);
        const QRegularExpressionMatch match = treeName.match(name);
        if (!match.hasMatch())
            continue;
        const QString stamp = match.captured(1) + u'-' + match.captured(2);
        if (stamp == ownStamp() || processStamp(match.captured(1).toLongLong()) == stamp)
            continue; // its Kivrel still runs, and looks after it
        if (isRunning(treeProcess(startsDir + u'/' + name)))
            continue; // its game still runs
        removeTree(startsDir, name);
        removed = true;
    }
}

// Before a start, the files beside the batch file that DOS runs or writes by name (matched as DOS
// matches them, whatever their letter case). The batch file itself and those it hands over to
// must be ordinary files, never links: DOS would run whatever a link leads to. Where DOS writes,
// the redirection would write through a link into whatever it leads to (a player's file), block
// on a pipe, or change a file that has a second name elsewhere: anything there but a plain file
// of its own is taken away (the entry, never what it leads to); a folder refuses the start.
void clearScriptFiles(const DosCommand &command, const QString &dosFolder, const QString &hostFolder)
{
    const int at = ::open(hostName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return; // reading the batch file says what is wrong with the folder
    const auto closeFolder = qScopeGuard([at] { ::close(at); });
    const QString commandText = command.text();
    for (const QByteArray &entry : namesIn(at)) {
        const QString name = QFile::decodeName(entry);
        const bool runs =
            name.compare(command.file, Qt::CaseInsensitive) == 0 || command.runs.contains(name, Qt::CaseInsensitive);
        if (!runs && !command.writes.contains(name, Qt::CaseInsensitive))
            continue;
        struct stat info {};
        if (::fstatat(at, entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        const QString file = dos::describe(dosFolder + name);
        if (runs) {
            if (S_ISLNK(info.st_mode) || !S_ISREG(info.st_mode)) {
                throw Failure(
                    QCoreApplication::translate(
                        "DosBox", "Kivrel did not start %1: %2 is %3, not a batch file of its own, and DOS would run "
                                  "whatever it leads to. Remove it and try again; Kivrel writes its batch files anew "
                                  "where they are missing.")
                        .arg(commandText, file,
                             S_ISLNK(info.st_mode) ? QCoreApplication::translate("DosBox", "a symbolic link")
                                                   : QCoreApplication::translate("DosBox", "no ordinary file")));
            }
            continue;
        }
        if (S_ISREG(info.st_mode) && info.st_nlink == 1)
            continue;
        if (S_ISDIR(info.st_mode)) {
            throw Failure(QCoreApplication::translate(
                              "DosBox",
                              "Kivrel did not start %1: %2 is a folder, where DOS writes a file of that name. Move the "
                              "folder away and try again.")
                              .arg(commandText, file));
        }
        if (::unlinkat(at, entry.constData(), 0) != 0 && errno != ENOENT) {
            throw Failure(
                QCoreApplication::translate(
                    "DosBox",
                    "Kivrel did not start %1: %2 is not a file of its own (a link, a pipe or a second name of "
                    "another file), and Kivrel could not take it away: %3. Remove it and try again.")
                    .arg(commandText, file, cause(errno)));
        }
    }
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
        if (!isPlainLevel(name) || !isPlainLevel(dosLevelName(name)))
            return name;
    }
    return {};
}

QStringList shortLevels(const QString &dosFolder)
{
    QStringList levels;
    const QStringList names = dosFolder.mid(3).split(u'\\', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        // DOS reads at most three characters after the dot: "CD ab.cde~1" looks for AB.CDE.
        QString level = dosLevelName(name).toUpper();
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
    // A game still running keeps its tree; the next start of a Kivrel removes it once it ends.
    removeEnded();
}

DosBoxProgramStart::DosBoxProgramStart(Options options)
    : m_options(std::move(options)), m_kindKnown(!m_options.learnKindAtFirstStart)
{
    if (m_options.program.isEmpty())
        m_options.program = u"dosbox"_s;
    if (m_options.cacheDir.isEmpty()) {
        m_options.cacheDir =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Kivrel/dosbox"_s;
    }
}

QStringList DosBoxProgramStart::findDosBox() const
{
    const QString &program = m_options.program;
    QStringList command = splitDosBoxCommand(program);
    QString found;
    const QString named = command.value(0);
    if (named.contains(u'/')) {
        if (QFileInfo(named).isExecutable())
            found = named;
    } else if (!named.isEmpty()) {
        const QString path = m_options.environment.value(u"PATH"_s);
        found = QStandardPaths::findExecutable(named, path.split(u':', Qt::SkipEmptyParts));
    }
    if (found.isEmpty()) {
        throw Failure(QCoreApplication::translate(
                          "DosBox",
                          "Kivrel runs DOS programs through DOSBox, and DOSBox (%1) is not installed. Install it "
                          "(on Debian or Ubuntu: sudo apt-get install dosbox) and try again.")
                          .arg(program));
    }
    command[0] = found; // not empty: found is not
    return command;
}

void DosBoxProgramStart::useDosBox(const DosBoxIdentity &identity)
{
    m_options.program = identity.command.isEmpty() ? u"dosbox"_s : identity.command;
    m_options.kind = identity.kind;
    m_options.version = identity.version;
    m_kindKnown = true;
}

DosBoxIdentity DosBoxProgramStart::dosBox() const
{
    DosBoxIdentity identity;
    identity.command = m_options.program;
    identity.kind = m_options.kind;
    identity.version = m_options.version;
    return identity;
}

QString DosBoxProgramStart::makeTree() const
{
    const QString starts = startsDir();
    makeFolders(starts);
    // The starts folder is Kivrel's own: never a link to somewhere else.
    struct stat info {};
    if (::lstat(hostName(starts).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw treeFailure(starts,
                          QCoreApplication::translate(
                              "DosBox", "a symbolic link or a file is in the way, not a folder of Kivrel's own"));
    removeStale(starts, m_options.staleRemovalMs);
    // A name no tree has: this process's stamp and the number of the start. A name taken (a tree
    // left by an earlier process with the same stamp) is passed over.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QString tree = u"%1/%2-%3"_s.arg(starts, ownStamp()).arg(startCount.fetch_add(1));
        if (::mkdir(hostName(tree).constData(), 0700) == 0)
            return tree;
        if (errno != EEXIST)
            throw treeFailure(tree, errno);
    }
    throw treeFailure(starts, QCoreApplication::translate("DosBox", "every name Kivrel tried there is taken"));
}

void DosBoxProgramStart::start(const DosCommand &command, WindowStyle style, const StartSetup &setup)
{
    const QString commandText = command.text();
    const auto dosFolder = [&command] {
        return command.folder.size() >= 3 && command.folder.at(1) == u':' && command.folder.at(2) == u'\\';
    };
    if (!dosFolder() || command.file.isEmpty() || command.file.contains(u'\\')) {
        throw Failure(
            QCoreApplication::translate("DosBox", "Kivrel could not start %1: it names no batch file by its full path.")
                .arg(commandText));
    }
    if (!command.argument.isEmpty() && !isSafeSetName(command.argument)) {
        throw Failure(QCoreApplication::translate(
                          "DosBox", "Kivrel did not start %1: the argument may hold only letters, digits and _.")
                          .arg(commandText));
    }
    if (const DosNameRefusal refusal = programNameRefusal(command.file); !refusal.isNull())
        throw Failure(
            QCoreApplication::translate("DosBox", "Kivrel did not start %1: %2.").arg(commandText, refusal.reason));
    const QString folder = dos::withTrailingBackslash(command.folder);
    const QStringList dosbox = findDosBox();
    if (!m_kindKnown) {
        const DosBoxIdentity learnt = InstalledDosBoxes(m_options.environment).identify(m_options.program);
        if (learnt.found)
            useDosBox(learnt);
        m_kindKnown = true;
    }
    const DosBoxDialect &dialect = dosBoxDialect(m_options.kind);
    // The scripts change folder one level at a time: a "." or ".." level would lead them (and the
    // drive tree) somewhere other than the folder the path names.
    if (const QString level = misleadingLevel(folder); !level.isNull()) {
        throw Failure(QCoreApplication::translate(
                          "DosBox",
                          "Kivrel did not start %1: the folder %2 holds the level \"%3\", which DOS reads as a "
                          "step to another folder, not as a folder's name. Choose the emulator again with \"Set Mame "
                          "Path\" on the System page.")
                          .arg(commandText, folder, level));
    }
    const QStringList levels = shortLevels(folder);
    for (const QString &level : levels) {
        if (!isPlainLevel(level))
            throw Failure(QCoreApplication::translate(
                              "DosBox", "Kivrel did not start %1: DOS cannot enter the folder level \"%2\".")
                              .arg(commandText, level));
    }

    const std::optional<QString> hostFolder = dos::toHost(folder);
    if (!hostFolder || !QFileInfo(*hostFolder).isDir() || findFirstFile(folder + command.file).isEmpty()) {
        throw Failure(QCoreApplication::translate("DosBox", "Kivrel could not start %1: the file %2 does not exist.")
                          .arg(commandText, dos::describe(folder + command.file)));
    }
    clearScriptFiles(command, folder, *hostFolder);
    // The start's own copy of the script: read now, whole, so that a rewrite beside the emulator
    // from here on changes nothing this DOSBox runs.
    const QByteArray scriptBytes = readFileBytes(folder + command.file, kMostScriptBytes);

    removeEnded();
    const QString tree = makeTree();
    qint64 pid = 0;
    QStringList arguments;
    try {
        const QString drive = driveOf(tree);
        const QString dos = dosOf(tree);
        for (const QString &part : QStringList{drive, dos, tree + u"/work"_s}) {
            if (::mkdir(hostName(part).constData(), 0700) != 0)
                throw treeFailure(part, errno);
        }
        // The levels the script's CD lines walk, the last a link to the real folder. A batch file
        // at the root of the disk needs no tree: the disk itself is C:.
        QString mount = u"/"_s;
        if (!levels.isEmpty()) {
            QString path = drive;
            for (qsizetype i = 0; i < levels.size(); ++i) {
                path += u'/' + levels.at(i);
                const bool last = i == levels.size() - 1;
                const int made =
                    last ? ::symlink(hostName(QDir::cleanPath(*hostFolder)).constData(), hostName(path).constData())
                         : ::mkdir(hostName(path).constData(), 0700);
                if (made != 0)
                    throw treeFailure(path, errno);
            }
            mount = drive;
        }
        const QString copy = command.file.toUpper();
        replaceFile(dos + u'/' + copy, scriptBytes, Durability::Scratch);
        const QStringList conf = setup.configuration.isEmpty() ? dosBoxOwnConfiguration(dialect) : setup.configuration;
        replaceFile(tree + u"/dosbox.conf"_s, (conf.join(u"\r\n"_s) + u"\r\n"_s).toUtf8(), Durability::Scratch);

        DosBoxStartLine line;
        line.confFiles << tree + u"/dosbox.conf"_s;
        if (!m_options.confFile.isEmpty())
            line.confFiles << m_options.confFile;
        line.fullScreen = style == WindowStyle::MaximizedFocus;
        line.driveC = mount;
        line.driveD = dos;
        if (setup.recordOutput) {
            replaceFile(dos + u"/KVMIRROR.COM"_s, outputMirrorProgram(), Durability::Scratch);
            line.commands << u"D:\\KVMIRROR.COM D:\\KVMIRROR.LOG"_s;
        }
        line.commands << u"D:\\"_s + copy + (command.argument.isEmpty() ? QString() : u' ' + command.argument);
        if (dialect.asciiMountsOnly) {
            for (const QString &folder : {mount, dos}) {
                if (!isAscii(folder)) {
                    throw Failure(
                        QCoreApplication::translate(
                            "DosBox", "Kivrel did not start %1: %2 mounts no folder whose path holds letters outside "
                                      "ASCII, and Kivrel's folder for DOSBox is %3. Give Kivrel a cache folder of an "
                                      "ASCII name (XDG_CACHE_HOME) and try again.")
                            .arg(commandText, dosBox().displayName(), QDir::toNativeSeparators(m_options.cacheDir)));
                }
            }
        }
        arguments = dosBoxArguments(dialect, line);

        QProcess process;
        process.setProgram(dosbox.first());
        process.setArguments(dosbox.mid(1) + arguments);
        process.setWorkingDirectory(tree + u"/work"_s);
        process.setProcessEnvironment(m_options.environment);
        process.setStandardInputFile(QProcess::nullDevice());
        // DOSBox's own messages; the last ended start's are kept in the cache folder.
        process.setStandardOutputFile(tree + u"/dosbox.log"_s);
        process.setStandardErrorFile(tree + u"/dosbox-errors.log"_s);
        if (!process.startDetached(&pid)) {
            throw Failure(QCoreApplication::translate("DosBox", "Kivrel could not start %1 (%2) for %3: %4.")
                              .arg(dosBox().displayName(), dosbox.first(), commandText, process.errorString()));
        }
    } catch (...) {
        removeTree(startsDir(), QFileInfo(tree).fileName());
        throw;
    }
    // Written down for a later Kivrel, which removes the tree only once this DOSBox has ended.
    try {
        replaceFile(pidFileOf(tree), QByteArray::number(pid), Durability::Scratch);
    } catch (const Failure &) {
        // Without it, the tree is still this process's: it goes once the game has ended.
    }
    m_running.push_back(Running{pid, tree});
    dropWatch();
    if (m_pidFd >= 0)
        ::close(m_pidFd);
    m_lastPid = pid;
    m_pidFd = openPidFd(pid);
    m_lastArguments = arguments;
    m_lastTree = tree;
    m_lastRecorded = setup.recordOutput;
    m_lastDosBox = dosBox().displayName();
    m_lastEnd = {};
}

void DosBoxProgramStart::removeEnded()
{
    for (auto it = m_running.begin(); it != m_running.end();) {
        if (isRunning(it->pid)) {
            ++it;
            continue;
        }
        if (it->tree == m_lastTree && m_lastRecorded)
            m_lastEnd = readLog(it->tree, m_lastDosBox);
        // DOSBox's own messages of the start that ended last stay in the cache folder, each by
        // replacing what was there.
        for (const QString &log : {u"dosbox.log"_s, u"dosbox-errors.log"_s}) {
            ::rename(hostName(it->tree + u'/' + log).constData(),
                     hostName(m_options.cacheDir + u'/' + log).constData());
        }
        removeTree(startsDir(), QFileInfo(it->tree).fileName());
        it = m_running.erase(it);
    }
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
    removeEnded();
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
    if (!m_lastRecorded || (m_lastPid > 0 && isRunning(m_lastPid)))
        return {};
    for (const Running &running : m_running) {
        if (running.tree == m_lastTree)
            return readLog(m_lastTree, m_lastDosBox); // ended, and its tree not yet removed
    }
    return m_lastEnd;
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
    if (ended) {
        m_lastPid = 0;
        removeEnded();
    }
    if (done)
        done(ended);
}

} // namespace kivrel
