/*
 * Decides which DOSBox to use and words the warning about it. A kept choice wins over the order of
 * the installed list; without one the first installed is taken, and with none installed a "dosbox"
 * marked as not found. dosBoxNotice then judges such an identity.
 */
#include "catalogue/dosboxchoice.h"

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

DosBoxChoices findDosBoxChoices(const DosBoxLookup &lookup, const std::optional<DosBoxIdentity> &kept)
{
    DosBoxChoices choices;
    choices.installed = lookup.installed();
    if (kept) {
        for (const DosBoxIdentity &found : choices.installed) {
            // Only the command is compared, and the fresh identity replaces the kept one, so a
            // changed version shows.
            if (found.command == kept->command) {
                choices.chosen = found;
                return choices;
            }
        }
        // A kept program outside the list stays the choice, and is not swapped for another.
        choices.chosen = lookup.identify(kept->command);
        return choices;
    }
    if (!choices.installed.empty()) {
        choices.chosen = choices.installed.front();
        return choices;
    }
    choices.chosen.command = u"dosbox"_s; // none: the start says how to install it
    choices.chosen.found = false;
    return choices;
}

QString dosBoxNotice(const DosBoxIdentity &identity)
{
    if (!identity.found) {
        return QCoreApplication::translate("DosBoxChoice", "Kivrel could not run the DOSBox \"%1\". Choose another "
                                                           "DOSBox on the System page, or install one (on "
                                                           "Debian or Ubuntu: sudo apt-get install dosbox).")
            .arg(identity.command);
    }
    if (identity.kind != DosBoxKind::Unknown)
        return {};
    // Both values go into one arg call, so a "%1" inside the version line is not replaced.
    return QCoreApplication::translate(
               "DosBoxChoice",
               "Kivrel does not know the DOSBox \"%1\" (it says \"%2\"): Kivrel knows DOSBox 0.74, DOSBox Staging and "
               "DOSBox-X, and starts this one as it starts DOSBox 0.74.")
        .arg(identity.command, identity.versionLine.isEmpty()
                                   ? QCoreApplication::translate("DosBoxChoice", "nothing of its version")
                                   : identity.versionLine);
}

} // namespace kivrel
