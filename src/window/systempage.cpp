/*
 * Builds the controls of one settings page inside a frame it is given, and keeps them in step with
 * the session and the program start. The location labels follow the session's signal, and the two
 * buttons pass their clicks on as signals of the page. A DOSBox goes from the list or the typed
 * text to a worker that identifies it, and comes back on the page's own thread. Both kinds of
 * worker job draw their number from one counter, so a late answer to an older request is dropped.
 */
#include "window/systempage.h"

#include "catalogue/dosboxchoice.h"
#include "catalogue/session.h"
#include "catalogue/windowsettings.h"
#include "platform/workerpool.h"
#include "window/formmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtConcurrent>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *created = new QLabel(text, parent);
    created->setObjectName(name);
    created->setTextFormat(Qt::PlainText); // folders from the location file are never markup
    return created;
}

} // namespace

// The location labels start empty and are filled at the session's first locationChanged after
// this, since showLocation is not called here.
SystemPage::SystemPage(QGroupBox *page, Session &session, const Platform &platform)
    : QObject(page), m_page(page), m_session(session), m_platform(platform)
{
    placeTw(label(page, u"lblMisc5"_s, tr("Current MAME Full Path:")), 120, 360, 1815, 255);
    lblMamePath = label(page, u"lblMamePath"_s, QString());
    placeTw(lblMamePath, 120, 600, 5295, 255);
    QLabel *dirCaption = label(page, u"lblMisc4"_s, tr("Current MAME Directory:"));
    placeTw(dirCaption, 120, 960, 1755, 195);
    dirCaption->adjustSize(); // this caption sizes itself to its text
    lblMameDir = label(page, u"lblMameDir"_s, QString());
    placeTw(lblMameDir, 120, 1200, 5295, 255);
    placeTw(label(page, u"lblMisc6"_s, tr("Current MAME Executable:")), 120, 1560, 2055, 255);
    lblMameExec = label(page, u"lblMameExec"_s, QString());
    placeTw(lblMameExec, 120, 1800, 5295, 255);
    // The location labels grow with their text up to the frame's edge; their text can be selected
    // and copied, with the keyboard too (Tab reaches them).
    for (QLabel *value : {lblMamePath, lblMameDir, lblMameExec}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        value->setFocusPolicy(Qt::StrongFocus);
    }

    cmdSetPath = new QPushButton(tr("Set Mame Path"), page);
    cmdSetPath->setObjectName(u"cmdSetPath"_s);
    placeTw(cmdSetPath, 1200, 3600, 1335, 495);
    connect(cmdSetPath, &QPushButton::clicked, this, &SystemPage::setPathClicked);
    cmdSave = new QPushButton(tr("Save Config"), page);
    cmdSave->setObjectName(u"cmdSave"_s);
    placeTw(cmdSave, 3120, 3600, 1335, 495);
    connect(cmdSave, &QPushButton::clicked, this, &SystemPage::saveClicked);
    buildDosBoxChoice();
    connect(&m_session, &Session::locationChanged, this, &SystemPage::showLocation);
}

void SystemPage::showLocation()
{
    const Location &shown = m_session.location();
    lblMamePath->setText(shown.path);
    lblMameDir->setText(shown.dir);
    lblMameExec->setText(shown.exec);
}

void SystemPage::buildDosBoxChoice()
{
    QGroupBox *page = m_page;
    auto *caption = new QLabel(tr("DOSBox:"), page);
    caption->setObjectName(u"lblDosBoxCaption"_s);
    caption->setTextFormat(Qt::PlainText);
    placeTw(caption, 120, 2160, 1815, 255);
    cboDosBox = new QComboBox(page);
    cboDosBox->setObjectName(u"cboDosBox"_s);
    cboDosBox->setEditable(true);
    cboDosBox->setInsertPolicy(QComboBox::NoInsert);
    cboDosBox->setToolTip(tr("The DOSBox that runs the games: one found on this system, or a command such as "
                             "\"flatpak run io.github.dosbox-staging\"."));
    placeTw(cboDosBox, 120, 2400, 5295, 330);
    caption->setBuddy(cboDosBox);
    lblDosBox = new QLabel(page);
    lblDosBox->setObjectName(u"lblDosBox"_s);
    lblDosBox->setTextFormat(Qt::PlainText);
    lblDosBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    placeTw(lblDosBox, 120, 2820, 5295, 255);

    // Read before useDosBox below can replace it: this is what the page shows when no choice is
    // kept or there is no lookup.
    const DosBoxIdentity current = m_platform.programStart->dosBox();
    const std::optional<DosBoxIdentity> kept = m_session.settings().dosBox();
    if (kept && m_platform.dosBoxLookup)
        m_platform.programStart->useDosBox(*kept);
    const DosBoxIdentity shown = kept && m_platform.dosBoxLookup ? *kept : current;
    cboDosBox->setEditText(shown.command.isEmpty() ? u"dosbox"_s : shown.command);
    lblDosBox->setText(shown.displayName());
    // Without a lookup nothing is connected and no job starts, so lookForDosBoxes and chooseDosBox
    // can use the pointer without testing it.
    if (!m_platform.dosBoxLookup) {
        cboDosBox->setEnabled(false);
        return;
    }
    // The signal activated comes from the player's action alone, so filling the list in
    // lookForDosBoxes does not choose anything.
    connect(cboDosBox, &QComboBox::activated, this,
            [this](int index) { chooseDosBox(cboDosBox->itemData(index).toString()); });
    // A command typed, or an item of the list as it shows ("dosbox — DOSBox 0.74-3"): its command.
    connect(cboDosBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString text = cboDosBox->currentText().trimmed();
        const int item = cboDosBox->findText(text);
        chooseDosBox(item >= 0 ? cboDosBox->itemData(item).toString() : text);
    });
    lookForDosBoxes();
}

void SystemPage::lookForDosBoxes()
{
    const DosBoxLookup *lookup = m_platform.dosBoxLookup;
    const std::optional<DosBoxIdentity> kept = m_session.settings().dosBox();
    // If this is job 1 and the player enters a command before it answers, chooseDosBox makes the
    // counter 2; answer 1 then no longer matches and cannot replace the player's choice.
    const quint64 number = ++m_dosBoxLookups;
    lblDosBox->setText(tr("%1 (looking for DOSBox…)").arg(lblDosBox->text()));
    // The worker gets the pointer and a copy of the kept choice, never the page. Given this as
    // context, the continuation runs on the page's thread, and not at all once the page is gone.
    QtConcurrent::run(&workerPool(), [lookup, kept] {
        return findDosBoxChoices(*lookup, kept);
    }).then(this, [this, number](const DosBoxChoices &choices) {
        if (number != m_dosBoxLookups)
            return;
        cboDosBox->clear();
        for (const DosBoxIdentity &found : choices.installed)
            cboDosBox->addItem(tr("%1 — %2").arg(found.command, found.displayName()), found.command);
        // Needed after the filling: the first item added to an empty list becomes current and puts
        // its whole text, command and name, into the edit field.
        cboDosBox->setEditText(choices.chosen.command);
        useDosBox(choices.chosen, false);
    });
}

// Takes a bare command, asks a worker what it is and leaves the rest to useDosBox. Until the
// answer comes, the program start keeps the DOSBox it had.
void SystemPage::chooseDosBox(const QString &command)
{
    if (command.isEmpty())
        return;
    cboDosBox->setEditText(command);
    // Leaving the field also ends an edit, so an unchanged command arrives here often; it needs no
    // worker.
    if (command == m_platform.programStart->dosBox().command)
        return;
    const DosBoxLookup *lookup = m_platform.dosBoxLookup;
    const quint64 number = ++m_dosBoxLookups;
    lblDosBox->setText(tr("Asking %1 which DOSBox it is…").arg(command));
    QtConcurrent::run(&workerPool(), [lookup, command] {
        return lookup->identify(command);
    }).then(this, [this, number](const DosBoxIdentity &identity) {
        if (number == m_dosBoxLookups)
            useDosBox(identity, true);
    });
}

// Both kinds of answer end here. With keep false, as after the first lookup, the settings are left
// alone.
void SystemPage::useDosBox(const DosBoxIdentity &identity, bool keep)
{
    m_platform.programStart->useDosBox(identity);
    QString shown = identity.displayName();
    // Tested before the kind, so a command that was not found is reported as such whatever its
    // kind says.
    if (!identity.found)
        shown = tr("%1: not found").arg(identity.command);
    else if (identity.kind == DosBoxKind::Unknown)
        shown = tr("%1, a kind Kivrel does not know: started as DOSBox 0.74").arg(shown);
    lblDosBox->setText(shown);
    // A command that was not found is still handed to the program start above, but the settings
    // hold on to the earlier choice for the next start.
    if (keep && identity.found)
        m_session.settings().setDosBox(identity);
    // Said once for each command.
    const QString notice = dosBoxNotice(identity);
    if (!notice.isEmpty() && !m_dosBoxNoticesShown.contains(identity.command)) {
        m_dosBoxNoticesShown.append(identity.command);
        m_platform.messageBox->show(notice, FormMain::messageTitle());
    }
}

} // namespace kivrel
