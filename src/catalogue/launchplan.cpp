#include "catalogue/launchplan.h"

#include "platform/dpmistub.h"
#include "platform/filesearch.h"
#include "settings/profile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The profile's lines as they hold for a game: those of its own options replaced by the lines its
// own values make.
QStringList profileForGame(const QStringList &profile, const GameOptions &own)
{
    const OptionMask mask = ownMask(own);
    const auto &table = optionTable();
    QStringList lines;
    for (const QString &line : profile) {
        const std::vector<LineMatch> matches = matchProfileLine(line);
        if (std::none_of(matches.begin(), matches.end(), [&mask, &table](const LineMatch &match) {
                return mask[static_cast<std::size_t>(match.row - table.data())];
            }))
            lines.append(line);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (own[i] && own[i]->checked)
            lines.append(profileLine(table[i], own[i]->field));
    }
    return lines;
}

} // namespace

QString emulatorMissingText(const Location &location)
{
    const QString dir = location.folder();
    const QString &exec = location.exec;
    if (dir.isEmpty() || (!exec.isEmpty() && !findFirstFile(dir + exec).isEmpty()))
        return {};
    return u"Kivrel cannot find the emulator %1 in %2, so it started nothing. Choose the emulator again with "
           "\"Set Mame Path\" on the System page."_s.arg(exec.isEmpty() ? u"(no name)"_s : exec, dir);
}

LaunchPlan makeLaunchPlan(const QString &romSet, const QString &title, qsizetype buildIndex, const Build &build,
                          bool severalBuilds, const GameOptions &own, const QStringList &profile)
{
    LaunchPlan plan;
    plan.romSet = romSet;
    plan.title = title;
    plan.build = buildIndex;
    plan.location = build.location;
    plan.buildPath = build.hostPath();
    if (severalBuilds)
        plan.buildLabel = build.label();
    plan.own = own;
    plan.profile = profile;
    plan.gameProfile = romSet.isEmpty() ? profile : profileForGame(profile, own);

    plan.leftOut = romSet.isEmpty() ? OptionMask{} : ownMask(own);
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size() && !build.unknownOptions.isEmpty(); ++i) {
        plan.leftOut[i] = plan.leftOut[i] || build.unknownOptions.contains(table[i].keyword, Qt::CaseInsensitive);
    }
    plan.options = optionLine(profile, plan.leftOut);
    if (romSet.isEmpty())
        return plan;

    plan.refusal = launchRefusal(romSet, plan.options.text);
    const QString dir = plan.location.folder();
    const QString &exec = plan.location.exec;
    plan.emulatorMissing = emulatorMissingText(plan.location);
    if (!exec.isEmpty())
        plan.missingDpmiHost = missingDpmiHostText(dir + exec);
    plan.dosbox = dosBoxSetup(plan.gameProfile, true);
    plan.command = startCommand(dir, romSet);
    return plan;
}

} // namespace kivrel
