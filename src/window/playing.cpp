// Playing a game for real through DOSBox: the hardware the options ask for, a missing DPMI host
// named before the start, and the emulator's own words when a game does not start.
//
// After Run Game has written the launch script, startGame builds DOSBox's configuration from the
// same profile (scripts/dosboxconf.cpp) and starts the script with the output mirror
// (platform/dosbox.cpp, tools/mirror/kvmirror.asm): a resident DOS program that copies what the
// emulator writes to the screen into a log, while the screen shows it as before, prompts and all.
// The mirror also records the code the emulator ended with. Kivrel goes on answering; the end of
// DOSBox arrives from the event loop (whenLastEnds), and gameEnded reads the log: only an emulator
// that ended with a code other than 0 did not start, and then its words are shown
// (catalogue/emulatortext.cpp).

#include "catalogue/builds.h"
#include "catalogue/emulatortext.h"
#include "platform/dpmistub.h"
#include "platform/failure.h"
#include "scripts/dosboxconf.h"
#include "scripts/launchtext.h"
#include "settings/profile.h"
#include "window/formmain.h"
#include "window/fullscreenview.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// How long the end of a game is watched for; a game played longer ends unnoticed. Another start
// (a second game, a rebuild) ends the watch: its DOSBox is the one watched from then on.
constexpr int kGameWatchMs = 24 * 60 * 60 * 1000;

} // namespace

void FormMain::startGame(const QString &romSet, const QStringList &profile, qsizetype build)
{
    const Location &location = m_session->locationOf(build);
    // The profile the launch script was just written from.
    const DosBoxSetup dosbox = dosBoxSetup(profile, true, m_platform.programStart->dosBox().dialect());
    const QString notice = notHonouredMessage(dosbox.notHonoured);
    if (!notice.isEmpty() && notice != m_notHonouredShown)
        m_platform.messageBox->show(notice, messageTitle());
    m_notHonouredShown = notice;

    if (!tellMissingDpmiHost(true, location))
        return;

    const StartSetup setup{dosbox.configuration, true};
    m_platform.programStart->start(startCommand(location.folder(), romSet), WindowStyle::MaximizedFocus, setup);
    m_session->records().playStarted(build);
    const std::optional<SelectedGame> &selected = m_session->selected();
    const QString title = selected ? selected->title : QString();
    // With several builds, what is said of the game names the build it ran with.
    const QString buildPath =
        m_session->builds().size() > 1 ? m_session->builds()[std::size_t(build)].hostPath() : QString();
    m_platform.programStart->whenLastEnds(kGameWatchMs,
                                          [window = QPointer<FormMain>(this), romSet, title, buildPath](bool ended) {
                                              if (ended && window)
                                                  window->gameEnded(romSet, title, buildPath);
                                          });
}

void FormMain::gameEnded(const QString &romSet, const QString &title, const QString &buildPath)
{
    const qsizetype build = buildPath.isEmpty() ? -1 : m_session->buildOf(buildPath);
    // The full-screen view when it is open, else this window.
    if (fullScreenView->isOpen()) {
        fullScreenView->bringToFront();
    } else {
        raise();
        activateWindow();
    }
    QString game = title.isEmpty() || title == romSet ? romSet : u"%1 (%2)"_s.arg(title, romSet);
    if (build >= 0)
        game += u" with the build %1"_s.arg(m_session->builds()[std::size_t(build)].label());
    const EmulatorEnd end = m_platform.programStart->lastEnd();
    if (end.exitCode == 0)
        m_session->records().countPlay(romSet); // a run that ended otherwise, or without a code, is not a play
    std::optional<QuotingText> text = gameEndText(game, end);
    // With several builds, an option one of them does not know is left out of its launch line from
    // now on, and said once, here.
    if (text && build >= 0 && end.exitCode != 0) {
        const QStringList learnt = m_session->noteUnknownOptions(build, unknownOptionsIn(end.output));
        if (!learnt.isEmpty()) {
            QStringList named;
            for (const QString &option : learnt)
                named.append(u"-"_s + option);
            text->text += u" Kivrel leaves %1 out of the build %2's launch line from now on: start the game "
                          "again."_s.arg(named.join(u", "_s), m_session->builds()[std::size_t(build)].label());
        }
    }
    if (text)
        m_platform.messageBox->showWithQuote(text->text, text->quote, messageTitle());
}

bool FormMain::tellMissingDpmiHost(bool ask)
{
    return tellMissingDpmiHost(ask, location());
}

bool FormMain::tellMissingDpmiHost(bool ask, const Location &location)
{
    const QString &exec = location.exec;
    if (exec.isEmpty())
        return true;
    const QString text = missingDpmiHostText(location.folder() + exec, m_platform.programStart->dosBox().dialect());
    if (text.isEmpty())
        return true;
    if (!ask) {
        m_platform.messageBox->show(text, messageTitle());
        return true;
    }
    return m_platform.messageBox->ask(text + u"\n\nPress OK to start the game all the same, or Cancel to leave it."_s,
                                      messageTitle());
}

void FormMain::failOnCatalogueError(const QString &errorText)
{
    const QString dir = mameDir();
    const std::optional<QString> error = errorText;
    QString advice;
    if (error->contains(u"no DPMI"_s, Qt::CaseInsensitive)) {
        advice = missingDpmiHostText(dir + location().exec, m_platform.programStart->dosBox().dialect());
        if (advice.isEmpty())
            advice = u"The emulator needs CWSDPMI.EXE in its folder."_s;
    } else if (error->contains(u"Illegal command"_s, Qt::CaseInsensitive)) {
        advice = u"DOSBox found no emulator %1 in %2. Choose it again with \"Set Mame Path\" on the System page."_s.arg(
            location().exec, dir);
    } else {
        advice = u"Check on the System page that the emulator's path is right."_s;
    }
    // The emulator's words come last, as it wrote them.
    throw Failure(u"The emulator did not list its games; the game list file QZFLIST.MGL holds its message instead, "
                  "below. %1 Then press \"Rebuild List\"."_s.arg(advice),
                  *error);
}

} // namespace kivrel
