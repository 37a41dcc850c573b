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
                          bool severalBuilds, const GameOptions &own, std::optional<SetCheck> check)
{
    LaunchPlan plan;
    plan.romSet = romSet;
    plan.title = title;
    plan.build = buildIndex;
    plan.location = build.location;
    plan.buildPath = build.hostPath();
    if (severalBuilds)
        plan.buildLabel = build.label();
    plan.check = std::move(check);
    plan.own = own;
    plan.refusedOptions = build.unknownOptions;
    return plan;
}

void LaunchPlan::takeProfile(const QStringList &profileLines, const DosBoxDialect &dialect)
{
    dosBoxKind = dialect.kind;
    profile = profileLines;
    gameProfile = romSet.isEmpty() ? profile : profileForGame(profile, own);
    leftOut = romSet.isEmpty() ? OptionMask{} : ownMask(own);
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size() && !refusedOptions.isEmpty(); ++i)
        leftOut[i] = leftOut[i] || refusedOptions.contains(table[i].keyword, Qt::CaseInsensitive);
    options = optionLine(profile, leftOut);
    if (romSet.isEmpty())
        return;
    refusal = launchRefusal(romSet, options.text);
    emulatorMissing = emulatorMissingText(location);
    missingDpmiHost =
        location.exec.isEmpty() ? QString() : missingDpmiHostText(location.folder() + location.exec, dialect);
    dosbox = dosBoxSetup(gameProfile, true, dialect);
    command = startCommand(location.folder(), romSet);
}

} // namespace kivrel
