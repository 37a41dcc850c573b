// Start-up as the player sees it: the built program, started as a whole process, until its game
// list is first painted with games in it (the program's own main, with the report of
// startup_probe.cpp built in). A bare Qt Widgets window holding a list of the same catalogue's
// titles, read and sorted the plain Qt way (bare_window.cpp, with the same report), is the floor,
// with 3 titles and with 45k. Three emulator folders, each started the same number of times:
//   - a catalogue of 3 games, no game information;
//   - the 45,295-line catalogue, no game information;
//   - the 45,295-line catalogue, with the 39k game information and its check results in the game
//     database;
//   - the same with a second build of the emulator in a folder of its own, with the same catalogue
//     and its own information and check results in the database;
//   - the real DOS build 0.37b16's catalogue (3,008 games) with its game information and check
//     results in the database, against a bare window holding the same titles.
// Each start runs in a private home folder and program folder; the first start of each is not
// counted (it makes the database and the window's settings). Every start is made twice: as the
// system gives memory, and with transparent huge pages switched off for the started process (see
// hugepages.h). The summary compares the medians and the resident memory at the first paint.

#include "catalogue/builds.h"
#include "catalogue/cachestore.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "catalogue/windowsettings.h"
#include "platform/dospath.h"

#include "hugepages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

extern char **environ;

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

constexpr int kStarts = 9;        // counted starts of each folder
constexpr int kGiveUpMs = 30'000; // a start that shows no list by then has failed
constexpr double kStartupTargetMs = 30.0;
constexpr double kMemoryTargetMiB = 8.0;
constexpr double kDatabaseTargetMs = 20.0;
constexpr double kBareWindowTarget = 1.25; // a 45k start over the bare window's
constexpr double kSecondBuildTargetMs = 30.0;
constexpr double kDosBareWindowTarget = 1.2; // the DOS build's start over the bare window's

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray withCrLf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

// One emulator folder with its program folder and home.
struct Setup {
    QString name;
    QString program; // the program's copy and its location file
    QString home;
    QString emulator; // host path of MAME.EXE
};

// Makes the folders under root: the program copied beside its location file, the emulator folder
// with the catalogue given.
bool makeSetup(Setup &setup, const QString &root, const QString &program, const QByteArray &catalogue)
{
    setup.program = root + u"/program"_s;
    setup.home = root + u"/home"_s;
    const QString emu = root + u"/emu"_s;
    setup.emulator = emu + u"/MAME.EXE"_s;
    QDir().mkpath(setup.program);
    QDir().mkpath(setup.home);
    if (!writeFile(setup.emulator, QByteArray(4096, 'M')) || !writeFile(emu + u"/QZFLIST.MGL"_s, catalogue) ||
        !QFile::copy(program, setup.program + u"/kivrel"_s)) {
        return false;
    }
    QFile::setPermissions(setup.program + u"/kivrel"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dosDir = dos::fromHost(emu) + u'\\';
    const QByteArray location = "MamePath=" + (dosDir + u"MAME.EXE"_s).toUtf8() + "\r\nMameExec=MAME.EXE\r\n" +
                                "MameDir=" + dosDir.toUtf8() + "\r\n";
    return writeFile(setup.program + u"/QXCONFIG.CFG"_s, location);
}

// The game information of the 39k listing and its check against an empty ROMS, stored for the
// setup's emulator as the program will look for it.
bool storeKnowledge(const Setup &setup, const QString &infoListing)
{
    const InfoListing listing = readInfoFile(infoListing);
    if (listing.games.empty())
        return false;
    CacheStore db(setup.home + u"/.local/share/Kivrel"_s);
    db.open();
    const EmulatorKey key = EmulatorKey::of(QFileInfo(setup.emulator).absoluteFilePath());
    if (!db.storeInformation(key, listing, QDateTime::currentDateTimeUtc()))
        return false;
    const QString roms = QFileInfo(setup.emulator).path() + u"/ROMS"_s;
    QDir().mkpath(roms);
    const CheckRun run = checkRoms(listing.games, roms);
    return db.storeCheck(key, run.state);
}

// A second build beside the setup's emulator: its own folder with the same catalogue, on the
// builds' list in the settings file beside the database, its knowledge stored as the first's.
bool addSecondBuild(const Setup &setup, const QString &root, const QByteArray &catalogue, const QString &infoListing)
{
    const QString emu = root + u"/emu2"_s;
    Setup second = setup;
    second.emulator = emu + u"/MAME.EXE"_s;
    if (!writeFile(second.emulator, QByteArray(4096, 'N')) || !writeFile(emu + u"/QZFLIST.MGL"_s, catalogue))
        return false;
    const auto buildAt = [](const QString &hostExe) {
        return Build{chosenLocation(dos::fromHost(hostExe), u"MAME.EXE"_s), {}, {}, {}, {}};
    };
    const QString data = setup.home + u"/.local/share/Kivrel"_s;
    QDir().mkpath(data);
    WindowSettings(data).writeBuilds({buildAt(setup.emulator), buildAt(second.emulator)});
    return storeKnowledge(second, infoListing);
}

struct Start {
    double ms = -1; // from the spawn to the report
    long rssKib = -1;
    long hwmKib = -1;
};

// Starts the program of the setup once, with or without huge pages, and waits for its report.
Start startOnce(const Setup &setup, bool withoutHugePages)
{
    const std::string exe = QString(setup.program + u"/kivrel"_s).toStdString();
    std::vector<std::string> env = {
        "QT_QPA_PLATFORM=offscreen",
        "HOME=" + setup.home.toStdString(),
        "XDG_DATA_HOME=" + setup.home.toStdString() + "/.local/share",
        "XDG_CONFIG_HOME=" + setup.home.toStdString() + "/.config",
        "XDG_RUNTIME_DIR=" + setup.home.toStdString(),
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
    };
    if (const char *path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<char *> envp;
    envp.reserve(env.size() + 1);
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = exe;
    char *argv[] = {arg0.data(), nullptr};

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const std::string home = setup.home.toStdString();
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child: only calls that are safe after fork, then the program.
        if ((withoutHugePages && !bench::switchHugePagesOff()) || dup2(out[1], STDOUT_FILENO) < 0 ||
            chdir(home.c_str()) != 0)
            _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return {};
    }
    std::string report;
    Start start;
    pollfd wait{out[0], POLLIN, 0};
    while (report.find('\n') == std::string::npos) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        if (waited.count() >= kGiveUpMs || poll(&wait, 1, int(kGiveUpMs - waited.count())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        report.append(buffer, std::size_t(n));
    }
    const auto ended = std::chrono::steady_clock::now();
    close(out[0]);
    if (report.find('\n') == std::string::npos)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    int rows = 0;
    if (std::sscanf(report.c_str(), "painted rows=%d rss_kib=%ld hwm_kib=%ld", &rows, &start.rssKib, &start.hwmKib) !=
            3 ||
        rows <= 0) {
        return {};
    }
    start.ms = std::chrono::duration<double, std::milli>(ended - began).count();
    return start;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Result {
    double ms = -1;
    double rssMiB = -1;
    double hwmMiB = -1;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString probe = QCoreApplication::applicationDirPath() + u"/startup_probe"_s;
    const QString bare = QCoreApplication::applicationDirPath() + u"/bare_window"_s;
    QFile catalogue45k(QString::fromUtf8(KIVREL_LISTFULL_45K));
    const QString info39k = QString::fromUtf8(KIVREL_LISTINFO_39K);
    QFile catalogueDos(QString::fromUtf8(KIVREL_DOS_LISTFULL));
    const QString infoDos = QString::fromUtf8(KIVREL_DOS_LISTINFO);
    if (!QFile::exists(probe) || !QFile::exists(bare) || !catalogue45k.open(QIODevice::ReadOnly) ||
        !QFile::exists(info39k) || !catalogueDos.open(QIODevice::ReadOnly) || !QFile::exists(infoDos)) {
        std::printf("Start-up: the program's probe copy, the bare window or the fixtures (../shared/fixtures) are "
                    "absent: skipped.\n");
        return 0;
    }
    QTemporaryDir root;
    const QByteArray big = withCrLf(catalogue45k.readAll());
    const QByteArray dosSize = withCrLf(catalogueDos.readAll());
    const QByteArray small = withCrLf("Name:     Description:\n"
                                      "dkong    \"Donkey Kong (US set 1)\"\n"
                                      "galaga   \"Galaga (Namco rev. B)\"\n"
                                      "pacman   \"Pac-Man (Midway)\"\n");
    for (const auto &[packed, unpacked] :
         {std::pair{info39k, u"listinfo.txt"_s}, std::pair{infoDos, u"dosinfo.txt"_s}}) {
        QProcess xz;
        xz.setStandardOutputFile(root.filePath(unpacked));
        xz.start(u"xz"_s, {u"-dc"_s, packed});
        if (!xz.waitForFinished(120'000) || xz.exitCode() != 0) {
            std::printf("Start-up: the information listing %s could not be unpacked: skipped.\n", qPrintable(packed));
            return 0;
        }
    }

    enum { kBare, kBareBig, kSmall, kBig, kBigWithDatabase, kTwoBuilds, kBareDos, kDos, kSetups };
    std::vector<Setup> setups(kSetups);
    setups[kBare].name = u"bare window, 3 titles"_s;
    setups[kBareBig].name = u"bare window, 45k titles"_s;
    setups[kSmall].name = u"3 games"_s;
    setups[kBig].name = u"45k games"_s;
    setups[kBigWithDatabase].name = u"45k games + database"_s;
    setups[kTwoBuilds].name = u"two builds, 45k + database"_s;
    setups[kBareDos].name = u"bare window, 0.37b16 titles"_s;
    setups[kDos].name = u"0.37b16 games + database"_s;
    const std::array<const QByteArray *, kSetups> catalogues = {&small, &big, &small,   &big,
                                                                &big,   &big, &dosSize, &dosSize};
    for (std::size_t i = 0; i < setups.size(); ++i) {
        const bool isBare = i == kBare || i == kBareBig || i == kBareDos;
        if (!makeSetup(setups[i], root.filePath(QString::number(i)), isBare ? bare : probe, *catalogues[i])) {
            std::printf("Start-up: the folders of \"%s\" could not be made: skipped.\n", qPrintable(setups[i].name));
            return 1;
        }
    }
    if (!storeKnowledge(setups[kBigWithDatabase], root.filePath(u"listinfo.txt"_s)) ||
        !storeKnowledge(setups[kTwoBuilds], root.filePath(u"listinfo.txt"_s)) ||
        !addSecondBuild(setups[kTwoBuilds], root.filePath(QString::number(kTwoBuilds)), big,
                        root.filePath(u"listinfo.txt"_s)) ||
        !storeKnowledge(setups[kDos], root.filePath(u"dosinfo.txt"_s))) {
        std::printf("Start-up: the game database could not be filled: skipped.\n");
        return 1;
    }

    // The setups and both kinds of memory take turns, so that a slower moment of a shared machine
    // falls on each alike. Index [mode][setup]; mode 1 is without huge pages.
    constexpr int kModes = 2;
    const char *const modeNames[kModes] = {"as the system gives memory", "without transparent huge pages"};
    std::vector<double> ms[kModes][kSetups], rss[kModes][kSetups], hwm[kModes][kSetups];
    for (int round = 0; round <= kStarts; ++round) {
        for (std::size_t i = 0; i < setups.size(); ++i) {
            for (int mode = 0; mode < kModes; ++mode) {
                const Start start = startOnce(setups[i], mode == 1);
                if (start.ms < 0) {
                    std::printf("Start-up: \"%s\" (%s) showed no list within %d ms.\n", qPrintable(setups[i].name),
                                modeNames[mode], kGiveUpMs);
                    return 1;
                }
                if (round == 0)
                    continue; // makes the database and the window's settings
                ms[mode][i].push_back(start.ms);
                rss[mode][i].push_back(double(start.rssKib) / 1024.0);
                hwm[mode][i].push_back(double(start.hwmKib) / 1024.0);
            }
        }
    }
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    for (int mode = 0; mode < kModes; ++mode) {
        Result results[kSetups];
        std::printf("\nStart-up to the first painted list, %s, %d starts each (median):\n", modeNames[mode], kStarts);
        for (std::size_t i = 0; i < setups.size(); ++i) {
            results[i] = {median(ms[mode][i]), median(rss[mode][i]), median(hwm[mode][i])};
            std::printf("  %-24s %7.1f ms  resident %6.1f MiB  peak %6.1f MiB\n", qPrintable(setups[i].name),
                        results[i].ms, results[i].rssMiB, results[i].hwmMiB);
        }
        const double addedMs = results[kBig].ms - results[kSmall].ms;
        const double addedMiB = results[kBig].rssMiB - results[kSmall].rssMiB;
        const double databaseMs = results[kBigWithDatabase].ms - results[kBig].ms;
        const double overBare = results[kBig].ms / results[kBareBig].ms;
        const double overSmallBare = results[kBig].ms / results[kBare].ms;
        std::printf("Summary, %s (medians, same run):\n", modeNames[mode]);
        std::printf("  %-58s %+7.1f ms  (target <= %.0f ms)  %s\n",
                    "45k catalogue over 3 games, to the first painted list", addedMs, kStartupTargetMs,
                    verdict(addedMs <= kStartupTargetMs));
        std::printf("  %-58s %+7.1f MiB (target <= %.0f MiB)  %s\n", "resident memory at that paint, 45k over 3 games",
                    addedMiB, kMemoryTargetMiB, verdict(addedMiB <= kMemoryTargetMiB));
        std::printf("  %-58s %+7.1f MiB\n", "peak resident memory, 45k over 3 games",
                    results[kBig].hwmMiB - results[kSmall].hwmMiB);
        std::printf("  %-58s %7.2fx     (target <= %.2fx)  %s\n", "45k start / bare window holding the 45k titles",
                    overBare, kBareWindowTarget, verdict(overBare <= kBareWindowTarget));
        std::printf("  %-58s %7.2fx\n", "45k start / bare window holding 3 titles", overSmallBare);
        std::printf("  %-58s %+7.1f ms  (target <= %.0f ms)  %s\n", "the 39k game database in place, at the same start",
                    databaseMs, kDatabaseTargetMs, verdict(databaseMs <= kDatabaseTargetMs));
        const double secondBuildMs = results[kTwoBuilds].ms - results[kBigWithDatabase].ms;
        std::printf("  %-58s %+7.1f ms  (target <= %.0f ms)  %s\n",
                    "a second build of the same size, at the same start", secondBuildMs, kSecondBuildTargetMs,
                    verdict(secondBuildMs <= kSecondBuildTargetMs));
        const double dosOverBare = results[kDos].ms / results[kBareDos].ms;
        std::printf("  %-58s %7.2fx     (target <= %.2fx)  %s\n", "0.37b16 start / bare window holding its titles",
                    dosOverBare, kDosBareWindowTarget, verdict(dosOverBare <= kDosBareWindowTarget));
        const double dosMemory = results[kDos].rssMiB / results[kBareDos].rssMiB;
        std::printf("  %-58s %7.2fx\n", "0.37b16 resident memory / the bare window's", dosMemory);
        const double bigMemory = results[kBigWithDatabase].rssMiB / results[kBareBig].rssMiB;
        std::printf("  %-58s %7.2fx     (target <= 1.30x)  %s\n", "45k + database resident memory / the bare window's",
                    bigMemory, verdict(bigMemory <= 1.3));
        const double bigDbOverBare = results[kBigWithDatabase].ms / results[kBareBig].ms;
        std::printf("  %-58s %7.2fx     (target <= 1.00x)  %s\n", "45k + database start / bare window holding the 45k",
                    bigDbOverBare, verdict(bigDbOverBare <= 1.0));
    }
    return 0;
}
