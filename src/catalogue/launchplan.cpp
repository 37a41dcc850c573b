/*
 * Puts together the value one start of a game runs from, in two steps. makeLaunchPlan copies what
 * is known of the game and its build; LaunchPlan::takeProfile then derives from the profile's
 * lines the option line, the refusal and missing-file messages, DOSBox's setup and the command.
 * takeProfile also reads notListed and tuning, which makeLaunchPlan leaves at their defaults, so
 * they have to be set between the two. The helpers at the top settle which lines hold when the
 * profile and the game's own options name the same option. The output folders are worked out
 * separately, from the build's MAME.CFG alone.
 */
#include "catalogue/launchplan.h"

#include "platform/dpmistub.h"
#include "platform/filesearch.h"
#include "settings/profile.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

namespace {

// The profile's lines as they hold for a game: those of its own options replaced by the lines its
// own values make.
QStringList profileForGame(const QStringList &profile, const GameOptions &own)
{
    const OptionMask mask = ownMask(own);
    const auto &table = optionTable();
    QStringList lines;
    // A line is dropped as soon as one of its matches belongs to an option the game sets itself; a
    // line that matches no option stays.
    for (const QString &line : profile) {
        const std::vector<LineMatch> matches = matchProfileLine(line);
        if (std::none_of(matches.begin(), matches.end(), [&mask, &table](const LineMatch &match) {
                // The row's index comes from pointer subtraction, so match.row has to point into
                // this very table.
                return mask[static_cast<std::size_t>(match.row - table.data())];
            }))
            lines.append(line);
    }
    // An own option that is present but not checked adds no line, though the profile's line for it
    // is already gone: the game switches it off.
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (own[i] && own[i]->checked)
            lines.append(profileLine(table[i], own[i]->field));
    }
    return lines;
}

// The sound-card row of the option table.
std::size_t soundCardRow()
{
    const auto &table = optionTable();
    const auto row =
        std::find_if(table.begin(), table.end(), [](const OptionRow &r) { return r.kind == ValueKind::SoundCard; });
    // The result is used as an index unchecked, so the option table must keep a row of kind
    // SoundCard.
    return std::size_t(row - table.begin());
}

// Whether a line chooses a sound card.
bool isCardLine(const QString &line)
{
    const std::vector<LineMatch> matches = matchProfileLine(line);
    return std::any_of(matches.begin(), matches.end(),
                       [](const LineMatch &match) { return match.row->kind == ValueKind::SoundCard; });
}

// The card the last safe line of the lines chooses (the one the emulator takes); nothing when none
// does.
std::optional<QString> lastSafeCard(const QStringList &lines)
{
    std::optional<QString> card;
    for (const QString &line : lines) {
        if (!isCardLine(line) || !isSafeOptionLine(line))
            continue;
        // Later lines overwrite the card found earlier: of two safe lines choosing 1 and then 2,
        // the answer is 2.
        for (const LineMatch &match : matchProfileLine(line)) {
            if (match.row->kind == ValueKind::SoundCard)
                card = match.value;
        }
    }
    return card;
}

} // namespace

SoundCardNumbers soundCardNumbersOf(const QString &version)
{
    // A 0.35 beta already numbers as 0.35 does: only 0.34 and what came before it are as listed.
    return version.isEmpty() || compareVersions(version, u"0.34") > 0 ? SoundCardNumbers::WithAwe32
                                                                      : SoundCardNumbers::AsListed;
}

QStringList outputFoldersOf(const MameCfg *cfg, const QString &mameDir)
{
    struct Folder {
        const char *key;
        const char *byDefault;
    };
    static constexpr std::array<Folder, 7> folders{{
        {"cfg", "CFG"},
        {"snap", "SNAP"},
        {"nvram", "NVRAM"},
        {"hi", "HI"},
        {"sta", "STA"},
        {"inp", "INP"},
        {"memcard", "MEMCARD"},
    }};
    QStringList paths;
    for (const Folder &folder : folders) {
        QString name = QString::fromLatin1(folder.byDefault);
        if (cfg) {
            // A key that is present but empty replaces the default too, and the folder is then
            // left out below.
            if (const std::optional<QString> value = cfg->value("directory", folder.key))
                name = *value;
        }
        // With one kind of separator and none at the end, the tests below see one form. In the
        // folder "C:\MAME\", "art/snap/" becomes "art\snap" and gives "C:\MAME\art\snap"; a lone
        // "/" shrinks to nothing and is left out.
        name.replace(u'/', u'\\');
        while (name.endsWith(u'\\'))
            name.chop(1);
        const QStringList levels = name.split(u'\\', Qt::SkipEmptyParts);
        const bool inside = !name.isEmpty() && !name.startsWith(u'\\') && !name.contains(u':') &&
                            std::none_of(levels.begin(), levels.end(),
                                         [](const QString &level) { return level == ".."_L1 || level.contains(u';'); });
        // "." is the emulator's own folder, which needs no making.
        if (!inside || name == "."_L1)
            continue;
        // Joined without a separator, so mameDir must end in a backslash.
        const QString path = mameDir + levels.join(u'\\');
        // DOS names ignore case, so two keys naming "SNAP" and "snap" give one folder.
        if (!paths.contains(path, Qt::CaseInsensitive))
            paths.append(path);
    }
    return paths;
}

QString emulatorMissingText(const Location &location)
{
    const QString dir = location.folder();
    const QString &exec = location.exec;
    // Without a folder there is nothing to look in and nothing is said; a folder with an empty
    // program name does count as missing.
    if (dir.isEmpty() || (!exec.isEmpty() && !findFirstFile(dir + exec).isEmpty()))
        return {};
    return QCoreApplication::translate(
               "LaunchPlan",
               "Kivrel cannot find the emulator %1 in %2, so it started nothing. Choose the emulator again with "
               "\"Set Mame Path\" on the System page.")
        .arg(exec.isEmpty() ? QCoreApplication::translate("LaunchPlan", "(no name)") : exec, dir);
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
    plan.cardNumbers = soundCardNumbersOf(build.version);
    plan.cardNumbersKnown = !build.version.isEmpty();
    return plan;
}

void LaunchPlan::takeProfile(const QStringList &profileLines, const DosBoxDialect &dialect)
{
    dosBoxKind = dialect.kind;
    profile = profileLines;
    // The emulator's frameskip is an option of its command line, after the profile's.
    if (!romSet.isEmpty() && tuning.frameskip >= 0)
        profile.append(u"frameskip %1"_s.arg(tuning.frameskip));
    // DOSBox's setup follows the game's own values, while the option line leaves those options out
    // so that the game's section decides.
    gameProfile = romSet.isEmpty() ? profile : profileForGame(profile, own);
    leftOut = romSet.isEmpty() ? OptionMask{} : ownMask(own);
    const auto &table = optionTable();
    // Refused options are left out even without a game, since the launch script is still written
    // then.
    for (std::size_t i = 0; i < table.size() && !refusedOptions.isEmpty(); ++i)
        leftOut[i] = leftOut[i] || refusedOptions.contains(table[i].keyword, Qt::CaseInsensitive);
    lineProfile = profile;
    // Cleared first, so that a second call does not keep the result of an earlier profile.
    defaultCard = false;
    cardNumbersGuess.clear();
    const std::size_t cardRow = soundCardRow();
    const OptionRow &card = table[cardRow];
    // A card option that is left out never reaches the emulator, so the profile's card does not
    // count then.
    const std::optional<QString> lineCard = leftOut[cardRow] ? std::nullopt : lastSafeCard(profile);
    const bool ownCard = own[cardRow] && own[cardRow]->checked && offersValue(card, own[cardRow]->field.left(1));
    const bool refused = refusedOptions.contains(card.keyword, Qt::CaseInsensitive);
    if (!romSet.isEmpty() && !lineCard && !ownCard && !refused) {
        // The card's lines that stay (a game's own section without one) make way for the default.
        lineProfile.removeIf([](const QString &line) { return isCardLine(line) && isSafeOptionLine(line); });
        // The default goes into both lists, so that the emulator's line and DOSBox's setup agree
        // on the card.
        const QString line = profileLine(card, defaultSoundCard());
        lineProfile.append(line);
        gameProfile.append(line);
        // The game's section may have set this bit without giving a usable card; left set, it
        // would take the default off the line again.
        leftOut[cardRow] = false;
        defaultCard = true;
    }
    options = optionLine(lineProfile, leftOut, cardNumbers);
    // Without a game only the option line is needed; what follows depends on the set or its build.
    if (romSet.isEmpty())
        return;
    if (lineCard && !cardNumbersKnown && soundCardNumbersDiffer(*lineCard)) {
        const QString item = soundCardItemFor(*lineCard).value_or(*lineCard);
        cardNumbersGuess =
            QCoreApplication::translate(
                "LaunchPlan", "Kivrel does not know the version of the build in %1, so it gives the sound card "
                              "\"%2\" as builds 0.35 and later number it: -soundcard %3 (builds up to 0.34 take "
                              "-soundcard %4). Rebuild the build's list so that Kivrel learns its version.")
                .arg(location.folder(), item, soundCardNumber(*lineCard, SoundCardNumbers::WithAwe32), *lineCard);
    }
    // A set the build does not list is refused with that message first; otherwise the finished
    // option text is judged, so options must be made before this.
    refusal = notListed.isEmpty() ? launchRefusal(romSet, options.text) : notListed;
    emulatorMissing = emulatorMissingText(location);
    missingDpmiHost =
        location.exec.isEmpty() ? QString() : missingDpmiHostText(location.folder() + location.exec, dialect);
    dosbox = dosBoxSetup(gameProfile, true, dialect, tuning);
    command = startCommand(location.folder(), romSet);
}

} // namespace kivrel
