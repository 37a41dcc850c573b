#include "scripts/launch.h"

#include "platform/failure.h"
#include "scripts/scripttext.h"
#include "settings/profile.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString launchScriptPath(const QString &mameDir)
{
    return mameDir + u"RUNMAME.BAT"_s;
}

QString listScriptPath(const QString &mameDir)
{
    return mameDir + u"MAKELIST.BAT"_s;
}

namespace {

// Writes the script for these profile lines; a failed write is tried once more unless a failure
// was taken on the way already.
OptionLine writeLaunchScriptLines(FileSlot &slot, const QString &mameDir, const QString &mameExec,
                                  const QStringList &profile, bool failureTaken, const OptionMask &own = {},
                                  SoundCardNumbers numbers = SoundCardNumbers::AsListed)
{
    OptionLine options = optionLine(profile, own, numbers);
    const QStringList lines = launchScriptLines(mameDir, mameExec, options.text);
    for (;;) {
        try {
            // The slot writes beside the script and renames at the end: a write that fails leaves
            // the previous script whole.
            slot.writeFile(launchScriptPath(mameDir), lines, Encoding::CodePage437);
            return options;
        } catch (const Failure &) {
            slot.release();
            if (failureTaken)
                throw;
            failureTaken = true;
        }
    }
}

} // namespace

OptionLine writeLaunchScript(FileSlot &slot, const QString &programDir, const QString &mameDir, const QString &mameExec)
{
    QStringList profile;
    bool failureTaken = false;
    try {
        profile = readProfile(slot, programDir);
    } catch (const Failure &) {
        failureTaken = true;
    }
    return writeLaunchScriptLines(slot, mameDir, mameExec, profile, failureTaken);
}

OptionLine writeLaunchScriptFrom(FileSlot &slot, const QString &mameDir, const QString &mameExec,
                                 const QStringList &profileLines, const OptionMask &own, SoundCardNumbers numbers)
{
    return writeLaunchScriptLines(slot, mameDir, mameExec, profileLines, false, own, numbers);
}

void writeListScript(FileSlot &slot, const QString &mameDir, const QString &mameExec)
{
    slot.writeFile(listScriptPath(mameDir), listScriptLines(mameDir, mameExec), Encoding::CodePage437);
}

} // namespace kivrel
