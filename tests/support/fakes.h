#pragma once

#include "catalogue/emulatortext.h"
#include "platform/services.h"
#include "support/tempdir.h"
#include "window/formmain.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace kivrel::test {

// A message box that records every message and answers each question at once from a queue (OK
// when empty); every box closes as soon as it is shown.
class FakeMessageBox final : public MessageBox {
public:
    struct Shown {
        QString text; // with the quote, if any, after a blank line
        QString title;
        bool asked;
        QString quote;
    };
    void show(const QString &text, const QString &title) override { shown.push_back({text, title, false, {}}); }
    void showWithQuote(const QString &text, const QString &quote, const QString &title) override
    {
        shown.push_back({QuotingText{text, quote}.joined(), title, false, quote});
    }
    void askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered) override
    {
        shown.push_back({text, title, true, {}});
        bool answer = true;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        answered(answer);
    }
    QStringList texts() const;

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

// A file dialog with pre-set choices, closed as soon as it is opened: each open() takes the next of
// choices, each save() the next of saveChoices (and records the name it offered); an empty DOS path
// stands for Cancel, which keeps the previous choice.
class FakeFileDialog final : public FileDialog {
public:
    void setDialogTitle(const QString &title) override { titles.append(title); }
    void open(std::function<void()> closed) override;
    void save(const QString &suggestedName, std::function<void(bool chosen)> chosen) override;
    QString fileName() const override { return m_fileName; }
    QString fileTitle() const override { return m_fileTitle; }
    bool chosen() const override { return m_chosen; }

    std::deque<QString> choices;
    std::deque<QString> saveChoices;
    QStringList titles;
    QStringList suggestedNames;
    int opened = 0;

private:
    QString m_fileName;
    QString m_fileTitle;
    bool m_chosen = false;
};

// A program start that records the commands it was asked to start (each as the value it was
// given, and as the text a message shows of it); it can be told to fail, and can run a callback
// for each start (to play the emulator's part).
class FakeProgramStart final : public ProgramStart {
public:
    using ProgramStart::start;
    void start(const DosCommand &command, WindowStyle style, const StartSetup &setup) override;
    bool waitForLast(int timeoutMs) override
    {
        waits.push_back(timeoutMs);
        return waitResult;
    }
    // Answers waitResult from the event loop, as soon as it runs.
    void whenLastEnds(int timeoutMs, std::function<void(bool)> done) override;
    EmulatorEnd lastEnd() const override { return end; }
    void useDosBox(const DosBoxIdentity &identity) override { dosBox_ = identity; }
    DosBoxIdentity dosBox() const override { return dosBox_; }

    std::vector<std::pair<QString, WindowStyle>> started; // each command's text and style
    std::vector<DosCommand> commands;                     // each command, beside started
    std::vector<StartSetup> setups;                       // each start's setup, beside started
    EmulatorEnd end;                                      // what lastEnd() answers
    std::vector<int> waits;
    bool fail = false;
    bool waitResult = true;
    bool answerWaits = true; // false: a program that never ends (whenLastEnds never answers)
    std::function<void(const QString &)> onStart;
    DosBoxIdentity dosBox_; // the DOSBox it was told to use

private:
    int m_watch = 0;                                         // the number of the watch that may still answer
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // the answers' pending timers see it go
};

// A main window built on fakes, with its program directory in a temporary folder.
struct Harness {
    Harness();
    FakeMessageBox messageBox;
    FakeFileDialog fileDialog;
    FakeProgramStart programStart;
    FakeProgramDir programDir;
    TempDosDir program; // the program's directory
    TempDosDir emu;     // a folder for an emulator
    std::unique_ptr<FormMain> window;
    const DosBoxLookup *dosBoxLookup = nullptr; // none: the System page offers no DOSBox choice
    Platform platform()
    {
        return {&messageBox, &fileDialog, &programStart, &programDir, program.host(QStringLiteral("data")),
                dosBoxLookup};
    }
    // Builds the window (not loaded); a second call builds a fresh one, as a new start would.
    FormMain &make();
    // Builds the window and runs the start-up sequence, until the database has answered.
    FormMain &start();
    // Lets the database run what it was given and the window take its answers, once the list has
    // been read and any rebuild has ended.
    void settle();
    // Runs the event loop until the list has been read and any rebuild has ended.
    void waitForList() const;
    // The same with a location file naming MAME.EXE in emu and a small game list there, so that
    // start-up neither asks for the emulator nor rebuilds the list.
    FormMain &startWithEmulator();
};

// Runs the event loop until the window's list has been read and any rebuild has ended (within a
// bound, so that a hang fails the test instead of holding it).
void waitForList(const FormMain &window);
inline void waitForList(const FormMain *window)
{
    waitForList(*window);
}
inline void waitForList(const std::unique_ptr<FormMain> &window)
{
    waitForList(*window);
}

// The player's records the window's database holds for its emulator, once it has written
// everything it was given.
QHash<QString, PlayerRecord> storedPlayerRecords(FormMain &window);

} // namespace kivrel::test
