// Browsing a large collection: the filters of the game list (held by the session, shown and
// chosen here), the catver.ini the categories come from, the selected game's history text, and
// "File > Export ROM List…".

#include "catalogue/datexport.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"
#include "platform/workerpool.h"
#include "window/formmain.h"
#include "window/gamedetails.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

using Panel = GameDetailsPanel;

// Fills a filter's list: "Any", then the choices (each with its value as the item's data), the
// one chosen among them even when no game names it now (so that an empty list says why).
void fillChoices(QComboBox *box, const QStringList &texts, const QVariantList &values, const QVariant &chosen)
{
    // Refilling moves the current index several times. Unblocked, those moves would emit
    // currentIndexChanged, which announceChoices turns into a status announcement while the box
    // has the focus.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(QCoreApplication::translate("kivrel::FormMain", "Any"), QVariant());
    for (qsizetype i = 0; i < texts.size(); ++i)
        box->addItem(texts[i], values[i]);
    // No choice comes in three forms: an invalid value, the number 0 and the empty text. They
    // select "Any", whose invalid item data filtersChosen reads back as 0 or an empty text, so an
    // unset filter stays unset.
    if (!chosen.isValid() || (chosen.typeId() == QMetaType::Int && chosen.toInt() == 0) ||
        (chosen.typeId() == QMetaType::QString && chosen.toString().isEmpty())) {
        box->setCurrentIndex(0);
        return;
    }
    // With 1990 to 1992 listed after "Any" and 1985 chosen, nothing is found; 1985 is added as the
    // fifth item and index 4 is selected.
    int at = box->findData(chosen);
    if (at < 0) {
        box->addItem(chosen.toString(), chosen);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

void fillTexts(QComboBox *box, const QStringList &texts, const QString &chosen)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values.append(text);
    fillChoices(box, texts, values, chosen);
}

// The item data stays an int beside its decimal caption: fillChoices recognises 0 as no choice by
// that type, and filtersChosen reads the number without parsing the caption.
void fillNumbers(QComboBox *box, const QList<int> &numbers, int chosen)
{
    QStringList texts;
    QVariantList values;
    for (const int n : numbers) {
        texts.append(QString::number(n));
        values.append(n);
    }
    fillChoices(box, texts, values, chosen);
}

// The category lists offer each genre ("Shooter") before its categories ("Shooter / Flying").
QStringList withGenres(const QStringList &categories)
{
    QStringList out;
    QString lastGenre;
    for (const QString &category : categories) {
        const qsizetype split = category.indexOf(u" / "_s);
        const QString genre = split < 0 ? category : category.first(split);
        // A genre is added as its run of categories begins, so categories of one genre must stand
        // together. "Maze", "Shooter / Flying", "Shooter / Walking" become "Maze", "Shooter",
        // "Shooter / Flying", "Shooter / Walking". A genre that is already a category of its own
        // is not added again.
        if (genre != lastGenre && split >= 0 && !categories.contains(genre))
            out.append(genre);
        lastGenre = genre;
        out.append(category);
    }
    return out;
}

// Gives both ends and the years between, 1980 to 1982 as three entries. A first year of 0 or less,
// or one after the last, gives an empty list, and the list stops at 200 entries however far apart
// the ends are.
QList<int> yearsBetween(int first, int last)
{
    QList<int> years;
    for (int year = first; first > 0 && year <= last && years.size() < 200; ++year)
        years.append(year);
    return years;
}

} // namespace

// Wires the controls and the session in a circle: a choice goes through filtersChosen to the
// session, whose filtersChanged signal makes showFilters set the controls again. The session, the
// details panel and the File menu must exist before this runs.
void FormMain::buildBrowsing()
{
    // activated and clicked are emitted for the user's action, not when showFilters sets an index
    // or a check mark, so showing the filters does not set them once more.
    for (int i = 0; i < Panel::FilterCount; ++i)
        connect(gameDetails->filter(Panel::Filter(i)), &QComboBox::activated, this, &FormMain::filtersChosen);
    connect(gameDetails->hideMature(), &QCheckBox::clicked, this, &FormMain::filtersChosen);
    connect(gameDetails->runsSlowly(), &QCheckBox::clicked, this, &FormMain::filtersChosen);
    connect(gameDetails->clearFilters(), &QPushButton::clicked, this,
            [this] { runCommand([this] { m_session->setFilters(GameFilters()); }); });
    connect(gameDetails->categoryFile(), &QPushButton::clicked, this,
            [this] { runCommand([this] { chooseSupportFile(SupportFile::Categories); }); });
    connect(gameDetails->historyFile(), &QPushButton::clicked, this,
            [this] { runCommand([this] { chooseSupportFile(SupportFile::History); }); });
    connect(gameDetails->mameinfoFile(), &QPushButton::clicked, this,
            [this] { runCommand([this] { chooseSupportFile(SupportFile::MameInfo); }); });
    connect(m_session.get(), &Session::filtersChanged, this, &FormMain::showFilters);
    // File > Export ROM List…, after Export My Games….
    menuExportRomList = new QAction(tr("Export ROM List…"), this);
    menuExportRomList->setObjectName(u"menuExportRomList"_s);
    menuFile->insertAction(menuBar_, menuExportRomList);
    connect(menuExportRomList, &QAction::triggered, this, [this] { runCommand([this] { exportRomList(); }); });
    showFilters();
}

void FormMain::showFilters()
{
    const GameFilters &filters = m_session->filters();
    const FilterChoices &choices = m_session->games().filterChoices();
    fillNumbers(gameDetails->filter(Panel::FilterPlayers), choices.players, filters.players);
    fillTexts(gameDetails->filter(Panel::FilterControls), choices.controls, filters.control);
    {
        QComboBox *screen = gameDetails->filter(Panel::FilterScreen);
        const QSignalBlocker quiet(screen);
        screen->setCurrentIndex(int(filters.screen)); // Any, Horizontal, Vertical
    }
    const QList<int> years = yearsBetween(choices.firstYear, choices.lastYear);
    fillNumbers(gameDetails->filter(Panel::FilterYearFrom), years, filters.yearFrom);
    fillNumbers(gameDetails->filter(Panel::FilterYearTo), years, filters.yearTo);
    fillTexts(gameDetails->filter(Panel::FilterManufacturer), choices.manufacturers, filters.manufacturer);
    fillTexts(gameDetails->filter(Panel::FilterStatus), choices.statuses, filters.status);
    fillTexts(gameDetails->filter(Panel::FilterCategory), withGenres(choices.categories), filters.category);
    const bool categories = m_session->hasCategories();
    // Without categories the list is disabled, unless a category filter is still in force: the
    // player must be able to take it off. The hideMature box below follows the same rule.
    gameDetails->filter(Panel::FilterCategory)->setEnabled(categories || !filters.category.isEmpty());
    const QSignalBlocker quiet(gameDetails->hideMature());
    gameDetails->hideMature()->setChecked(filters.hideMature);
    gameDetails->hideMature()->setEnabled(categories || filters.hideMature);
    const QSignalBlocker quietSlow(gameDetails->runsSlowly());
    gameDetails->runsSlowly()->setChecked(filters.runsSlowly);
}

// Builds the whole set of filters from the controls, whichever one was changed, so a control left
// out here would have its filter reset to the default by each choice.
void FormMain::filtersChosen()
{
    const auto text = [this](Panel::Filter which) { return gameDetails->filter(which)->currentData().toString(); };
    const auto number = [this](Panel::Filter which) { return gameDetails->filter(which)->currentData().toInt(); };
    GameFilters filters;
    filters.players = number(Panel::FilterPlayers);
    filters.control = text(Panel::FilterControls);
    // An index of -1, which a list with nothing selected gives, becomes 0 (Any); the clamp keeps
    // the cast within the three screen values.
    filters.screen = GameFilters::Screen(std::clamp(gameDetails->filter(Panel::FilterScreen)->currentIndex(), 0, 2));
    filters.yearFrom = number(Panel::FilterYearFrom);
    filters.yearTo = number(Panel::FilterYearTo);
    filters.manufacturer = text(Panel::FilterManufacturer);
    filters.status = text(Panel::FilterStatus);
    filters.category = text(Panel::FilterCategory);
    filters.hideMature = gameDetails->hideMature()->isChecked();
    filters.runsSlowly = gameDetails->runsSlowly()->isChecked();
    runCommand([this, filters] { m_session->setFilters(filters); });
}

void FormMain::chooseSupportFile(SupportFile file)
{
    FileDialog &dialog = *m_platform.fileDialog;
    switch (file) {
    case SupportFile::Categories: dialog.setDialogTitle(tr("Choose catver.ini")); break;
    case SupportFile::History: dialog.setDialogTitle(tr("Choose history.dat")); break;
    case SupportFile::MameInfo: dialog.setDialogTitle(tr("Choose mameinfo.dat")); break;
    }
    // The dialog keeps its last name when cancelled, which may be another dialog's choice: a name
    // that did not change is no choice.
    dialog.open(commandLater([this, file, before = dialog.fileName()] {
        const QString chosen = m_platform.fileDialog->fileName();
        if (chosen.isEmpty() || chosen == before)
            return;
        if (const std::optional<QString> host = dos::toHost(chosen))
            m_session->chooseSupportFile(file, *host);
    }));
}

void FormMain::showHistory()
{
    const std::optional<SelectedGame> &selected = m_session->selected();
    // A selected game alone is not enough: when a filter leaves nothing shown, isSelectionListed
    // is false and the history is emptied, even if the session still holds a selection.
    gameDetails->setHistory(selected && isSelectionListed() ? m_session->historyOf(selected->romSet) : QString());
    // Where each is read from, as DOS names it.
    const auto source = [this](SupportFile file) {
        const QString host = m_session->supportFileSource(file);
        return host.isEmpty() ? tr("none found") : dos::fromHost(host);
    };
    gameDetails->setHistorySources(
        tr("history.dat: %1; mameinfo.dat: %2").arg(source(SupportFile::History), source(SupportFile::MameInfo)));
}

void FormMain::exportRomList()
{
    const std::vector<Build> &builds = m_session->builds();
    if (builds.size() <= 1)
        return exportRomListOf(0);
    // With several builds the player says whose ROM list it is: a box of its own, which goes on
    // with the export when answered.
    QStringList choices;
    for (const Build &build : builds)
        choices.append(tr("%1 (%2)").arg(plainLabelText(build.label()), plainLabelText(build.location.path)));
    auto *choice = new QInputDialog(this);
    choice->setObjectName(u"exportRomListBuild"_s);
    choice->setAttribute(Qt::WA_DeleteOnClose);
    choice->setWindowTitle(tr("Export ROM List"));
    choice->setLabelText(tr("The ROM list of which build?"));
    choice->setOption(QInputDialog::UseListViewForComboBoxItems);
    choice->setComboBoxItems(choices);
    choice->setTextValue(choices.front());
    choice->setWindowModality(Qt::WindowModal);
    connect(choice, &QInputDialog::textValueSelected, this, [this, choices](const QString &chosen) {
        // The box answers with a text, and its place in the copied choices is the build's index,
        // as they were made in the order of the builds. The builds may have become fewer while the
        // box was open, hence the second bound.
        const qsizetype build = choices.indexOf(chosen);
        if (build >= 0 && build < qsizetype(m_session->builds().size()))
            runCommand([this, build] { exportRomListOf(build); });
    });
    choice->open();
}

void FormMain::exportRomListOf(qsizetype build)
{
    const Location &location = m_session->locationOf(build);
    const QString label = m_session->builds().size() > 1 ? m_session->builds()[std::size_t(build)].label() : QString();
    // The refusal comes before the dialog opens, so nobody picks a file name for a list that
    // cannot be made. The label is empty with a single build, which selects the message that names
    // none.
    if (!m_session->isRomCheckPossible(build)) {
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
    dialog.setNameFilters({tr("clrmamepro DAT (*.dat)"), tr("Logiqx XML (*.xml)")});
    // "MAME.EXE" suggests "MAME.dat"; only the last ending is cut, so "A.B.EXE" gives "A.B.dat".
    const QString exec = location.exec.isEmpty() ? u"MAME"_s : QFileInfo(location.exec).completeBaseName();
    dialog.save(exec + u".dat"_s, [later = commandLater([this, build] {
                                       exportRomListTo(build, m_platform.fileDialog->fileName());
                                   })](bool chosen) {
        if (chosen)
            later();
    });
}

// Starts the export and returns before the file exists: the cache's answer reaches the slot below,
// which hands the sets to a worker, and the worker's result comes back as a text to show.
void FormMain::exportRomListTo(qsizetype build, const QString &fileName)
{
    // The builds may have changed while the dialog was open; an index past the end would break the
    // subscripts below.
    if (fileName.isEmpty() || build >= qsizetype(m_session->builds().size()))
        return;
    const std::optional<QString> host = dos::toHost(fileName);
    if (!host)
        return;
    const Location &location = m_session->locationOf(build);
    const QString label = m_session->builds().size() > 1 ? m_session->builds()[std::size_t(build)].label() : QString();
    // The ending of the name decides the format, not the dialog's name filter: "ROMS.XML" gives
    // Logiqx XML, a name with any other ending the clrmamepro form.
    const bool xml = fileName.endsWith(u".xml"_s, Qt::CaseInsensitive);
    const DatHeader header{location.exec, u"%1 (%2)"_s.arg(location.exec, location.folder()),
                           QDate::currentDate().toString(Qt::ISODate)};
    // The sets with their files as the database keeps them, read on its thread; the file written
    // whole on a worker (a temporary file renamed over the target); the window says only what went
    // wrong.
    // The answer is the cache's informationLoaded for this emulator, taken once.
    using Stored = std::shared_ptr<const StoredInfo>;
    const EmulatorKey key = EmulatorKey::of(m_session->builds()[std::size_t(build)].hostPath());
    // Only a second name for fileName here, but the slot's capture copies the string, so the
    // message can still name the file after this function has returned.
    const QString &written = fileName;
    CacheStore *cache = database().cache();
    // The slot has to break its own connection, but the handle exists only once connect has
    // returned. The slot therefore captures this shared pointer, and the assignment fills it
    // before the request below is posted.
    auto answer = std::make_shared<QMetaObject::Connection>();
    *answer = connect(cache, &CacheStore::informationLoaded, this,
                      [this, answer, key, header, xml, path = *host, written, label](const EmulatorKey &loaded,
                                                                                     const Stored &stored) {
                          if (loaded != key)
                              return;
                          // Broken before the work starts, or a later load of the same emulator's
                          // information would write the file again. Answers for other emulators
                          // have left above and keep the connection.
                          disconnect(*answer);
                          QtConcurrent::run(&workerPool(), [stored, header, xml, path]() -> QString {
                              if (!stored || stored->listing.games.empty())
                                  return tr("Kivrel's database holds no ROM files of this emulator's sets, so no ROM "
                                            "list was written. Choose \"Rebuild List\" on the Games page, then export "
                                            "again.");
                              // The stored information is shared and const, so a copy is sorted.
                              // Sorting by name makes the file's order independent of the order in
                              // which the sets were stored.
                              std::vector<GameInfo> games = stored->listing.games;
                              std::sort(games.begin(), games.end(),
                                        [](const GameInfo &a, const GameInfo &b) { return a.name < b.name; });
                              // A failure leaves the worker as text, an empty one meaning success,
                              // so the continuation has one thing to test and no exception to
                              // catch.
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
                              // The context object given to then brings this step back to the
                              // window's thread, where a message box may be shown. romListExported
                              // follows a failed export as well.
                              m_platform.messageBox->show(said, messageTitle());
                              emit romListExported();
                          });
                      });
    // Requested last, with the slot already connected, so the answer cannot come before anything
    // listens. The queued call runs loadInformation on the thread the cache lives in.
    QMetaObject::invokeMethod(
        cache, [cache, key] { cache->loadInformation(key); }, Qt::QueuedConnection);
}

} // namespace kivrel
