/*
 * Carries the game list's filters between the details panel and the session, which holds them. A
 * choice in any filter control makes filtersChosen gather all of them into one GameFilters and
 * hand it to the session through a command; the session's filtersChanged then brings showFilters,
 * which refills the lists and sets the controls. Support files take a similar way, from a button
 * through the file dialog to the session, while showHistory writes the selected game's history and
 * its sources into the panel.
 */
#include "window/filterchoice.h"

#include "catalogue/session.h"
#include "platform/dospath.h"
#include "window/gamedetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

using Panel = GameDetailsPanel;

// Fills a filter's list: "Any", then the choices (each with its value as the item's data), the
// one chosen among them even when no game names it now (so that an empty list says why).
void fillChoices(QComboBox *box, const QStringList &texts, const QVariantList &values, const QVariant &chosen)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(QCoreApplication::translate("kivrel::FormMain", "Any"), QVariant());
    for (qsizetype i = 0; i < texts.size(); ++i)
        box->addItem(texts[i], values[i]);
    // An invalid value, the number 0 and an empty text each mean no filter, and select "Any".
    if (!chosen.isValid() || (chosen.typeId() == QMetaType::Int && chosen.toInt() == 0) ||
        (chosen.typeId() == QMetaType::QString && chosen.toString().isEmpty())) {
        box->setCurrentIndex(0);
        return;
    }
    // A value the list lacks is added at its end: with the years 1980 to 1985 listed and 1979
    // chosen, "1979" follows 1985 and is selected.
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

// The data stays an int, so that findData matches the chosen number and filtersChosen can read it
// back with toInt.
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
    // "Shooter / Flying", "Shooter / Gallery", "Maze" become "Shooter", "Shooter / Flying",
    // "Shooter / Gallery", "Maze". A genre is compared just with the one before it, so the
    // categories of one genre must stand together or it is offered twice; one already in the list
    // by itself is not added.
    QStringList out;
    QString lastGenre;
    for (const QString &category : categories) {
        const qsizetype split = category.indexOf(u" / "_s);
        const QString genre = split < 0 ? category : category.first(split);
        if (genre != lastGenre && split >= 0 && !categories.contains(genre))
            out.append(genre);
        lastGenre = genre;
        out.append(category);
    }
    return out;
}

// Both ends are included. The list is empty when first is 0 or less, or later than last, and stops
// at 200 years however far apart the two are.
QList<int> yearsBetween(int first, int last)
{
    QList<int> years;
    for (int year = first; first > 0 && year <= last && years.size() < 200; ++year)
        years.append(year);
    return years;
}

} // namespace

// The details panel is the parent and so deletes this object; the session and the platform are
// held by reference and must outlive it. The signals connected are those of the player's own
// clicks and choices, which setting a control from code does not emit, so showFilters does not
// lead back into filtersChosen.
FilterChoice::FilterChoice(GameDetailsPanel *details, Session &session, const Platform &platform, Commands commands)
    : QObject(details), gameDetails(details), m_session(session), m_platform(platform), m_commands(std::move(commands))
{
    for (int i = 0; i < Panel::FilterCount; ++i)
        connect(gameDetails->filter(Panel::Filter(i)), &QComboBox::activated, this, &FilterChoice::filtersChosen);
    connect(gameDetails->hideMature(), &QCheckBox::clicked, this, &FilterChoice::filtersChosen);
    connect(gameDetails->runsSlowly(), &QCheckBox::clicked, this, &FilterChoice::filtersChosen);
    connect(gameDetails->clearFilters(), &QPushButton::clicked, this,
            [this] { m_commands.run([this] { m_session.setFilters(GameFilters()); }); });
    // Each of the three buttons differs just in the SupportFile it passes on.
    connect(gameDetails->categoryFile(), &QPushButton::clicked, this,
            [this] { m_commands.run([this] { chooseSupportFile(SupportFile::Categories); }); });
    connect(gameDetails->historyFile(), &QPushButton::clicked, this,
            [this] { m_commands.run([this] { chooseSupportFile(SupportFile::History); }); });
    connect(gameDetails->mameinfoFile(), &QPushButton::clicked, this,
            [this] { m_commands.run([this] { chooseSupportFile(SupportFile::MameInfo); }); });
    connect(&m_session, &Session::filtersChanged, this, &FilterChoice::showFilters);
    showFilters();
}

void FilterChoice::showFilters()
{
    const GameFilters &filters = m_session.filters();
    const FilterChoices &choices = m_session.games().filterChoices();
    fillNumbers(gameDetails->filter(Panel::FilterPlayers), choices.players, filters.players);
    fillTexts(gameDetails->filter(Panel::FilterControls), choices.controls, filters.control);
    {
        QComboBox *screen = gameDetails->filter(Panel::FilterScreen);
        const QSignalBlocker quiet(screen);
        // This list is not refilled here: its items must stand in the order of
        // GameFilters::Screen, as filtersChosen turns the index back into that type.
        screen->setCurrentIndex(int(filters.screen)); // Any, Horizontal, Vertical
    }
    const QList<int> years = yearsBetween(choices.firstYear, choices.lastYear);
    fillNumbers(gameDetails->filter(Panel::FilterYearFrom), years, filters.yearFrom);
    fillNumbers(gameDetails->filter(Panel::FilterYearTo), years, filters.yearTo);
    fillTexts(gameDetails->filter(Panel::FilterManufacturer), choices.manufacturers, filters.manufacturer);
    fillTexts(gameDetails->filter(Panel::FilterStatus), choices.statuses, filters.status);
    fillTexts(gameDetails->filter(Panel::FilterCategory), withGenres(choices.categories), filters.category);
    const bool categories = m_session.hasCategories();
    // Without categories there is nothing to choose by, but a filter already set keeps its control
    // enabled so that the player can still take it off; the mature box below follows the same
    // rule.
    gameDetails->filter(Panel::FilterCategory)->setEnabled(categories || !filters.category.isEmpty());
    const QSignalBlocker quiet(gameDetails->hideMature());
    gameDetails->hideMature()->setChecked(filters.hideMature);
    gameDetails->hideMature()->setEnabled(categories || filters.hideMature);
    const QSignalBlocker quietSlow(gameDetails->runsSlowly());
    gameDetails->runsSlowly()->setChecked(filters.runsSlowly);
}

// "Any" carries an invalid QVariant, which reads as 0 or as an empty text, the very values
// fillChoices shows as "Any".
void FilterChoice::filtersChosen()
{
    const auto text = [this](Panel::Filter which) { return gameDetails->filter(which)->currentData().toString(); };
    const auto number = [this](Panel::Filter which) { return gameDetails->filter(which)->currentData().toInt(); };
    GameFilters filters;
    filters.players = number(Panel::FilterPlayers);
    filters.control = text(Panel::FilterControls);
    filters.screen = GameFilters::Screen(std::clamp(gameDetails->filter(Panel::FilterScreen)->currentIndex(), 0, 2));
    filters.yearFrom = number(Panel::FilterYearFrom);
    filters.yearTo = number(Panel::FilterYearTo);
    filters.manufacturer = text(Panel::FilterManufacturer);
    filters.status = text(Panel::FilterStatus);
    filters.category = text(Panel::FilterCategory);
    filters.hideMature = gameDetails->hideMature()->isChecked();
    filters.runsSlowly = gameDetails->runsSlowly()->isChecked();
    m_commands.run([this, filters] { m_session.setFilters(filters); });
}

void FilterChoice::chooseSupportFile(SupportFile file)
{
    FileDialog &dialog = *m_platform.fileDialog;
    switch (file) {
    case SupportFile::Categories: dialog.setDialogTitle(tr("Choose catver.ini")); break;
    case SupportFile::History: dialog.setDialogTitle(tr("Choose history.dat")); break;
    case SupportFile::MameInfo: dialog.setDialogTitle(tr("Choose mameinfo.dat")); break;
    }
    // The answer is read in the callback, once the dialog is done, so the kind of file is captured
    // by value. A cancelled dialog, an empty name or a DOS path with no host path leaves the
    // session's file as it was.
    dialog.open(m_commands.later([this, file] {
        const QString chosen = m_platform.fileDialog->fileName();
        if (!m_platform.fileDialog->chosen() || chosen.isEmpty())
            return; // cancelled
        if (const std::optional<QString> host = dos::toHost(chosen))
            m_session.chooseSupportFile(file, *host);
    }));
}

// The sources are shown even when no history is, so the player can see whether a file was found at
// all.
void FilterChoice::showHistory(bool listed)
{
    const std::optional<SelectedGame> &selected = m_session.selected();
    gameDetails->setHistory(selected && listed ? m_session.historyOf(selected->romSet) : QString());
    // Where each is read from, as DOS names it.
    const auto source = [this](SupportFile file) {
        const QString host = m_session.supportFileSource(file);
        return host.isEmpty() ? tr("none found") : dos::fromHost(host);
    };
    gameDetails->setHistorySources(
        tr("history.dat: %1; mameinfo.dat: %2").arg(source(SupportFile::History), source(SupportFile::MameInfo)));
}

} // namespace kivrel
