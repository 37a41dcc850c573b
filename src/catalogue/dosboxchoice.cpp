#include "catalogue/dosboxchoice.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

const QString kCommandKey = u"dosbox/command"_s;
const QString kKindKey = u"dosbox/kind"_s;
const QString kVersionKey = u"dosbox/version"_s;

QString kindName(DosBoxKind kind)
{
    switch (kind) {
    case DosBoxKind::Classic: return u"0.74"_s;
    case DosBoxKind::Staging: return u"staging"_s;
    case DosBoxKind::X: return u"x"_s;
    case DosBoxKind::Unknown: break;
    }
    return u"unknown"_s;
}

DosBoxKind kindOf(const QString &name)
{
    for (const DosBoxKind kind : {DosBoxKind::Classic, DosBoxKind::Staging, DosBoxKind::X}) {
        if (kindName(kind) == name)
            return kind;
    }
    return DosBoxKind::Unknown;
}

} // namespace

std::optional<DosBoxIdentity> keptDosBox(const QString &settingsPath)
{
    if (settingsPath.isEmpty())
        return std::nullopt;
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QString command = settings.value(kCommandKey).toString().trimmed();
    if (command.isEmpty())
        return std::nullopt;
    DosBoxIdentity identity;
    identity.command = command.left(4096);
    identity.kind = kindOf(settings.value(kKindKey).toString());
    identity.version = settings.value(kVersionKey).toString().left(100);
    return identity;
}

void keepDosBox(const QString &settingsPath, const DosBoxIdentity &identity)
{
    if (settingsPath.isEmpty())
        return;
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(kCommandKey, identity.command);
    settings.setValue(kKindKey, kindName(identity.kind));
    settings.setValue(kVersionKey, identity.version);
    settings.sync(); // a folder that cannot be written keeps the choice for this run only
}

DosBoxChoices findDosBoxChoices(const DosBoxLookup &lookup, const std::optional<DosBoxIdentity> &kept)
{
    DosBoxChoices choices;
    choices.installed = lookup.installed();
    if (kept) {
        for (const DosBoxIdentity &found : choices.installed) {
            if (found.command == kept->command) {
                choices.chosen = found;
                return choices;
            }
        }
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
        return u"Kivrel could not run the DOSBox \"%1\". Choose another DOSBox on the System page, or install one (on "
               "Debian or Ubuntu: sudo apt-get install dosbox)."_s.arg(identity.command);
    }
    if (identity.kind != DosBoxKind::Unknown)
        return {};
    return u"Kivrel does not know the DOSBox \"%1\" (it says \"%2\"): Kivrel knows DOSBox 0.74, DOSBox Staging and "
           "DOSBox-X, and starts this one as it starts DOSBox 0.74."_s.arg(
               identity.command, identity.versionLine.isEmpty() ? u"nothing of its version"_s : identity.versionLine);
}

} // namespace kivrel
