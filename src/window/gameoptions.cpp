// The option pages' choice "Options for:": the options for all games (the profile), or the selected
// game's own, which the emulator keeps in MAME.CFG's section named after the set (settings/
// mamecfg.h). With "This game", a control shows the game's own value where its section sets one
// and the value for all games elsewhere, marked "as for all games"; a change the user makes is
// written into the section at once, and "Reset to all games" drops the page's own values. An
// option MAME.CFG cannot hold is not offered for one game. The profile's load and save always
// work on the options for all games, whichever the pages show.

#include "catalogue/playerrecords.h"
#include "platform/failure.h"
#include "window/formmain.h"
#include "window/gamedosboxsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The six option pages in the order of OptionPage, with the names their controls take after them.
constexpr std::array<const char16_t *, 6> kPageNames{u"Video", u"VAdvanced", u"Vectors",
                                                     u"Audio", u"Controls",  u"Misc"};

QString asForAllGames()
{
    return QCoreApplication::translate("kivrel::FormMain", "as for all games");
}

} // namespace

void FormMain::buildScopeChoice()
{
    for (std::size_t i = 0; i < m_scopeControls.size(); ++i) {
        QGroupBox *page = frames[i + 1];
        const QString name = QString::fromUtf16(kPageNames[i]);
        auto *caption = new QLabel(tr("Options for:"), page);
        caption->setObjectName(u"lblOptionsFor"_s + name);
        caption->setTextFormat(Qt::PlainText);
        placeTw(caption, 120, 3915, 1035, 255);
        ScopeControls &scope = m_scopeControls[i];
        scope.choice = new QComboBox(page);
        scope.choice->setObjectName(u"cmbOptionsFor"_s + name);
        scope.choice->setAccessibleName(tr("Options for"));
        scope.choice->addItems({tr("All games"), tr("This game")});
        placeTw(scope.choice, 1200, 3870, 2295, 315);
        caption->setBuddy(scope.choice);
        scope.reset = new QPushButton(tr("Reset to all games"), page);
        scope.reset->setObjectName(u"cmdResetOptions"_s + name);
        scope.reset->setToolTip(tr("The options of this page hold for this game as for all games again"));
        placeTw(scope.reset, 3600, 3855, 1815, 345);
        scope.reset->setVisible(false);
        connect(scope.choice, &QComboBox::activated, this,
                [this](int index) { runCommand([this, index] { chooseScope(index == 1); }); });
        const auto page_ = OptionPage(int(i) + 1);
        connect(scope.reset, &QPushButton::clicked, this,
                [this, page_] { runCommand([this, page_] { resetPageOptions(page_); }); });
    }
    connectGameOptionEdits();
    showScopeChoice();
}

void FormMain::connectGameOptionEdits()
{
    // Only what the user does: a click, a choice from a list, a text box left after typing. What
    // the rules change along with it is found by comparing the whole pages.
    const auto edited = [this] {
        if (m_gameScope && !m_fillingPages)
            runCommand([this] { gameOptionEdited(); });
    };
    for (const OptionControls &c : optionControls) {
        connect(c.box, &QCheckBox::clicked, this, edited);
        if (c.list)
            connect(c.list, &QComboBox::activated, this, edited);
        if (c.text)
            connect(c.text, &QLineEdit::editingFinished, this, edited);
    }
}

OptionValues FormMain::controlValues() const
{
    OptionValues values;
    for (std::size_t i = 0; i < optionControls.size(); ++i)
        values[i] = {optionControls[i].box->isChecked(), optionControls[i].fieldText()};
    return values;
}

void FormMain::showOptionValues(const OptionValues &values)
{
    for (std::size_t i = 0; i < optionControls.size(); ++i) {
        const OptionControls &c = optionControls[i];
        c.box->setChecked(values[i].checked); // the rules run as they do on a load
        if (c.text) {
            c.text->setText(values[i].field);
        } else if (c.list) {
            const int index = values[i].field.isEmpty()
                                  ? -1
                                  : c.list->findText(values[i].field, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0 || values[i].field.isEmpty())
                c.list->setCurrentIndex(index);
        }
    }
}

void FormMain::showScopeChoice()
{
    const std::optional<SelectedGame> &selected = m_session->selected();
    // Why the selected game cannot have options of its own (its name is no section of its own).
    const QString refusal = selected ? ownSectionRefusal(selected->romSet) : QString();
    // A game's pages follow the selection; with none selected, the pages show all games' options.
    if (m_gameScope && (!selected || !refusal.isEmpty()))
        chooseScope(false);
    else if (m_gameScope)
        showGameOptions(); // another game, or the same one's section as MAME.CFG holds it now
    // With several builds, the one whose MAME.CFG holds the game's options: the one that runs it.
    m_scopeBuild =
        selected ? m_session->builds()[std::size_t(m_session->optionsBuild(selected->romSet))].hostPath() : QString();
    const QString text =
        !selected ? tr("This game")
        : m_session->builds().size() > 1
            ? tr("This game (%1, in %2)")
                  .arg(plainLabelText(selected->romSet),
                       plainLabelText(
                           m_session->builds()[std::size_t(m_session->optionsBuild(selected->romSet))].label()))
            : tr("This game (%1)").arg(plainLabelText(selected->romSet));
    for (const ScopeControls &scope : m_scopeControls) {
        const QSignalBlocker quiet(scope.choice);
        scope.choice->setItemText(1, text);
        if (auto *model = qobject_cast<QStandardItemModel *>(scope.choice->model())) {
            model->item(1)->setEnabled(selected.has_value() && refusal.isEmpty());
            model->item(1)->setToolTip(refusal);
        }
        scope.choice->setToolTip(refusal);
        scope.choice->setCurrentIndex(m_gameScope ? 1 : 0);
    }
}

void FormMain::chooseScope(bool thisGame)
{
    const std::optional<SelectedGame> &selected = m_session->selected();
    if (thisGame && (!selected || !ownSectionRefusal(selected->romSet).isEmpty()))
        thisGame = false;
    if (thisGame != m_gameScope) {
        if (thisGame) {
            m_allGames = controlValues();
            m_gameScope = true;
            showGameOptions();
        } else {
            m_gameScope = false;
            m_scopeSet.clear();
            m_ownAwaitingValue = {};
            m_fillingPages = true;
            showOptionValues(m_allGames);
            m_fillingPages = false;
            for (const OptionControls &c : optionControls) {
                c.box->setEnabled(true);
                c.box->setFont(QFont());
                c.box->setToolTip(QString());
            }
            for (const ScopeControls &scope : m_scopeControls)
                scope.reset->setVisible(false);
            showTuning();
        }
    }
    for (const ScopeControls &scope : m_scopeControls) {
        const QSignalBlocker quiet(scope.choice);
        scope.choice->setCurrentIndex(m_gameScope ? 1 : 0);
    }
}

void FormMain::showGameOptions()
{
    const QString romSet = m_session->selected()->romSet;
    if (romSet != m_scopeSet)
        m_ownAwaitingValue = {};
    m_scopeSet = romSet;
    const GameOptions own = m_session->gameOptions(romSet);
    // A MAME.CFG Kivrel cannot read gives no options and takes none: the game runs with the
    // options for all games, shown so, and why is in the tooltips (it was said once).
    const QString unread = m_session->mameCfgProblem();
    OptionValues shown = m_allGames;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i])
            shown[i] = *own[i];
    }
    // A valued option ticked for the game with no value yet stays ticked, its field offering the
    // emulator's own default to begin from.
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (!m_ownAwaitingValue[i])
            continue;
        if (own[i]) {
            m_ownAwaitingValue[i] = false;
            continue;
        }
        shown[i].checked = true;
        if (shown[i].field.trimmed().isEmpty())
            shown[i].field = optionControls[i].row->cfgOff;
    }
    m_fillingPages = true;
    showOptionValues(shown);
    m_fillingPages = false;
    m_shownGame = controlValues();
    std::array<bool, 6> pageOwns{};
    const QString ownTip = tr("This game's own, from MAME.CFG's [%1] section").arg(plainLabelText(romSet));
    for (std::size_t i = 0; i < optionControls.size(); ++i) {
        const OptionControls &c = optionControls[i];
        const bool holdable = !c.row->cfgKey.isEmpty();
        // An option MAME.CFG cannot hold is not offered for one game: it holds as for all games.
        c.box->setEnabled(holdable && unread.isEmpty());
        if (c.field() && !holdable)
            c.field()->setEnabled(false);
        QFont font;
        font.setBold(own[i].has_value());
        font.setItalic(!own[i].has_value());
        c.box->setFont(font);
        c.box->setToolTip(!holdable               ? tr("%1: MAME.CFG cannot hold it for one game").arg(asForAllGames())
                          : !unread.isEmpty()     ? asForAllGames() + u": "_s + unread
                          : own[i]                ? ownTip
                          : m_ownAwaitingValue[i] ? tr("Choose a value: this game's own is written once chosen")
                                                  : asForAllGames());
        if (own[i])
            pageOwns[std::size_t(c.row->page) - 1] = true;
    }
    pageOwns[std::size_t(OptionPage::Misc) - 1] =
        pageOwns[std::size_t(OptionPage::Misc) - 1] || m_session->hasOwnTuning(romSet); // its DOSBox settings
    for (std::size_t i = 0; i < m_scopeControls.size(); ++i) {
        m_scopeControls[i].reset->setVisible(true);
        m_scopeControls[i].reset->setEnabled(pageOwns[i]);
    }
    showTuning();
}

void FormMain::gameOptionEdited()
{
    const QString romSet = m_scopeSet;
    const OptionValues now = controlValues();
    const auto &table = optionTable();
    // Put back what the file holds once done, written or not (a read-only file changes nothing).
    const auto refill = qScopeGuard([this] {
        if (m_gameScope && m_session->selected())
            showGameOptions();
    });
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool valued = table[i].kind != ValueKind::None;
        const bool changed = now[i].checked != m_shownGame[i].checked ||
                             (valued && now[i].checked && now[i].field != m_shownGame[i].field);
        if (!changed)
            continue;
        // Ticked with no value in its field (the options for all games give none): the value is
        // the player's to choose, whatever the options for all games hold.
        if (valued && now[i].checked && now[i].field.trimmed().isEmpty()) {
            m_ownAwaitingValue[i] = true;
            continue;
        }
        const bool wasAwaiting = std::exchange(m_ownAwaitingValue[i], false);
        if (wasAwaiting && !now[i].checked)
            continue; // unticked again before a value was chosen: nothing was written
        m_session->setGameOption(romSet, table[i], now[i]);
    }
}

void FormMain::resetPageOptions(OptionPage page)
{
    if (!m_gameScope)
        return;
    OptionMask rows{};
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        rows[i] = table[i].page == page;
    const auto refill = qScopeGuard([this] {
        if (m_gameScope && m_session->selected())
            showGameOptions();
    });
    if (page == OptionPage::Misc)
        m_session->setGameTuning(m_scopeSet, DosBoxTuning());
    m_session->resetGameOptions(m_scopeSet, rows);
}

void FormMain::buildTuningControls()
{
    m_dosBoxSettings = new GameDosBoxSettings(frames[std::size_t(OptionPage::Misc)], *m_session, commands());
    connect(m_dosBoxSettings, &GameDosBoxSettings::edited, this, &FormMain::showGameOptions);
    connect(&m_session->records(), &PlayerRecords::recordsChanged, this, &FormMain::showTuning);
}

void FormMain::showTuning()
{
    if (m_dosBoxSettings)
        m_dosBoxSettings->showFor(m_gameScope ? m_scopeSet : QString());
}

} // namespace kivrel
