/*
 * Adds the menu command that writes a build's ROM list to a DAT file and carries it out in steps,
 * with the event loop running between them. The player picks a build if there are several, then a
 * file name; the sets are then asked of the database, written on a worker, and the outcome is told
 * in a message box. The steps hand on the build's index, not a reference, because the session's
 * builds may change while a box is open. The index is therefore checked against the current builds
 * after each box.
 */
#include "window/romlistexport.h"

#include "catalogue/datexport.h"
#include "catalogue/session.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"
#include "platform/workerpool.h"
#include "window/formmain.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

// The action is a child of the window, while its connection ends with this object.
RomListExport::RomListExport(QWidget *window, QMenu *fileMenu, QAction *separator, Session &session,
                             const Platform &platform, Commands commands)
    : QObject(window), m_window(window), m_session(session), m_platform(platform), m_commands(std::move(commands))
{
    // File > Export ROM List…, after Export My Games….
    menuExportRomList = new QAction(tr("Export ROM List…"), window);
    menuExportRomList->setObjectName(u"menuExportRomList"_s);
    fileMenu->insertAction(separator, menuExportRomList);
    connect(menuExportRomList, &QAction::triggered, this, [this] { m_commands.run([this] { exportRomList(); }); });
}

void RomListExport::exportRomList()
{
    const std::vector<Build> &builds = m_session.builds();
    // With one build or none there is nothing to ask, and index 0 goes on.
    if (builds.size() <= 1)
        return exportRomListOf(0);
    // With several builds the player says whose ROM list it is: a box of its own, which goes on
    // with the export when answered.
    QStringList choices;
    // The answer comes back as text, so the path helps tell apart builds that share a label.
    for (const Build &build : builds)
        choices.append(tr("%1 (%2)").arg(plainLabelText(build.label()), plainLabelText(build.location.path)));
    auto *choice = new QInputDialog(m_window);
    choice->setObjectName(u"exportRomListBuild"_s);
    choice->setAttribute(Qt::WA_DeleteOnClose);
    choice->setWindowTitle(tr("Export ROM List"));
    choice->setLabelText(tr("The ROM list of which build?"));
    choice->setOption(QInputDialog::UseListViewForComboBoxItems);
    choice->setComboBoxItems(choices);
    choice->setTextValue(choices.front());
    choice->setWindowModality(Qt::WindowModal);
    // Cancelling emits no textValueSelected, so the export simply ends there. The captured choices
    // are the list as it was shown, and the position found in it must still lie within the builds
    // of now.
    connect(choice, &QInputDialog::textValueSelected, this, [this, choices](const QString &chosen) {
        const qsizetype build = choices.indexOf(chosen);
        if (build >= 0 && build < qsizetype(m_session.builds().size()))
            m_commands.run([this, build] { exportRomListOf(build); });
    });
    choice->open();
}

// Refuses by throwing before the file dialog opens, so no name is asked for a list that cannot be
// made.
void RomListExport::exportRomListOf(qsizetype build)
{
    const Location &location = m_session.locationOf(build);
    // Stays empty unless there are several builds. It picks the wording of the messages, and the
    // test also keeps an empty list of builds from being indexed.
    const QString label = m_session.builds().size() > 1 ? m_session.builds()[std::size_t(build)].label() : QString();
    if (!m_session.isRomCheckPossible(build)) {
        if (!label.isEmpty())
            throw Failure(tr("Kivrel knows no ROM files of the sets of the build %1 yet, so there is no ROM list to "
                             "export. Choose \"Rebuild List\" for it in \"Emulators…\": it asks the emulator for "
                             "its game information.")
                              .arg(label));
        throw Failure(tr("Kivrel knows no ROM files of this emulator's sets yet, so there is no ROM list to export. "
                         "Choose \"Rebuild List\" on the Games page: it asks the emulator for its game information."));
    }
    FileDialog &dialog = *m_platform.fileDialog;
    dialog.setDialogTitle(tr("Export ROM List"));
    // Set anew for each export, as QtFileDialog clears its filters on saving. It also takes a
    // missing extension from the chosen filter: "list" under "Logiqx XML (*.xml)" becomes
    // "list.xml".
    dialog.setNameFilters({tr("clrmamepro DAT (*.dat)"), tr("Logiqx XML (*.xml)")});
    // Only the last suffix is dropped: "mame.old.exe" suggests "mame.old.dat".
    const QString exec = location.exec.isEmpty() ? u"MAME"_s : QFileInfo(location.exec).completeBaseName();
    dialog.save(exec + u".dat"_s, [later = m_commands.later([this, build] {
                    exportRomListTo(build, m_platform.fileDialog->fileName());
                })](bool chosen) {
        // The flag must be tested, since after a cancel fileName() still gives the previous
        // choice.
        if (chosen)
            later();
    });
}

void RomListExport::exportRomListTo(qsizetype build, const QString &fileName)
{
    if (fileName.isEmpty() || build >= qsizetype(m_session.builds().size()))
        return;
    const std::optional<QString> host = dos::toHost(fileName);
    if (!host)
        return;
    const Location &location = m_session.locationOf(build);
    const QString label = m_session.builds().size() > 1 ? m_session.builds()[std::size_t(build)].label() : QString();
    // The name decides the format, not the filter: "LIST.XML" is written as Logiqx, "list.txt" as
    // clrmamepro.
    const bool xml = fileName.endsWith(u".xml"_s, Qt::CaseInsensitive);
    const DatHeader header{location.exec, u"%1 (%2)"_s.arg(location.exec, location.folder()),
                           QDate::currentDate().toString(Qt::ISODate)};
    // The sets with their files as the database keeps them, read on its thread; the file written
    // whole on a worker (a temporary file renamed over the target); the window says only what went
    // wrong.
    // The answer is the cache's informationLoaded for this emulator, taken once.
    using Stored = std::shared_ptr<const StoredInfo>;
    const EmulatorKey key = EmulatorKey::of(m_session.builds()[std::size_t(build)].hostPath());
    const QString &written = fileName;
    CacheStore *cache = m_session.database().cache();
    // The slot has to disconnect itself, but its connection exists only once connect has returned.
    // The shared pointer is captured empty and filled by the assignment, before the load is
    // requested below.
    auto answer = std::make_shared<QMetaObject::Connection>();
    *answer = connect(cache, &CacheStore::informationLoaded, this,
                      [this, answer, key, header, xml, path = *host, written, label](const EmulatorKey &loaded,
                                                                                     const Stored &stored) {
                          // Answers for other emulators pass by and leave the connection waiting.
                          if (loaded != key)
                              return;
                          // Without this, each later load of the same emulator would write the
                          // file again.
                          disconnect(*answer);
                          // The worker gets copies and a share in the stored information, so
                          // nothing it reads depends on this call's locals. It returns the
                          // failure's text, empty on success.
                          QtConcurrent::run(&workerPool(), [stored, header, xml, path]() -> QString {
                              if (!stored || stored->listing.games.empty())
                                  return tr("Kivrel's database holds no ROM files of this emulator's sets, so no ROM "
                                            "list was written. Choose \"Rebuild List\" on the Games page, then export "
                                            "again.");
                              // The stored information is shared and const, so the sort needs a
                              // list of its own.
                              std::vector<GameInfo> games = stored->listing.games;
                              std::sort(games.begin(), games.end(),
                                        [](const GameInfo &a, const GameInfo &b) { return a.name < b.name; });
                              // An exception leaving the worker would skip the continuation, and
                              // the player would hear nothing.
                              try {
                                  replaceFile(path, xml ? logiqxDat(header, games) : clrMameProDat(header, games));
                              } catch (const Failure &failure) {
                                  return failure.text();
                              }
                              return {};
                          }).then(this, [this, written, label](const QString &failure) {
                              // What went wrong, else where the list was written.
                              QString said = failure;
                              if (said.isEmpty()) {
                                  said =
                                      label.isEmpty()
                                          ? tr("Kivrel wrote the ROM list to %1.").arg(written)
                                          : tr("Kivrel wrote the ROM list of the build %1 to %2.").arg(label, written);
                              }
                              m_platform.messageBox->show(said, FormMain::messageTitle());
                              // Emitted after a failure too, so it marks the end of the attempt,
                              // not a written file.
                              emit exported();
                          });
                      });
    // Queued so that the load runs on the cache's thread, and posted after the connect so that its
    // answer cannot be missed.
    QMetaObject::invokeMethod(
        cache, [cache, key] { cache->loadInformation(key); }, Qt::QueuedConnection);
}

} // namespace kivrel
