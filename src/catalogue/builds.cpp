#include "catalogue/builds.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueline.h"
#include "catalogue/emulatortext.h"
#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"
#include "settings/optiontable.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// How much of the information file is looked at for its version: the block comes first.
constexpr qint64 kVersionHeadBytes = 4096;
// The most text a name or version kept in the settings file may hold.
constexpr qsizetype kMostBuildText = 255;

// One part of a version, in the order parts compare: a letter of a test release ("b" of
// "0.37b16") before the end of the version, the end before a letter of an update ("u" of
// "0.99u2"), and that before a number.
struct VersionPart {
    enum Kind { PreRelease, End, Update, Number } kind = End;
    qint64 number = 0;
};

VersionPart partAt(QStringView version, qsizetype &at)
{
    while (at < version.size() && !version[at].isLetterOrNumber())
        ++at;
    if (at >= version.size())
        return {};
    if (version[at].isDigit()) {
        qint64 number = 0;
        while (at < version.size() && version[at].isDigit()) {
            number = std::min<qint64>(number * 10 + version[at].digitValue(), 1'000'000'000);
            ++at;
        }
        return {VersionPart::Number, number};
    }
    // Test releases in the order of their letters: "a" before "b" before "rc".
    const QChar letter = version[at].toLower();
    while (at < version.size() && version[at].isLetter())
        ++at;
    return {letter == u'u' ? VersionPart::Update : VersionPart::PreRelease, letter.unicode()};
}

} // namespace

QString Build::label() const
{
    if (!name.isEmpty())
        return name;
    if (!version.isEmpty())
        return version;
    return location.path;
}

QString Build::hostPath() const
{
    if (location.path.isEmpty())
        return {};
    return dos::toHost(location.path).value_or(location.path);
}

int compareVersions(QStringView a, QStringView b)
{
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    // Whatever comes before the first digit ("v0.60") is no part of the number.
    const auto firstDigit = [](QStringView version) {
        qsizetype at = 0;
        while (at < version.size() && !version[at].isDigit())
            ++at;
        return at;
    };
    qsizetype atA = firstDigit(a);
    qsizetype atB = firstDigit(b);
    for (;;) {
        const VersionPart partA = partAt(a, atA);
        const VersionPart partB = partAt(b, atB);
        if (partA.kind != partB.kind)
            return partA.kind < partB.kind ? -1 : 1;
        if (partA.kind == VersionPart::End)
            return 0;
        if (partA.number != partB.number)
            return partA.number < partB.number ? -1 : 1;
    }
}

QString versionInInfo(QByteArrayView head)
{
    // Words apart from spaces, a quoted text one word.
    qsizetype at = 0;
    const auto next = [&]() -> QByteArrayView {
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at])))
            ++at;
        if (at >= head.size())
            return {};
        const qsizetype begin = at;
        if (head[at] == '"') {
            ++at;
            while (at < head.size() && head[at] != '"' && head[at] != '\n')
                ++at;
            const QByteArrayView word = head.sliced(begin + 1, at - begin - 1);
            if (at < head.size() && head[at] == '"')
                ++at;
            return word.isEmpty() ? QByteArrayView("\"\"") : word;
        }
        while (at < head.size() && !std::isspace(static_cast<unsigned char>(head[at])))
            ++at;
        return head.sliced(begin, at - begin);
    };
    for (QByteArrayView word = next(); !word.isEmpty(); word = next()) {
        if (word == "game" || word == "resource" || word == "machine")
            return {}; // the sets have begun: no block names the emulator
        if (word != "emulator" || next() != "(")
            continue;
        for (QByteArrayView inner = next(); !inner.isEmpty() && inner != ")"; inner = next()) {
            if (inner == "version") {
                QString version = cp437::decode(next()).trimmed().left(kMostBuildText);
                version.removeIf([](QChar c) { return !c.isPrint(); });
                return version;
            }
        }
        return {};
    }
    return {};
}

namespace {

// The first bytes of an ordinary file; none when it cannot be read.
QByteArray headOf(const QString &hostPath)
{
    if (hostPath.isEmpty())
        return {};
    OrdinaryFile file(hostPath);
    const std::unique_ptr<QFile> device = file.isOpen() ? file.takeDevice() : nullptr;
    return device ? device->read(kVersionHeadBytes) : QByteArray();
}

} // namespace

QString versionInInfoFile(const QString &hostPath)
{
    return versionInInfo(headOf(hostPath));
}

QString versionInHelp(QByteArrayView head)
{
    // "M.A.M.E. v0.37 BETA 16 (Jan  3 2027) - Multiple Arcade Machine Emulator": the release, then
    // a test release's number after "BETA" or "b", an update's after "u".
    const qsizetype lineEnd = head.indexOf('\n');
    const QString line = cp437::decode(lineEnd < 0 ? head : head.first(lineEnd)).left(kMostBuildText);
    static const QRegularExpression banner(uR"(\bv(\d+\.\d+)(?:\s*(?:beta\s*|b)(\d+))?(?:u(\d+))?)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = banner.match(line);
    if (!found.hasMatch())
        return {};
    QString version = found.captured(1);
    if (found.hasCaptured(2))
        version += u'b' + found.captured(2);
    if (found.hasCaptured(3))
        version += u'u' + found.captured(3);
    return version;
}

QString versionOfListing(const QString &infoPath, const QString &helpPath)
{
    // The DOS builds name no version in their information; their help's first line does.
    const QString named = versionInInfoFile(infoPath);
    return named.isEmpty() ? versionInHelp(headOf(helpPath)) : named;
}

QStringList unknownOptionsIn(QByteArrayView output, const QString &optionLine)
{
    // The table's options on the line, as the line spells them ("-vsync").
    const auto &table = optionTable();
    QStringList onLine;
    for (const QString &word : optionLine.split(u' ', Qt::SkipEmptyParts)) {
        if (word.size() > 1 && word.front() == u'-' &&
            std::any_of(table.begin(), table.end(), [&word](const OptionRow &row) {
                return QStringView(word).sliced(1).compare(row.keyword, Qt::CaseInsensitive) == 0;
            }))
            onLine.append(word);
    }
    QStringList refused;
    if (onLine.isEmpty())
        return refused;
    constexpr QByteArrayView kRefusal = "error: unknown option ";
    qsizetype begin = 0;
    while (begin < output.size()) {
        qsizetype end = begin;
        while (end < output.size() && output[end] != '\r' && output[end] != '\n')
            ++end;
        const QByteArrayView line = output.sliced(begin, end - begin).trimmed();
        begin = end + 1;
        if (!line.startsWith(kRefusal))
            continue;
        const QString word = QString::fromLatin1(line.sliced(kRefusal.size()));
        const auto named = std::find(onLine.begin(), onLine.end(), word);
        if (named == onLine.end())
            continue;
        const QString keyword = named->sliced(1).toLower();
        if (!refused.contains(keyword))
            refused.append(keyword);
    }
    return refused;
}

bool isBetter(RomStatus a, RomStatus b)
{
    return int(a) < int(b);
}

qsizetype chooseBuild(const std::vector<Build> &builds, const std::vector<std::optional<RomStatus>> &statuses,
                      const QString &pinnedPath)
{
    if (!pinnedPath.isEmpty()) {
        const auto pinned = std::find_if(builds.begin(), builds.end(),
                                         [&pinnedPath](const Build &build) { return build.hostPath() == pinnedPath; });
        if (pinned != builds.end())
            return pinned - builds.begin();
    }
    const auto newestWhere = [&](RomStatus wanted) {
        qsizetype found = -1;
        for (std::size_t i = 0; i < builds.size() && i < statuses.size(); ++i) {
            if (statuses[i] != wanted)
                continue;
            if (found < 0 || compareVersions(builds[i].version, builds[std::size_t(found)].version) > 0)
                found = qsizetype(i);
        }
        return found;
    };
    if (const qsizetype good = newestWhere(RomStatus::Good); good >= 0)
        return good;
    if (const qsizetype bad = newestWhere(RomStatus::Bad); bad >= 0)
        return bad;
    return 0;
}

QHash<QString, SetCheck> bestChecks(const std::vector<const QHash<QString, SetCheck> *> &builds)
{
    if (builds.empty())
        return {};
    QHash<QString, SetCheck> best = *builds.front();
    for (std::size_t i = 1; i < builds.size(); ++i) {
        for (auto it = builds[i]->begin(); it != builds[i]->end(); ++it) {
            const auto known = best.find(it.key());
            if (known == best.end())
                best.insert(it.key(), it.value());
            else if (isBetter(it->status, known->status) ||
                     (it->status == known->status && runsWithWarnings(*it) && !runsWithWarnings(*known)))
                *known = it.value(); // a set the emulator runs with warnings before one it cannot run
        }
    }
    return best;
}

void addOtherBuildsSets(GameListing &listing, const QStringList &mameDirs)
{
    QSet<QString> sets;
    sets.reserve(listing.size());
    for (qsizetype row = 0; row < listing.size(); ++row)
        sets.insert(listing.romSet(row));
    GameListing added;
    QSet<QString> addedSets;
    for (const QString &dir : mameDirs) {
        FileSlot slot;
        const Listing read = readTitles(slot, dir, &sets);
        if (read.failure || read.emulatorError)
            continue; // not listed yet, not readable, or the emulator's error text: that build adds nothing
        const GameListing &theirs = read.games;
        // A set new to the list once, the first build's title kept.
        for (qsizetype row = 0; row < theirs.size(); ++row) {
            if (!addedSets.contains(theirs.romSet(row))) {
                addedSets.insert(theirs.romSet(row));
                added.append(theirs.title(row), theirs.romSet(row));
            }
        }
    }
    if (added.size() == 0)
        return;
    for (qsizetype row = 0; row < added.size(); ++row)
        listing.append(added.title(row), added.romSet(row));
    listing.sortByTitle();
}

PlayerRecord joinedRecords(const PlayerRecord &a, const PlayerRecord &b)
{
    PlayerRecord joined;
    joined.favourite = a.favourite || b.favourite;
    joined.timesPlayed = a.timesPlayed + b.timesPlayed;
    joined.totalSeconds = a.totalSeconds + b.totalSeconds;
    joined.lastPlayed = !a.lastPlayed.isValid() || (b.lastPlayed.isValid() && b.lastPlayed > a.lastPlayed)
                            ? b.lastPlayed
                            : a.lastPlayed;
    joined.speed = !a.speed || (b.speed && b.speed->measured > a.speed->measured) ? b.speed : a.speed;
    return joined;
}

QString checkSummary(const std::vector<Build> &builds, const std::vector<const SetCheck *> &checks,
                     const std::vector<bool> &knows, const std::vector<bool> &uninformed)
{
    QStringList parts;
    for (std::size_t i = 0; i < builds.size() && i < checks.size(); ++i) {
        const QString label = builds[i].label();
        if (i < uninformed.size() && uninformed[i] && !checks[i]) {
            parts.append(QCoreApplication::translate("Build", "not checked (no game information) in %1").arg(label));
        } else if (const SetCheck *check = checks[i]) {
            parts.append(check->status == RomStatus::Bad
                             ? QCoreApplication::translate("Builds", "%1 in %2: %3",
                                                           "a ROM check's result, the build, the problems")
                                   .arg(verdictWord(*check), label, problemLines(*check).join(u", "_s))
                             : QCoreApplication::translate("Builds", "%1 in %2", "a ROM check's result, the build")
                                   .arg(verdictWord(*check), label));
        } else if (i < knows.size() && !knows[i]) {
            parts.append(QCoreApplication::translate("Builds", "not in %1").arg(label));
        }
    }
    return parts.join(u"; "_s);
}

} // namespace kivrel
