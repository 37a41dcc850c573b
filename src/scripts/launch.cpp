#include "scripts/launch.h"

#include "platform/failure.h"
#include "scripts/launchtext.h"
#include "settings/location.h"
#include "settings/profile.h"
#include "window/formMain.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Writes the launch script and tells the user about profile lines that were left out; returns
// the option line that went into the script.
OptionLine writeLaunchScript(FormMain &w)
{
    FileSlot &slot = w.fileSlot();
    QStringList profile;
    // One failure is taken on the way: a profile that cannot be read (none yet, on a first run)
    // gives a script with the options read so far, and a script that cannot be written while the
    // profile was read is written once more, whole. A second failure goes to the command.
    bool failureTaken = false;
    try {
        slot.openRead(profilePath(w));
        while (!slot.atEnd())
            profile.append(slot.readLine());
    } catch (const Failure &) {
        failureTaken = true;
    }
    slot.close();

    OptionLine options = optionLine(profile);
    const QString dir = mameDir(w);
    const QStringList lines = launchScriptLines(dir, mameExec(w), options.text);
    for (;;) {
        try {
            // The slot writes beside the script and renames at the end: a write that fails leaves
            // the previous script whole.
            slot.writeFile(dir + u"RUNMAME.BAT"_s, lines);
            break;
        } catch (const Failure &) {
            slot.release();
            if (failureTaken)
                throw;
            failureTaken = true;
        }
    }

    if (!options.leftOut.isEmpty())
        w.platform().messageBox->show(leftOutMessage(options.leftOut), FormMain::messageTitle());
    return options;
}

} // namespace

void WriteLaunchScript(FormMain &w)
{
    writeLaunchScript(w);
}

void SaveCommand(FormMain &w)
{
    SaveProfile(w);
    WriteLaunchScript(w);
}

void RunGameCommand(FormMain &w)
{
    SaveProfile(w);
    const OptionLine options = writeLaunchScript(w);
    const QString romSet = w.lblRomSet->text();
    // A set name the command interpreter would read as a command of its own, or options DOS would
    // cut off, start nothing.
    const QString refusal = launchRefusal(romSet, options.text);
    if (!refusal.isEmpty()) {
        w.platform().messageBox->show(refusal, FormMain::messageTitle());
        return;
    }
    w.platform().programStart->start(startCommand(mameDir(w), romSet), WindowStyle::MaximizedFocus);
}

} // namespace kivrel
