#include "support/fakes.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <QCoreApplication>

#include "platform/dospath.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel::test {

QStringList FakeMessageBox::texts() const
{
    QStringList list;
    for (const Shown &s : shown)
        list.append(s.text);
    return list;
}

void FakeFileDialog::open(std::function<void()> closed)
{
    ++opened;
    m_chosen = false;
    if (!choices.empty()) {
        const QString choice = choices.front();
        choices.pop_front();
        if (!choice.isEmpty()) {
            m_fileName = choice;
            m_fileTitle = dos::fileTitle(choice);
            m_chosen = true;
        }
    }
    closed();
}

void FakeFileDialog::save(const QString &suggestedName, std::function<void(bool chosen)> chosen)
{
    suggestedNames.append(suggestedName);
    m_chosen = false;
    if (saveChoices.empty())
        return chosen(false);
    const QString choice = saveChoices.front();
    saveChoices.pop_front();
    if (choice.isEmpty())
        return chosen(false);
    m_fileName = choice;
    m_fileTitle = dos::fileTitle(choice);
    m_chosen = true;
    chosen(true);
}

void FakeProgramStart::start(const DosCommand &command, WindowStyle style, const StartSetup &setup)
{
    started.emplace_back(command.text(), style);
    commands.push_back(command);
    setups.push_back(setup);
    if (fail)
        throw Failure(u"The test's program start failed for %1."_s.arg(command.text()));
    if (onStart)
        onStart(command.text());
}

void FakeProgramStart::whenLastEnds(int timeoutMs, std::function<void(bool)> done)
{
    const int watch = ++m_watch;
    if (!done)
        return;
    waits.push_back(timeoutMs);
    // A program that never ends is still told about at the time limit.
    // A fake gone before its answer (a test that did not run the event loop again) answers nothing.
    QTimer::singleShot(answerWaits ? 0 : timeoutMs, [alive = std::weak_ptr<int>(m_alive), this, watch,
                                                     done = std::move(done), ended = answerWaits && waitResult] {
        if (!alive.expired() && watch == m_watch)
            done(ended);
    });
}

Harness::Harness()
{
    programDir.path = program.dos();
}

FormMain &Harness::make()
{
    window.reset();
    window = std::make_unique<FormMain>(platform());
    return *window;
}

FormMain &Harness::start()
{
    make();
    window->Form_Load();
    settle();
    return *window;
}

QHash<QString, PlayerRecord> storedPlayerRecords(FormMain &window)
{
    const QString emulator = window.session().emulatorHostPath();
    PlayerStore *player = window.session().database().player();
    QHash<QString, PlayerRecord> records;
    QMetaObject::invokeMethod(
        player, [player, emulator] { return player->records(emulator); }, Qt::BlockingQueuedConnection, &records);
    return records;
}

void Harness::settle()
{
    waitForList();
    // The database's answers and notices come through the event loop.
    window->session().database().finish();
    QCoreApplication::processEvents();
}

void Harness::waitForList() const
{
    if (window)
        test::waitForList(*window);
}

void waitForList(const FormMain &window)
{
    // The catalogue is read on a worker and a rebuild goes on from the event loop.
    QElapsedTimer clock;
    clock.start();
    while (window.isListing() && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
}

FormMain &Harness::startWithEmulator()
{
    program.write(u"QXCONFIG.CFG"_s, crlf({u"MamePath="_s + emu.dos(u"MAME.EXE"_s), u"MameExec=MAME.EXE"_s,
                                           u"MameDir="_s + emu.dos() + u"\\"_s}));
    emu.write(u"MAME.EXE"_s, "emulator");
    emu.write(u"QZFLIST.MGL"_s, "Name:     Description:\r\npacman   \"Pac-Man\"\r\n");
    return start();
}

} // namespace kivrel::test
