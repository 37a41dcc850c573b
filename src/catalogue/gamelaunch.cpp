#include "catalogue/gamelaunch.h"

#include "catalogue/builds.h"
#include "catalogue/playerrecords.h"
#include "catalogue/playspeed.h"
#include "catalogue/session.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "scripts/launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// How long the end of a game is watched for; a game played longer ends unnoticed.
constexpr int kGameWatchMs = 24 * 60 * 60 * 1000;

// Whether the options a game runs with turn on VSync.
bool withVsync(const QStringList &profile)
{
    return std::any_of(profile.begin(), profile.end(), [](const QString &line) {
        const std::vector<LineMatch> matches = matchProfileLine(line);
        return std::any_of(matches.begin(), matches.end(),
                           [](const LineMatch &match) { return match.row->keyword == "vsync"_L1; });
    });
}

} // namespace

OptionLine writeLaunchScriptOf(FileSlot &slot, const LaunchPlan &plan)
{
    return writeLaunchScriptFrom(slot, plan.location.folder(), plan.location.exec, plan.lineProfile, plan.leftOut,
                                 plan.cardNumbers);
}

GameLaunch::GameLaunch(Session &session, ProgramStart &programs, QObject *parent)
    : QObject(parent), m_session(session), m_programs(programs)
{
}

GameLaunch::~GameLaunch() = default;

QString GameLaunch::notHonouredNotice(const LaunchPlan &plan)
{
    QStringList said;
    QString notice = notHonouredMessage(plan.dosbox.notHonoured);
    if (notice != std::exchange(m_notHonouredSaid, notice) && !notice.isEmpty())
        said.append(notice);
    if (!plan.cardNumbersGuess.isEmpty() && !m_guessesSaid.contains(plan.buildPath)) {
        m_guessesSaid.insert(plan.buildPath);
        said.append(plan.cardNumbersGuess);
    }
    return said.join(u"\n\n"_s);
}

void GameLaunch::makeOutputFolders(const LaunchPlan &plan) const
{
    for (const QString &folder : plan.outputFolders) {
        const std::optional<QString> host = dos::toHost(folder);
        if (!host || QFileInfo(*host).isDir())
            continue;
        if (!QDir().mkpath(*host)) {
            throw Failure(tr("Kivrel did not start the game: the emulator keeps its files in %1, which is not there, "
                             "and Kivrel could not make it. Make the emulator's folder writable, or make the "
                             "folder yourself, and start the game again.")
                              .arg(dos::describe(folder)));
        }
    }
}

void GameLaunch::start(const LaunchPlan &plan)
{
    if (!plan.refusal.isEmpty())
        throw Failure(plan.refusal);
    if (!plan.emulatorMissing.isEmpty())
        throw Failure(plan.emulatorMissing);
    makeOutputFolders(plan);
    m_programs.start(plan.command, WindowStyle::MaximizedFocus, StartSetup{plan.dosbox.configuration, true});
    m_playing.emplace(Playing{plan, QDateTime::currentDateTimeUtc(), {}});
    m_playing->clock.start();
    emit started(plan);
    m_programs.whenLastEnds(kGameWatchMs, [launch = QPointer<GameLaunch>(this)](bool ended) {
        if (ended && launch)
            launch->finish();
    });
}

void GameLaunch::finish()
{
    if (!m_playing)
        return;
    const Playing playing = *std::exchange(m_playing, std::nullopt);
    const LaunchPlan &plan = playing.plan;
    GameEnd end{plan, m_programs.lastEnd(), false, std::nullopt, {}, {}};

    // With several builds, what is said of the game names the build it ran with, as it is named now.
    const qsizetype build = plan.buildLabel.isEmpty() ? -1 : m_session.buildOf(plan.buildPath);
    QString game =
        plan.title.isEmpty() || plan.title == plan.romSet ? plan.romSet : u"%1 (%2)"_s.arg(plan.title, plan.romSet);
    if (build >= 0)
        game = QCoreApplication::translate("GameLaunch", "%1 with the build %2", "a game, the build it ran with")
                   .arg(game, m_session.builds()[std::size_t(build)].label());

    // A run that ended otherwise, or without a code, is not a play.
    if (end.emulator.exitCode == 0) {
        const qint64 seconds = (playing.clock.elapsed() + 500) / 1000;
        const QDateTime started = QDateTime::fromSecsSinceEpoch(playing.started.toSecsSinceEpoch(), Qt::UTC);
        end.speed = speedShare(averageFpsIn(end.emulator.output), plan.refreshRate);
        std::optional<PlaySpeed> speed;
        if (end.speed)
            speed = PlaySpeed{*end.speed, plan.buildPath, plan.tuning, started};
        m_session.records().recordPlay(plan.romSet, plan.buildPath, started, seconds, speed);
        end.playCounted = true;
    }
    // With several builds, an option one of them refused is left out of its launch line from now
    // on, and said once, here, before the emulator's words.
    QString learnt;
    if (build >= 0 && end.emulator.exitCode.value_or(0) != 0 && !end.emulator.endedBeforeEmulator) {
        end.learntOptions =
            m_session.noteUnknownOptions(build, unknownOptionsIn(end.emulator.output, plan.options.text));
        if (!end.learntOptions.isEmpty()) {
            QStringList named;
            for (const QString &option : end.learntOptions)
                named.append(u"-"_s + option);
            learnt = QCoreApplication::translate(
                         "GameLaunch",
                         "Kivrel leaves %1 out of the build %2's launch line from now on: start the game again.")
                         .arg(named.join(u", "_s), m_session.builds()[std::size_t(build)].label());
        }
    }
    end.message = gameEndText(game, end.emulator, learnt);
    // With VSync on, the emulator measures the screen's rate, and DOSBox's screen gives it one it
    // cannot keep to (it measured 298,295 Hz), so it refuses to start more often than not.
    if (end.message && learnt.isEmpty() && end.emulator.exitCode.value_or(0) != 0 && !end.message->quote.isEmpty() &&
        end.emulator.output.contains("Unable to start video emulation") && withVsync(plan.gameProfile)) {
        end.message->text =
            tr("%1 did not start: \"Use VSync\" is on, and the emulator could not start its video, most likely "
               "because it measured DOSBox's screen rate, which is not a rate it can keep to. Turn off \"Use "
               "VSync\" on the Video page and start the game again. The emulator said:")
                .arg(game);
    }
    emit ended(end);
}

} // namespace kivrel
