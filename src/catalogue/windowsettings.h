#pragma once

#include "catalogue/builds.h"
#include "catalogue/gamemodel.h"
#include "catalogue/supportfiles.h"
#include "platform/dosboxdialect.h"
#include "settings/location.h"

#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QSettings;

namespace kivrel {

// Kivrel-window.ini, beside the database: what the player chose that is not the emulator's
// option profile. The window's size, the list's order, the filters, the catver.ini chosen, the
// DOSBox chosen, the builds beside the default one and those removed. Every reader and writer of the file goes through
// this one object. Each call opens the file anew, so that what another Kivrel wrote meanwhile is
// read; a file that is not an ordinary file reads as empty, and a choice that cannot be written is
// only lost for the next start (nothing is said).
class WindowSettings {
public:
    // folder: where the file lives (the database's folder).
    explicit WindowSettings(const QString &folder);
    ~WindowSettings();
    WindowSettings(const WindowSettings &) = delete;
    WindowSettings &operator=(const WindowSettings &) = delete;

    static QString fileName() { return QStringLiteral("Kivrel-window.ini"); }
    const QString &path() const { return m_path; }

    // ---- the window
    struct Placement {
        QSize size;
        bool maximised = false;
        std::optional<QPoint> position; // the frame's top left corner; nothing: none kept
    };
    // The size kept (a size no screen has is none); nothing when none is kept.
    std::optional<Placement> placement() const;
    void setPlacement(const Placement &placement);

    // ---- the game list
    // The set selected last (empty: none kept).
    QString lastGame() const;
    void setLastGame(const QString &romSet);
    // The list's order kept; nothing when none is, or one this program does not know.
    std::optional<GameModel::Order> order() const;
    void setOrder(GameModel::Order order);
    // The filters kept (texts cut at the length the list shows, numbers out of range left out).
    GameFilters filters() const;
    void setFilters(const GameFilters &filters);
    // The catver.ini the player chose (a host path); empty: the one beside the emulator.
    QString categoryFile() const { return supportFile(SupportFile::Categories); }
    void setCategoryFile(const QString &hostPath) { setSupportFile(SupportFile::Categories, hostPath); }
    // A support file the player chose (a host path); empty: the one found beside a build.
    QString supportFile(SupportFile file) const;
    void setSupportFile(SupportFile file, const QString &hostPath);

    // ---- the DOSBox the player chose on the System page: its command, and its kind and version
    // as last learnt, so that a start right after Kivrel's own start already speaks its dialect.
    std::optional<DosBoxIdentity> dosBox() const;
    void setDosBox(const DosBoxIdentity &identity);

    // ---- the builds
    // An entry of the build list that cannot be a build: its number in the file (from 1), its
    // path as written and why.
    struct RefusedBuild {
        int entry = 0;
        QString path;
        QString reason;
        bool operator==(const RefusedBuild &) const = default;
    };
    struct BuildList {
        // The default build (from the location given) followed by the others; the default's
        // name, version and listing time are kept by its path like the others'.
        std::vector<Build> builds;
        // The entries that cannot be a build; they stay in the file as they are.
        std::vector<RefusedBuild> refused;
    };
    // Reads the builds, and remembers which entries of the file were read, so that writing the
    // list later erases only those this Kivrel let go of.
    BuildList readBuilds(const Location &defaultLocation);
    // Writes the list over the file as it is now: the entries this Kivrel never read (another
    // Kivrel's, added meanwhile) and those it could not read are kept as they are; the builds of
    // the list replace the entries of the same folder.
    void writeBuilds(const std::vector<Build> &builds);
    // The message for entries readBuilds refused; empty when none was.
    QString refusedBuildsText(const std::vector<RefusedBuild> &refused) const;
    // The host paths of builds removed from the list: the player's records made with them still
    // count.
    QStringList retiredBuilds() const;
    void retireBuild(const QString &hostPath);

private:
    // The file opened to read or to write; nullptr when something other than an ordinary file is
    // at its place (nor is one there, to read).
    std::unique_ptr<QSettings> forReading() const;
    std::unique_ptr<QSettings> forWriting() const;

    QString m_path;
    // The folders (as keyed by folderKey) of the entries last read or written.
    QSet<QString> m_knownFolders;
};

} // namespace kivrel
