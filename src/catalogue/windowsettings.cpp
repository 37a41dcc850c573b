/*
 * Turns the player's choices into keys of an INI file and back. A getter opens the file through
 * forReading and answers with an empty or default value when there is nothing to open; a setter
 * goes through forWriting, gives up silently on nullptr, and syncs at the end. What comes back may
 * have been edited by hand, so sizes, numbers, orders and builds are checked before use. The build
 * list is the one part with state between calls: readBuilds notes in m_knownFolders which folders
 * it saw, and writeBuilds needs that to tell a removed build from one it did not read. Call
 * readBuilds first, or entries of removed builds stay in the file.
 */
#include "catalogue/windowsettings.h"

#include "catalogue/gameinfo.h"
#include "platform/dosname.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The most text a build's path, name or version may hold.
constexpr qsizetype kMostBuildText = 255;
// The largest window size taken back: beyond it the file was edited by hand.
constexpr int kMostWindowSide = 20000;

// These texts are the file's format: with one changed, the value a player already has under the
// old key is no longer found and reads as not set.
const QString kSizeKey = u"window/size"_s;
const QString kMaximisedKey = u"window/maximised"_s;
const QString kPositionKey = u"window/position"_s;
const QString kLastGameKey = u"list/lastGame"_s;
const QString kOrderKey = u"window/order"_s;
const QString kFilterGroup = u"filters"_s;
const QString kBuildsGroup = u"builds"_s;
// Kept outside the "builds" group on purpose of safety in rewriting: writeBuilds removes that
// whole group, and a list stored in it would go too.
const QString kRetiredKey = u"retiredBuilds/paths"_s;

// Each support file chosen, by its own key.
QString supportFileKey(SupportFile file)
{
    switch (file) {
    case SupportFile::Categories: return u"support/catver"_s;
    case SupportFile::History: return u"support/history"_s;
    case SupportFile::MameInfo: return u"support/mameinfo"_s;
    }
    return {};
}

const QString kDosBoxCommandKey = u"dosbox/command"_s;
const QString kDosBoxKindKey = u"dosbox/kind"_s;
const QString kDosBoxVersionKey = u"dosbox/version"_s;

// The text stored for a kind. dosBoxKindOf reads it back by calling this same function, so the two
// cannot disagree, but a text changed here makes files written earlier read as Unknown.
QString dosBoxKindName(DosBoxKind kind)
{
    switch (kind) {
    case DosBoxKind::Classic: return u"0.74"_s;
    case DosBoxKind::Staging: return u"staging"_s;
    case DosBoxKind::X: return u"x"_s;
    case DosBoxKind::Unknown: break;
    }
    return u"unknown"_s;
}

DosBoxKind dosBoxKindOf(const QString &name)
{
    // A new kind must join this list as well as the switch above; otherwise it is written under
    // its name and read back as Unknown. A missing key, "unknown" and any other text end there
    // too.
    for (const DosBoxKind kind : {DosBoxKind::Classic, DosBoxKind::Staging, DosBoxKind::X}) {
        if (dosBoxKindName(kind) == name)
            return kind;
    }
    return DosBoxKind::Unknown;
}

// The orders as the file names them.
constexpr std::array<std::pair<GameModel::Order, const char16_t *>, 4> kOrders{{
    {GameModel::Order::Title, u"title"},
    {GameModel::Order::MostPlayed, u"most played"},
    {GameModel::Order::LastPlayed, u"last played"},
    {GameModel::Order::Slowest, u"slowest"},
}};

// Any is stored as an empty text. filters() compares against its own copies of "horizontal" and
// "vertical", so a change here must be made there as well.
QString screenKey(GameFilters::Screen screen)
{
    switch (screen) {
    case GameFilters::Screen::Horizontal: return u"horizontal"_s;
    case GameFilters::Screen::Vertical: return u"vertical"_s;
    case GameFilters::Screen::Any: break;
    }
    return {};
}

// The folder of a build's DOS path as entries are matched: the same folder in any letter case.
QString folderKey(const QString &path)
{
    // "C:\emu\Mame060\mame.exe" gives "C:\EMU\MAME060\", with the closing backslash. Two emulators
    // in one folder therefore share a key, and writeBuilds treats their entries as one place. A
    // path without a backslash gives an empty key, since lastIndexOf returns -1.
    return path.left(path.lastIndexOf(u'\\') + 1).toUpper();
}

// Why an entry of the build list cannot be a build; empty when it can. Its path is a DOS path on
// drive C: (Kivrel's view of the disk) to the emulator's file, in a folder DOS can enter; its
// "default", when there, is true or false as this file writes it.
QString buildEntryRefusal(const QString &path, const QVariant &isDefault)
{
    // A missing "default" is an invalid QVariant and passes. The comparison is exact, so "TRUE" or
    // "1" is refused, and the entry then stays in the file untouched instead of being rewritten.
    if (isDefault.isValid()) {
        const QString text = isDefault.toString();
        if (text != u"true"_s && text != u"false"_s) {
            return QCoreApplication::translate("WindowSettings",
                                               "its \"default\" is \"%1\", where Kivrel writes true or false")
                .arg(withVisibleControls(text.left(kMostBuildText)));
        }
    }
    if (path.isEmpty())
        return QCoreApplication::translate("WindowSettings", "it names no emulator");
    // The length is tested first because at(1) and at(2) need those characters to exist. The drive
    // letter may be in either case.
    if (path.size() < 3 || path.at(0).toUpper() != u'C' || path.at(1) != u':' || path.at(2) != u'\\') {
        return QCoreApplication::translate(
            "WindowSettings", "a build is a full DOS path on drive C: (Kivrel's C: is the root of the disk), such as "
                              "C:\\EMU\\MAME060\\MAME.EXE");
    }
    // The check above guarantees a backslash at index 2 or later. For C:\EMU\MAME060\MAME.EXE the
    // last one is at 14: the first 15 characters are the folder, checked with its closing
    // backslash, and "MAME.EXE" is the file. The checks run in order and the first that fails
    // gives the reason shown.
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString exec = path.mid(slash + 1);
    if (exec.isEmpty())
        return QCoreApplication::translate("WindowSettings", "it names a folder, not the emulator's file");
    if (const DosNameRefusal refusal = folderRefusal(path.left(slash + 1)); !refusal.isNull())
        return refusal.reason;
    for (const QChar c : exec) {
        if (isControl(c) || kDosShellCharacters.contains(c))
            return QCoreApplication::translate("WindowSettings",
                                               "its file's name holds \"%1\", which DOS reads as part of the command")
                .arg(withVisibleControls(QStringView(&c, 1)));
    }
    if (const DosNameRefusal refusal = commandNameRefusal(exec); !refusal.isNull())
        return refusal.reason;
    return {};
}

// One entry of the build list as the file holds it: every key and its value.
struct RawEntry {
    // Holds keys this program does not know as well, with their values as read, so that
    // writeBuilds can put back an entry it keeps without losing anything in these pairs.
    QList<std::pair<QString, QVariant>> values;
    QVariant value(const QString &key) const
    {
        for (const auto &[name, value] : values) {
            if (name == key)
                return value;
        }
        return {};
    }
    // Cut only for checking and showing: the uncut text remains in values, and that is what gets
    // written back.
    QString path() const { return value(u"path"_s).toString().left(kMostBuildText); }
    QString refusal() const { return buildEntryRefusal(path(), value(u"default"_s)); }
};

// Reads the array in file order, which gives refused entries their numbers. The count comes from
// the array's stored size, so an index with no keys still yields an entry; its path is empty and
// it is refused later.
std::vector<RawEntry> readEntries(QSettings &settings)
{
    std::vector<RawEntry> entries;
    const int count = settings.beginReadArray(kBuildsGroup);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        RawEntry entry;
        for (const QString &key : settings.childKeys())
            entry.values.append({key, settings.value(key)});
        entries.push_back(std::move(entry));
    }
    // Leaves the array before returning, because writeBuilds goes on to use the same QSettings
    // object: its remove() would otherwise be resolved inside "builds".
    settings.endArray();
    return entries;
}

} // namespace

WindowSettings::WindowSettings(const QString &folder) : m_path(folder + u'/' + fileName()) {}

WindowSettings::~WindowSettings() = default;

std::unique_ptr<QSettings> WindowSettings::forReading() const
{
    // Only an ordinary file is read: a pipe or a device at its place would never end.
    if (!QFileInfo(m_path).isFile())
        return nullptr;
    return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

// A path where nothing exists yet is accepted, so the first choice stored creates the file. Only
// something present that is not an ordinary file gives nullptr.
std::unique_ptr<QSettings> WindowSettings::forWriting() const
{
    // Nor is a file written over what is not one: it reads what is there first.
    if (const QFileInfo info(m_path); info.exists() && !info.isFile())
        return nullptr;
    return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

// ---- the window ----------------------------------------------------------------------------------

std::optional<WindowSettings::Placement> WindowSettings::placement() const
{
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return std::nullopt;
    Placement placement{settings->value(kSizeKey).toSize(), settings->value(kMaximisedKey).toBool(), std::nullopt};
    // The type is tested because toPoint() turns a missing or malformed value into (0, 0), which
    // would pass for a real corner. Negative coordinates are accepted: a screen left of or above
    // the main one has them.
    if (const QVariant position = settings->value(kPositionKey); position.typeId() == QMetaType::QPoint) {
        const QPoint at = position.toPoint();
        if (std::abs(at.x()) < kMostWindowSide && std::abs(at.y()) < kMostWindowSide)
            placement.position = at;
    }
    // One bad side drops the whole size: 19999 x 600 is kept, 20000 x 600 is not. A maximised
    // window is still reported then, so callers must expect an invalid size beside maximised. A
    // position alone counts as nothing kept.
    if (!placement.size.isValid() || placement.size.width() >= kMostWindowSide ||
        placement.size.height() >= kMostWindowSide)
        placement.size = QSize();
    if (!placement.size.isValid() && !placement.maximised)
        return std::nullopt;
    return placement;
}

void WindowSettings::setPlacement(const Placement &placement)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    settings->setValue(kMaximisedKey, placement.maximised);
    settings->setValue(kSizeKey, placement.size);
    // Without a position the key is left alone, so one stored earlier stays in the file and is
    // read again.
    if (placement.position)
        settings->setValue(kPositionKey, *placement.position);
    settings->sync();
}

QString WindowSettings::lastGame() const
{
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return {};
    // A set name is a short DOS name; anything longer was not written by Kivrel.
    const QString set = settings->value(kLastGameKey).toString();
    // A name of 65 characters is dropped whole: cut to 64 it could name a different set.
    return set.size() <= 64 ? set : QString();
}

void WindowSettings::setLastGame(const QString &romSet)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    settings->setValue(kLastGameKey, romSet);
    settings->sync();
}

// ---- the game list -------------------------------------------------------------------------------

std::optional<GameModel::Order> WindowSettings::order() const
{
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return std::nullopt;
    const QString key = settings->value(kOrderKey).toString();
    // A missing key gives an empty text, which matches no entry. The match is exact, letter case
    // included.
    const auto found =
        std::find_if(kOrders.begin(), kOrders.end(), [&key](const auto &order) { return key == order.second; });
    return found == kOrders.end() ? std::nullopt : std::optional(found->first);
}

void WindowSettings::setOrder(GameModel::Order order)
{
    // Looked up before the file is opened, so an order absent from kOrders leaves the stored one
    // unchanged.
    const auto found =
        std::find_if(kOrders.begin(), kOrders.end(), [order](const auto &known) { return known.first == order; });
    if (found == kOrders.end())
        return;
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    settings->setValue(kOrderKey, QString::fromUtf16(found->second));
    settings->sync();
}

GameFilters WindowSettings::filters() const
{
    GameFilters filters;
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return filters;
    settings->beginGroup(kFilterGroup);
    const auto text = [&settings](const QString &key) { return settings->value(key).toString().left(kMaxTextChars); };
    // Out of range becomes 0, not the nearest bound: a year of 12000 reads as 0, not 9999.
    // Negative numbers and text that is no number give 0 as well.
    const auto number = [&settings](const QString &key, int most) {
        const int value = settings->value(key).toInt();
        return value > 0 && value <= most ? value : 0;
    };
    filters.players = number(u"players"_s, 255);
    filters.control = text(u"control"_s);
    const QString screen = text(u"screen"_s);
    filters.screen = screen == u"horizontal"_s ? GameFilters::Screen::Horizontal
                     : screen == u"vertical"_s ? GameFilters::Screen::Vertical
                                               : GameFilters::Screen::Any;
    filters.yearFrom = number(u"yearFrom"_s, 9999);
    filters.yearTo = number(u"yearTo"_s, 9999);
    filters.manufacturer = text(u"manufacturer"_s);
    filters.status = text(u"status"_s);
    filters.category = text(u"category"_s);
    filters.hideMature = settings->value(u"hideMature"_s).toBool();
    filters.runsSlowly = settings->value(u"runsSlowly"_s).toBool();
    return filters;
}

void WindowSettings::setFilters(const GameFilters &filters)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    // Every filter is written, unset ones too, so that clearing one replaces the value stored
    // before.
    settings->beginGroup(kFilterGroup);
    settings->setValue(u"players"_s, filters.players);
    settings->setValue(u"control"_s, filters.control);
    settings->setValue(u"screen"_s, screenKey(filters.screen));
    settings->setValue(u"yearFrom"_s, filters.yearFrom);
    settings->setValue(u"yearTo"_s, filters.yearTo);
    settings->setValue(u"manufacturer"_s, filters.manufacturer);
    settings->setValue(u"status"_s, filters.status);
    settings->setValue(u"category"_s, filters.category);
    settings->setValue(u"hideMature"_s, filters.hideMature);
    settings->setValue(u"runsSlowly"_s, filters.runsSlowly);
    settings->endGroup();
    settings->sync();
}

QString WindowSettings::supportFile(SupportFile file) const
{
    const std::unique_ptr<QSettings> settings = forReading();
    return settings ? settings->value(supportFileKey(file)).toString() : QString();
}

void WindowSettings::setSupportFile(SupportFile file, const QString &hostPath)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    // An empty path is stored as it is and reads back like a key that was never written, so
    // setting one undoes the choice.
    settings->setValue(supportFileKey(file), hostPath);
    settings->sync();
}

// ---- DOSBox --------------------------------------------------------------------------------------

std::optional<DosBoxIdentity> WindowSettings::dosBox() const
{
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return std::nullopt;
    // The command decides: when it is missing or only spaces, the stored kind and version are
    // ignored, as they describe nothing that can be started.
    const QString command = settings->value(kDosBoxCommandKey).toString().trimmed();
    if (command.isEmpty())
        return std::nullopt;
    DosBoxIdentity identity;
    identity.command = command.left(4096);
    identity.kind = dosBoxKindOf(settings->value(kDosBoxKindKey).toString());
    identity.version = settings->value(kDosBoxVersionKey).toString().left(100);
    return identity;
}

void WindowSettings::setDosBox(const DosBoxIdentity &identity)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    settings->setValue(kDosBoxCommandKey, identity.command);
    settings->setValue(kDosBoxKindKey, dosBoxKindName(identity.kind));
    settings->setValue(kDosBoxVersionKey, identity.version);
    settings->sync(); // a folder that cannot be written keeps the choice for this run only
}

// ---- the builds ----------------------------------------------------------------------------------

WindowSettings::BuildList WindowSettings::readBuilds(const Location &defaultLocation)
{
    BuildList list;
    // The default build is put in front before the file is even opened, so the list has it when
    // there is no file. The loop below fills in its details through front(), and writeBuilds marks
    // the first build as the default.
    list.builds.push_back(Build{defaultLocation, {}, {}, {}, {}});
    // Emptied before the early return below: a folder left from an earlier reading would make
    // writeBuilds erase an entry that another Kivrel has since put there.
    m_knownFolders.clear();
    const std::unique_ptr<QSettings> settings = forReading();
    if (!settings)
        return list;
    const std::vector<RawEntry> entries = readEntries(*settings);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawEntry &entry = entries[i];
        const QString path = entry.path();
        if (const QString refusal = entry.refusal(); !refusal.isEmpty()) {
            list.refused.push_back({int(i + 1), path, refusal});
            continue;
        }
        // Noted before the entries below are skipped. A former default or a duplicate thus counts
        // as read, and the next writeBuilds drops it unless its folder is still in the list.
        m_knownFolders.insert(folderKey(path));
        Build build;
        const qsizetype slash = path.lastIndexOf(u'\\');
        build.location = chosenLocation(path, path.mid(slash + 1));
        build.name = entry.value(u"name"_s).toString().left(kMostBuildText);
        build.version = entry.value(u"version"_s).toString().left(kMostBuildText);
        build.listed = entry.value(u"listed"_s).toDateTime();
        build.unknownOptions = entry.value(u"unknownOptions"_s).toStringList();
        build.versionTyped = entry.value(u"versionTyped"_s).toBool() && !build.version.isEmpty();
        // Only the details are taken from the entry; the location stays the one passed in. The
        // whole path is compared here, not just the folder.
        if (path.compare(defaultLocation.path, Qt::CaseInsensitive) == 0) {
            Build &front = list.builds.front();
            front.name = build.name;
            front.version = build.version;
            front.listed = build.listed;
            front.unknownOptions = build.unknownOptions;
            front.versionTyped = build.versionTyped;
            continue;
        }
        // Say A was stored with "default" true and the location file now names B: A's entry does
        // not match B and is left out, so the old default does not turn into an extra build.
        if (entry.value(u"default"_s).toString() == u"true"_s)
            continue; // the default until another emulator was chosen in its place
        if (std::any_of(list.builds.begin(), list.builds.end(), [&path](const Build &known) {
                return known.location.path.compare(path, Qt::CaseInsensitive) == 0;
            }))
            continue; // the same emulator twice in a hand-edited file
        list.builds.push_back(std::move(build));
    }
    return list;
}

// The first build must be the default one. An empty list is allowed and leaves just the kept
// entries.
void WindowSettings::writeBuilds(const std::vector<Build> &builds)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    // The file as it is now: another Kivrel may have written its own builds since this one read it.
    QSet<QString> ours;
    for (const Build &build : builds) {
        if (!build.location.path.isEmpty())
            ours.insert(folderKey(build.location.path));
    }
    std::vector<RawEntry> kept;
    for (RawEntry &entry : readEntries(*settings)) {
        if (!entry.refusal().isEmpty()) {
            kept.push_back(std::move(entry)); // never erased for being unreadable
            continue;
        }
        const QString folder = folderKey(entry.path());
        // Say this Kivrel read folders A and B, another added C, and the player removed B. The
        // list holds A, so A's old entry is dropped and written anew; B is known but not ours and
        // goes; C is in neither set and is kept.
        if (!ours.contains(folder) && !m_knownFolders.contains(folder))
            kept.push_back(std::move(entry)); // added by another Kivrel
    }
    // Must come after kept is filled, as it erases what was read from. Without it a shorter list
    // would leave old entries' keys behind, and a "versionTyped" no longer true would survive,
    // since it is written only when true.
    settings->remove(kBuildsGroup);
    settings->beginWriteArray(kBuildsGroup);
    int index = 0;
    for (const Build &build : builds) {
        // Skipped before the index advances, so the array has no gaps.
        if (build.location.path.isEmpty())
            continue;
        settings->setArrayIndex(index++);
        settings->setValue(u"path"_s, build.location.path);
        settings->setValue(u"name"_s, build.name);
        settings->setValue(u"version"_s, build.version);
        settings->setValue(u"listed"_s, build.listed);
        settings->setValue(u"unknownOptions"_s, build.unknownOptions);
        if (build.versionTyped)
            settings->setValue(u"versionTyped"_s, true);
        // Compares addresses, so the loop must go over references to the vector's own elements; a
        // copy would never equal front().
        settings->setValue(u"default"_s, &build == &builds.front());
    }
    // Kept entries follow the builds, so their numbers can change: a refused entry that was 1
    // becomes 3 after two builds. Numbers from an earlier readBuilds then no longer fit the file.
    for (const RawEntry &entry : kept) {
        settings->setArrayIndex(index++);
        for (const auto &[key, value] : entry.values)
            settings->setValue(key, value);
    }
    // Stores the array's size, which beginWriteArray was not given; readEntries would count no
    // entries without it.
    settings->endArray();
    settings->sync();
    // Folders of the entries kept for another Kivrel are left out, so the next write keeps them
    // again.
    m_knownFolders = ours;
}

QString WindowSettings::refusedBuildsText(const std::vector<RefusedBuild> &refused) const
{
    if (refused.empty())
        return {};
    QStringList entries;
    // Path and reason go into one arg() call, which fills both places at once: a "%3" inside a
    // path is not taken for a place to fill. The final message does the same with the file's path
    // and the joined entries.
    for (const RefusedBuild &entry : refused)
        entries.append(QCoreApplication::translate("WindowSettings", "entry %1 (\"%2\"): %3")
                           .arg(entry.entry)
                           .arg(withVisibleControls(entry.path), entry.reason));
    return QCoreApplication::translate(
               "WindowSettings",
               "Kivrel cannot use these builds of the emulator that %1 lists, and leaves them in the file as they "
               "are: %2. Correct them there, or add each build again with \"Add Emulator…\" in the File menu.")
        .arg(m_path, entries.join(u"; "_s));
}

QStringList WindowSettings::retiredBuilds() const
{
    const std::unique_ptr<QSettings> settings = forReading();
    return settings ? settings->value(kRetiredKey).toStringList() : QStringList();
}

void WindowSettings::retireBuild(const QString &hostPath)
{
    const std::unique_ptr<QSettings> settings = forWriting();
    if (!settings)
        return;
    // The list is read afresh from the file, so paths another Kivrel added are kept. An empty path
    // or one already listed writes nothing.
    QStringList retired = settings->value(kRetiredKey).toStringList();
    if (hostPath.isEmpty() || retired.contains(hostPath))
        return;
    retired.append(hostPath);
    settings->setValue(kRetiredKey, retired);
    settings->sync();
}

} // namespace kivrel
