#include "catalogue/gamelaunch.h"

#include "catalogue/builds.h"
#include "catalogue/session.h"
#include "platform/failure.h"
#include "scripts/launch.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// How long the end of a game is watched for; a game played longer ends unnoticed.
constexpr int kGameWatchMs = 24 * 60 * 60 * 1000;

} // namespace

OptionLine writeLaunchScriptOf(FileSlot &slot, const LaunchPlan &plan)
{
    return writeLaunchScriptFrom(slot, plan.location.folder(), plan.location.exec, plan.profile, plan.leftOut);
}

GameLaunch::GameLaunch(Session &session, ProgramStart &programs, QObject *parent)
    : QObject(parent), m_session(session), m_programs(programs)
{
}

GameLaunch::~GameLaunch() = default;

QString GameLaunch::notHonouredNotice(const LaunchPlan &plan)
{
    QString notice = notHonouredMessage(plan.dosbox.notHonoured);
    if (notice == std::exchange(m_notHonouredSaid, notice))
        return {};
    return notice;
}

void GameLaunch::start(const LaunchPlan &plan)
{
    if (!plan.emulatorMissing.isEmpty())
        throw Failure(plan.emulatorMissing);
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
    GameEnd end{plan, m_programs.lastEnd(), false, {}, {}};

    // With several builds, what is said of the game names the build it ran with, as it is named now.
    const qsizetype build = plan.buildLabel.isEmpty() ? -1 : m_session.buildOf(plan.buildPath);
    QString game =
        plan.title.isEmpty() || plan.title == plan.romSet ? plan.romSet : u"%1 (%2)"_s.arg(plan.title, plan.romSet);
    if (build >= 0)
        game += u" with the build %1"_s.arg(m_session.builds()[std::size_t(build)].label());

    // A run that ended otherwise, or without a code, is not a play.
    if (end.emulator.exitCode == 0) {
        const qint64 seconds = (playing.clock.elapsed() + 500) / 1000;
        m_session.records().recordPlay(plan.romSet, plan.buildPath,
                                       QDateTime::fromSecsSinceEpoch(playing.started.toSecsSinceEpoch(), Qt::UTC),
                                       seconds);
        end.playCounted = true;
    }
    end.message = gameEndText(game, end.emulator);
    // With several builds, an option one of them does not know is left out of its launch line from
    // now on, and said once, here.
    if (end.message && build >= 0 && end.emulator.exitCode != 0) {
        end.learntOptions = m_session.noteUnknownOptions(build, unknownOptionsIn(end.emulator.output));
        if (!end.learntOptions.isEmpty()) {
            QStringList named;
            for (const QString &option : end.learntOptions)
                named.append(u"-"_s + option);
            end.message->text += u" Kivrel leaves %1 out of the build %2's launch line from now on: start the game "
                                 "again."_s.arg(named.join(u", "_s), m_session.builds()[std::size_t(build)].label());
        }
    }
    emit ended(end);
}

} // namespace kivrel
