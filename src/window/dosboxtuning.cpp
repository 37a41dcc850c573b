// A game's own DOSBox settings, on the Misc page under "Options for:": DOSBox's cycles (max, auto
// or a fixed number), its core and the emulator's frameskip. They are the player's, kept in the
// player's store for the set and the build it runs with (MAME.CFG keeps the emulator's own
// options), and Run Game writes them into DOSBox's configuration and the launch line. With "All
// games" the controls show what every game runs with, and take no change.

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

// Builds the controls from top to bottom on the Misc page, then connects them, and lets showTuning
// put in the first values and states. Nothing here reads the session's tuning itself, so
// showTuning stays the one place that turns a tuning into what the controls show.
void FormMain::buildTuningControls()
{
    QGroupBox *page = frames[std::size_t(OptionPage::Misc)];
    TuningControls &t = m_tuningControls;
    t.caption = new QLabel(tr("DOSBox for this game:"), page);
    t.caption->setObjectName(u"lblDosBoxTuning"_s);
    t.caption->setTextFormat(Qt::PlainText);
    placeTw(t.caption, 120, 1800, 3000, 255);

    auto *cyclesCaption = new QLabel(tr("Cycles:"), page);
    cyclesCaption->setTextFormat(Qt::PlainText);
    cyclesCaption->setObjectName(u"lblDosBoxCycles"_s);
    placeTw(cyclesCaption, 120, 2175, 1035, 255);
    t.cycles = new QComboBox(page);
    t.cycles->setObjectName(u"cmbDosBoxCycles"_s);
    t.cycles->setAccessibleName(tr("DOSBox cycles"));
    // The order must be that of kCycles: showTuning and tuningEdited go between item and value by
    // index alone, so "auto" at index 1 is read back as kCycles[1].
    t.cycles->addItems({tr("max"), tr("auto"), tr("fixed")});
    cyclesCaption->setBuddy(t.cycles);
    placeTw(t.cycles, 1200, 2130, 1200, 315);
    t.fixedCycles = new QSpinBox(page);
    t.fixedCycles->setObjectName(u"spnDosBoxCycles"_s);
    t.fixedCycles->setAccessibleName(tr("Fixed cycles"));
    // The range comes before the value, since a spin box holds its value within its range: with
    // Qt's default top of 99, the 20000 set below would be cut to 99.
    t.fixedCycles->setRange(kFewestCycles, kMostCycles);
    t.fixedCycles->setSingleStep(1000);
    t.fixedCycles->setValue(20000);
    t.fixedCycles->setToolTip(tr("Instructions a millisecond: the fewest that run the game at full speed keep "
                                 "its sound whole."));
    placeTw(t.fixedCycles, 2460, 2130, 1500, 315);

    auto *coreCaption = new QLabel(tr("Core:"), page);
    coreCaption->setTextFormat(Qt::PlainText);
    coreCaption->setObjectName(u"lblDosBoxCore"_s);
    placeTw(coreCaption, 120, 2550, 1035, 255);
    t.core = new QComboBox(page);
    t.core->setObjectName(u"cmbDosBoxCore"_s);
    t.core->setAccessibleName(tr("DOSBox core"));
    // Shown untranslated, because tuningEdited stores the item's text itself as the core and
    // showTuning looks it up in the same list.
    t.core->addItems(dosBoxCores());
    coreCaption->setBuddy(t.core);
    placeTw(t.core, 1200, 2505, 1200, 315);

    auto *frameskipCaption = new QLabel(tr("Frameskip:"), page);
    frameskipCaption->setTextFormat(Qt::PlainText);
    frameskipCaption->setObjectName(u"lblFrameskip"_s);
    placeTw(frameskipCaption, 120, 2925, 1035, 255);
    t.frameskip = new QComboBox(page);
    t.frameskip->setObjectName(u"cmbFrameskip"_s);
    t.frameskip->setAccessibleName(tr("Frameskip"));
    // This first item stands for a frameskip of -1, so each number sits one place below its own
    // index: frameskip 0 is item 1, frameskip 3 is item 4.
    t.frameskip->addItem(tr("the emulator's own"));
    for (int skip = 0; skip <= kMostFrameskip; ++skip)
        t.frameskip->addItem(QLocale().toString(skip));
    frameskipCaption->setBuddy(t.frameskip);
    placeTw(t.frameskip, 1200, 2880, 1800, 315);

    // The combo boxes report through activated, which the player's choice emits and
    // setCurrentIndex does not; the spin box reports when its editing is finished, not at each key
    // typed.
    const auto edited = [this] { runCommand([this] { tuningEdited(); }); };
    connect(t.cycles, &QComboBox::activated, this, edited);
    connect(t.fixedCycles, &QSpinBox::editingFinished, this, edited);
    connect(t.core, &QComboBox::activated, this, edited);
    connect(t.frameskip, &QComboBox::activated, this, edited);
    connect(&m_session->records(), &PlayerRecords::recordsChanged, this, &FormMain::showTuning);
    showTuning();
}

// Puts the tuning in force into the controls: the selected game's when "This game" is chosen and a
// set is known, otherwise a default DosBoxTuning, shown disabled. It also runs whenever the
// player's records report a change, and does nothing before the controls exist.
void FormMain::showTuning()
{
    TuningControls &t = m_tuningControls;
    if (!t.cycles)
        return;
    const bool ownOffered = m_gameScope && !m_scopeSet.isEmpty();
    const DosBoxTuning tuning = ownOffered ? m_session->gameTuning(m_scopeSet) : DosBoxTuning();
    const bool own = ownOffered && m_session->hasOwnTuning(m_scopeSet);
    // Held to the end of the method, past the enabling below: disabling a spin box that has the
    // focus can make it emit editingFinished, which would come back as an edit by the player.
    const QSignalBlocker quietCycles(t.cycles), quietFixed(t.fixedCycles), quietCore(t.core), quietSkip(t.frameskip);
    t.cycles->setCurrentIndex(int(std::find(kCycles.begin(), kCycles.end(), tuning.cycles) - kCycles.begin()));
    // With max or auto the spin box keeps the number it had, and that number is what tuningEdited
    // stores once the player turns to "fixed".
    if (tuning.cycles == DosBoxTuning::Cycles::Fixed)
        t.fixedCycles->setValue(tuning.fixedCycles);
    // A core that is not in the list gives -1 from indexOf, and the first core is shown instead.
    t.core->setCurrentIndex(std::max<int>(0, int(dosBoxCores().indexOf(tuning.core))));
    t.frameskip->setCurrentIndex(tuning.frameskip + 1);
    const QString tip = ownOffered ? (own ? tr("This game's own, with the build it runs with") : tr("as for all games"))
                                   : tr("Choose \"This game\" under \"Options for:\" to give the selected game its "
                                        "own DOSBox settings.");
    // Bold marks a game with settings of its own, italic one that runs with those for all games;
    // with no game to set them for, the font is plain.
    for (QWidget *control : std::initializer_list<QWidget *>{t.cycles, t.core, t.frameskip}) {
        control->setEnabled(ownOffered);
        control->setToolTip(tip);
        QFont font;
        font.setBold(own);
        font.setItalic(ownOffered && !own);
        control->setFont(font);
    }
    t.fixedCycles->setEnabled(ownOffered && tuning.cycles == DosBoxTuning::Cycles::Fixed);
}

// Stores what all the controls show as one tuning, not just the control that changed: choosing a
// core also stores the cycles and frameskip shown beside it.
void FormMain::tuningEdited()
{
    const TuningControls &t = m_tuningControls;
    if (!m_gameScope || m_scopeSet.isEmpty())
        return;
    DosBoxTuning tuning;
    // The clamp keeps the index inside kCycles: a box with no current item gives -1, which is
    // taken as 0, max.
    tuning.cycles = kCycles[std::size_t(std::clamp(t.cycles->currentIndex(), 0, int(kCycles.size()) - 1))];
    if (tuning.cycles == DosBoxTuning::Cycles::Fixed)
        tuning.fixedCycles = t.fixedCycles->value();
    tuning.core = t.core->currentText();
    // Undoes the shift of one made in showTuning: item 0 gives -1, the emulator's own, and item 1
    // gives 0.
    tuning.frameskip = std::clamp(t.frameskip->currentIndex() - 1, -1, kMostFrameskip);
    m_session->setGameTuning(m_scopeSet, tuning);
    showGameOptions(); // the page's "Reset to all games" follows
}

} // namespace kivrel
