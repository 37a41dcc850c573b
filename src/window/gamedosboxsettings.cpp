/*
 * Fills a row of DOSBox controls from a set's tuning and writes the player's changes back to the
 * session. showFor remembers the set and loads the controls with their signals blocked; a change
 * made by the player runs takeEdit through the commands object, which reads all the controls into
 * one new tuning, stores it under the remembered set and emits edited. An empty set means that
 * nothing can be changed: the controls are disabled and takeEdit returns at once. The constructor
 * ends in that state.
 */
#include "window/gamedosboxsettings.h"

#include "catalogue/playerrecords.h"
#include "catalogue/session.h"
#include "scripts/dosboxconf.h"
#include "window/formmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The cycles' choices in the order cmbDosBoxCycles lists them.
constexpr std::array<DosBoxTuning::Cycles, 3> kCycles{DosBoxTuning::Cycles::Max, DosBoxTuning::Cycles::Auto,
                                                      DosBoxTuning::Cycles::Fixed};

} // namespace

GameDosBoxSettings::GameDosBoxSettings(QGroupBox *page, Session &session, Commands commands)
    : QObject(page), m_session(session), m_commands(std::move(commands))
{
    m_caption = new QLabel(tr("DOSBox for this game:"), page);
    m_caption->setObjectName(u"lblDosBoxTuning"_s);
    m_caption->setTextFormat(Qt::PlainText);
    placeTw(m_caption, 120, 1800, 3000, 255);
    // A setting's caption, in the left column at its row.
    const auto caption = [page](const QString &text, const QString &name, int top) {
        auto *label = new QLabel(text, page);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(name);
        placeTw(label, 120, top, 1035, 255);
        return label;
    };

    QLabel *cyclesCaption = caption(tr("Cycles:"), u"lblDosBoxCycles"_s, 2175);
    m_cycles = new QComboBox(page);
    m_cycles->setObjectName(u"cmbDosBoxCycles"_s);
    m_cycles->setAccessibleName(tr("DOSBox cycles"));
    // These entries must stay in the order of kCycles, since showFor and takeEdit convert between
    // the two by position; the texts are translated and cannot serve as keys.
    m_cycles->addItems({tr("max"), tr("auto"), tr("fixed")});
    cyclesCaption->setBuddy(m_cycles);
    placeTw(m_cycles, 1200, 2130, 1200, 315);
    m_fixedCycles = new QSpinBox(page);
    m_fixedCycles->setObjectName(u"spnDosBoxCycles"_s);
    m_fixedCycles->setAccessibleName(tr("Fixed cycles"));
    // The range comes before the value: a new QSpinBox ends at 99 and would cut 20000 down to
    // that.
    m_fixedCycles->setRange(kFewestCycles, kMostCycles);
    m_fixedCycles->setSingleStep(1000);
    m_fixedCycles->setValue(20000);
    m_fixedCycles->setToolTip(tr("Instructions a millisecond: the fewest that run the game at full speed keep "
                                 "its sound whole."));
    placeTw(m_fixedCycles, 2460, 2130, 1500, 315);

    QLabel *coreCaption = caption(tr("Core:"), u"lblDosBoxCore"_s, 2550);
    m_core = new QComboBox(page);
    m_core->setObjectName(u"cmbDosBoxCore"_s);
    m_core->setAccessibleName(tr("DOSBox core"));
    // Core names are left untranslated because takeEdit stores the entry's text itself.
    m_core->addItems(dosBoxCores());
    coreCaption->setBuddy(m_core);
    placeTw(m_core, 1200, 2505, 1200, 315);

    QLabel *frameskipCaption = caption(tr("Frameskip:"), u"lblFrameskip"_s, 2925);
    m_frameskip = new QComboBox(page);
    m_frameskip->setObjectName(u"cmbFrameskip"_s);
    m_frameskip->setAccessibleName(tr("Frameskip"));
    // This extra first entry stands for a frameskip of -1, so every number sits one place below
    // its own value: skip 0 is entry 1.
    m_frameskip->addItem(tr("the emulator's own"));
    for (int skip = 0; skip <= kMostFrameskip; ++skip)
        m_frameskip->addItem(QLocale().toString(skip));
    frameskipCaption->setBuddy(m_frameskip);
    placeTw(m_frameskip, 1200, 2880, 1800, 315);

    // QComboBox emits activated only for the player's choice, and editingFinished waits for Enter
    // or the loss of focus, so half-typed numbers are not stored.
    const auto edited = [this] { m_commands.run([this] { takeEdit(); }); };
    connect(m_cycles, &QComboBox::activated, this, edited);
    connect(m_fixedCycles, &QSpinBox::editingFinished, this, edited);
    connect(m_core, &QComboBox::activated, this, edited);
    connect(m_frameskip, &QComboBox::activated, this, edited);
    showFor(QString());
}

void GameDosBoxSettings::showFor(const QString &romSet)
{
    m_set = romSet;
    const bool ownOffered = !m_set.isEmpty();
    const DosBoxTuning tuning = ownOffered ? m_session.gameTuning(m_set) : DosBoxTuning();
    const bool own = ownOffered && m_session.hasOwnTuning(m_set);
    // Blocked until the function returns: m_set already names the new set, and a spin box that
    // loses the focus on being disabled below would otherwise report an edit and store it there.
    const QSignalBlocker quietCycles(m_cycles), quietFixed(m_fixedCycles), quietCore(m_core), quietSkip(m_frameskip);
    m_cycles->setCurrentIndex(int(std::find(kCycles.begin(), kCycles.end(), tuning.cycles) - kCycles.begin()));
    // With max or auto the spin box keeps the number it last held.
    if (tuning.cycles == DosBoxTuning::Cycles::Fixed)
        m_fixedCycles->setValue(tuning.fixedCycles);
    // A core that is not in the list gives -1, which is raised to 0 and shows the first entry.
    m_core->setCurrentIndex(std::max<int>(0, int(dosBoxCores().indexOf(tuning.core))));
    m_frameskip->setCurrentIndex(tuning.frameskip + 1);
    const QString tip = ownOffered ? (own ? tr("This game's own, with the build it runs with") : tr("as for all games"))
                                   : tr("Choose \"This game\" under \"Options for:\" to give the selected game its "
                                        "own DOSBox settings.");
    for (QWidget *control : std::initializer_list<QWidget *>{m_cycles, m_core, m_frameskip}) {
        control->setEnabled(ownOffered);
        control->setToolTip(tip);
        // A fresh font each time, so no style is left from the set shown before: bold for the
        // game's own tuning, italic for the one shared by all games, plain when no set is given.
        QFont font;
        font.setBold(own);
        font.setItalic(ownOffered && !own);
        control->setFont(font);
    }
    m_fixedCycles->setEnabled(ownOffered && tuning.cycles == DosBoxTuning::Cycles::Fixed);
}

void GameDosBoxSettings::takeEdit()
{
    if (m_set.isEmpty())
        return;
    // Starts from the defaults, so with max or auto the number in the disabled spin box is not
    // stored.
    DosBoxTuning tuning;
    tuning.cycles = kCycles[std::size_t(std::clamp(m_cycles->currentIndex(), 0, int(kCycles.size()) - 1))];
    if (tuning.cycles == DosBoxTuning::Cycles::Fixed)
        tuning.fixedCycles = m_fixedCycles->value();
    tuning.core = m_core->currentText();
    // Undoes the shift of the entries: entry 3 gives 2, entry 0 gives -1, and no selection (-1)
    // would give -2 and is raised to -1.
    tuning.frameskip = std::clamp(m_frameskip->currentIndex() - 1, -1, kMostFrameskip);
    m_session.setGameTuning(m_set, tuning);
    emit edited(); // the page's "Reset to all games" follows
}

} // namespace kivrel
