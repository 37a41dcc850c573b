#pragma once

#include "platform/dosboxdialect.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kivrel {

// The platform services the procedures use, each behind a small interface handed to the main
// window at construction, so that tests can replace them with fakes that record what they were
// asked.

// The program's message box: a text, a title, an OK button and no icon. None of its calls waits
// for the user: each returns with the box open, and the event loop runs on while it is.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString &text, const QString &title) = 0;
    // A message that quotes a text from outside after its own words (the emulator's words after a
    // failed start): the quote is shown as written, its columns kept. A box that cannot set it
    // apart shows it after a blank line.
    virtual void showWithQuote(const QString &text, const QString &quote, const QString &title)
    {
        show(quote.isEmpty() ? text : text + QStringLiteral("\n\n") + quote, title);
    }
    // The same message, and the box with OK and Cancel: then, or answered with whether the user
    // pressed OK, is called once the box is closed, from the event loop. A box that closes at once
    // calls it at once.
    virtual void showThen(const QString &text, const QString &title, const std::function<void()> &then)
    {
        show(text, title);
        then();
    }
    virtual void askThen(const QString &text, const QString &title, const std::function<void(bool ok)> &answered) = 0;
};

// The system's file dialog, as the program uses it: a title, showing it for opening or saving,
// and afterwards the chosen file's full DOS path and its name without folder. A cancelled dialog
// keeps the previous choice; both texts are empty until a file has been chosen. It does not wait
// for the user: the call returns with the dialog open, and its continuation is called once the
// dialog is closed, from the event loop (at once by a dialog that closes at once).
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual void setDialogTitle(const QString &title) = 0;
    // Asks for a file to open; closed is called whether a file was chosen or not (chosen() tells).
    virtual void open(std::function<void()> closed) = 0;
    // Asks where to save, offering suggestedName; chosen is called with true when a file was chosen
    // (fileName() names it), with false when the dialog was cancelled.
    virtual void save(const QString &suggestedName, std::function<void(bool chosen)> chosen) = 0;
    // The kinds of file the next dialog offers ("Logiqx XML (*.xml)"); a name chosen without an
    // extension gets the one of the kind chosen. None: any file.
    virtual void setNameFilters(const QStringList &filters) { (void)filters; }
    virtual QString fileName() const = 0;
    // True when the last dialog was closed with a file chosen; false after a Cancel, when
    // fileName() still names an earlier dialog's choice.
    virtual bool chosen() const = 0;
    virtual QString fileTitle() const = 0;
};

// Window styles of a program start.
enum class WindowStyle {
    MaximizedFocus = 3, // the new window opens maximised (full screen) and takes the focus
    NormalNoFocus = 4,  // normal size and place, the focus stays with Kivrel
};

// A DOS command as a value: a batch file by its folder and name, maybe with one argument. It is
// handed on as it is and never written out as a command line to be split again.
struct DosCommand {
    QString folder;   // the batch file's folder, ending with a backslash ("C:\EMU\MAME\")
    QString file;     // its name ("RUNMAME.BAT")
    QString argument; // empty when there is none
    // Files beside the batch file, by name, that DOS writes through the scripts' redirections
    // ("QZFLIST.MGL"): the interpreter would write through a link there into whatever it leads
    // to, so a start finds each a plain file of its own or takes away what is in its place.
    QStringList writes{};
    // Batch files beside it that the script hands over to ("MAKELIST.BAT"): a start refuses to
    // run one that is a link or no ordinary file, as it does for the batch file itself.
    QStringList runs{};

    // The command as the user reads it in a message ("C:\EMU\MAME\RUNMAME.BAT pacman").
    QString text() const
    {
        QString line = folder + file;
        if (!argument.isEmpty())
            line += u' ' + argument;
        return line;
    }
    bool operator==(const DosCommand &) const = default;
};

// What a start asks of the command interpreter beyond the command.
struct StartSetup {
    // DOSBox's configuration for this start, one line each; empty: the program start's own.
    QStringList configuration;
    // Keep a copy of what the DOS programs write to the screen through DOS, and the code the
    // emulator ends with, for lastEnd(); the screen shows it all the same, prompts included.
    bool recordOutput = false;
};

// How the emulator of a start ended, as far as Kivrel could learn it.
struct EmulatorEnd {
    // The code of its DOS terminate call (0 for a normal end); nothing when none was recorded:
    // DOSBox closed or killed mid-game, a start that kept no record, or one that still runs.
    std::optional<int> exitCode;
    // What the DOS programs wrote to the screen through DOS: all of it, or its last part when
    // outputCut (it wrote more than is kept).
    QByteArray output;
    bool outputCut = false;
    // DOSBox ended before it ran the emulator (the start's record was never begun): DOSBox could not
    // start there, or ended at once. Then its name as the player knows it ("DOSBox Staging 0.82.2")
    // and the last of its own messages.
    bool endedBeforeEmulator = false;
    QString dosBox{};
    QByteArray dosBoxMessages{};
};

// Starting a DOS command (a batch file by its folder and name, maybe with an argument) without
// waiting for it and without reading a result. A start that cannot be made throws
// kivrel::Failure with a text that says why and what to do. Before it starts, whatever is in the
// place of a file the command writes and is not a plain file of its own (a link, a pipe, a device,
// a second name of another file) is taken away, never followed; a folder there, or a batch file
// it runs that is a link or no ordinary file, refuses the start.
class ProgramStart {
public:
    virtual ~ProgramStart() = default;
    virtual void start(const DosCommand &command, WindowStyle style, const StartSetup &setup) = 0;
    void start(const DosCommand &command, WindowStyle style) { start(command, style, StartSetup{}); }
    // Waits at most timeoutMs for the program started last to end. True when it has ended or when
    // nothing is known of it; false when it still runs after the time.
    virtual bool waitForLast(int timeoutMs) = 0;
    // Without blocking: calls done from the event loop once the program started last has ended
    // (done(true); at once when it already has, or when nothing is known of it), or when timeoutMs
    // have passed first (done(false)). A later call, or one with an empty done, drops the earlier.
    virtual void whenLastEnds(int timeoutMs, std::function<void(bool ended)> done) = 0;
    // How the last start ended, when that start recorded it and has ended; an EmulatorEnd without
    // exit code and output otherwise.
    virtual EmulatorEnd lastEnd() const = 0;
    // Which DOSBox the next starts run, in the dialect of its kind.
    virtual void useDosBox(const DosBoxIdentity &identity) { (void)identity; }
    // The DOSBox the starts run (its displayName() as the player knows it: "DOSBox Staging 0.82.2").
    virtual DosBoxIdentity dosBox() const { return {}; }
};

// Finding the DOSBox programs installed and learning which kind each is. Both run programs and
// wait for them: call them on a worker.
class DosBoxLookup {
public:
    virtual ~DosBoxLookup() = default;
    // The DOSBox programs on the PATH (dosbox, dosbox-x, dosbox-staging), each identified.
    virtual std::vector<DosBoxIdentity> installed() const = 0;
    // What a command (a program on the PATH, by its path, or with arguments of its own) is.
    virtual DosBoxIdentity identify(const QString &command) const = 0;
};

// The program's directory as a DOS path without a trailing backslash.
class ProgramDir {
public:
    virtual ~ProgramDir() = default;
    virtual QString dosPath() const = 0;
};

// The services a main window is built with. The window does not own them.
struct Platform {
    MessageBox *messageBox = nullptr;
    FileDialog *fileDialog = nullptr;
    ProgramStart *programStart = nullptr;
    ProgramDir *programDir = nullptr;
    // The folder of Kivrel's database (host path); empty: the user's data folder's "Kivrel".
    QString dataDir;
    // Finding the DOSBox programs; none: the System page offers no choice and the program start
    // keeps the DOSBox it was made with.
    const DosBoxLookup *dosBoxLookup = nullptr;
};

} // namespace kivrel
