#pragma once

#include "catalogue/emulatortext.h"
#include "catalogue/launchplan.h"
#include "platform/fileslot.h"
#include "platform/services.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

namespace kivrel {

class Session;

// How a game that was started ended.
struct GameEnd {
    LaunchPlan plan;
    // The code the emulator ended with and its words, as far as they were recorded.
    EmulatorEnd emulator;
    // A play is each run whose emulator ended with code 0.
    bool playCounted = false;
    // The share of full speed the play ran at, from the rate the emulator printed at its end and
    // the game's refresh rate; nothing when it printed none (it ended before a frame), when the
    // rate is not known or the run was no play: the set's speed stays as it was.
    std::optional<double> speed;
    // The options the build refused as unknown, learnt from this end: left out of its launch line
    // from now on.
    QStringList learntOptions;
    // What the player should read of it, quoting the emulator's words; nothing: nothing to say.
    std::optional<QuotingText> message;
};

// Writes the launch script "RUNMAME.BAT" of a plan in its build's folder (see
// writeLaunchScriptFrom); returns the option line it holds.
OptionLine writeLaunchScriptOf(FileSlot &slot, const LaunchPlan &plan);

// Playing a planned game: DOSBox started with the plan's configuration and command (the output
// mirror keeping the emulator's words and code), and the game's end, learnt from the event loop
// without blocking: the play counted, the options the build refused learnt, what to say. Another
// start of a program (a second game, a rebuild) ends the watch: its DOSBox is the one watched
// from then on.
class GameLaunch final : public QObject {
    Q_OBJECT

public:
    GameLaunch(Session &session, ProgramStart &programs, QObject *parent = nullptr);
    ~GameLaunch() override;
    GameLaunch(const GameLaunch &) = delete;
    GameLaunch &operator=(const GameLaunch &) = delete;

    // The notice of what DOSBox cannot honour of the plan's options, when it differs from the one
    // given for the game planned before, and, once for each build, that the build's sound card
    // numbers are taken for those of 0.35 on (empty: nothing new to say). Taking it counts as
    // saying it.
    QString notHonouredNotice(const LaunchPlan &plan);
    // Starts the plan's game, first making the folders the emulator writes into; throws Failure,
    // starting nothing, when it cannot be started.
    void start(const LaunchPlan &plan);

signals:
    void started(const kivrel::LaunchPlan &plan);
    void ended(const kivrel::GameEnd &end);

private:
    void finish();
    void makeOutputFolders(const LaunchPlan &plan) const;

    Session &m_session;
    ProgramStart &m_programs;
    QString m_notHonouredSaid;
    QSet<QString> m_guessesSaid; // the builds (host paths) whose numbers were said to be guessed
    // The game started last, when it began and how long it runs.
    struct Playing {
        LaunchPlan plan;
        QDateTime started;
        QElapsedTimer clock;
    };
    std::optional<Playing> m_playing;
};

} // namespace kivrel
