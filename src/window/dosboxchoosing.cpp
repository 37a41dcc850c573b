// The DOSBox that runs the games, chosen on the System page: the DOSBox programs installed are
// looked for on a worker (each asked for its --version, see platform/dosboxlookup.cpp), listed in
// an editable list beside their kind and version, and the one chosen is handed to the program
// start, which speaks its dialect (platform/dosboxdialect.cpp), and kept in Kivrel-window.ini
// (through the settings object, catalogue/windowsettings.cpp). Until the worker answers, the kept choice is used as it
// was kept.

#include "catalogue/dosboxchoice.h"
#include "platform/workerpool.h"
#include "window/formmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtConcurrent>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

void FormMain::buildDosBoxChoice(QWidget *page)
{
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

    const DosBoxIdentity current = m_platform.programStart->dosBox();
    const std::optional<DosBoxIdentity> kept = m_session->settings().dosBox();
    if (kept && m_platform.dosBoxLookup)
        m_platform.programStart->useDosBox(*kept);
    const DosBoxIdentity shown = kept && m_platform.dosBoxLookup ? *kept : current;
    cboDosBox->setEditText(shown.command.isEmpty() ? u"dosbox"_s : shown.command);
    lblDosBox->setText(shown.displayName());
    if (!m_platform.dosBoxLookup) {
        cboDosBox->setEnabled(false);
        return;
    }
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

void FormMain::lookForDosBoxes()
{
    const DosBoxLookup *lookup = m_platform.dosBoxLookup;
    const std::optional<DosBoxIdentity> kept = m_session->settings().dosBox();
    const quint64 number = ++m_dosBoxLookups;
    lblDosBox->setText(tr("%1 (looking for DOSBox…)").arg(lblDosBox->text()));
    QtConcurrent::run(&workerPool(), [lookup, kept] {
        return findDosBoxChoices(*lookup, kept);
    }).then(this, [this, number](const DosBoxChoices &choices) {
        if (number != m_dosBoxLookups)
            return;
        cboDosBox->clear();
        for (const DosBoxIdentity &found : choices.installed)
            cboDosBox->addItem(tr("%1 — %2").arg(found.command, found.displayName()), found.command);
        cboDosBox->setEditText(choices.chosen.command);
        useDosBox(choices.chosen, false);
    });
}

void FormMain::chooseDosBox(const QString &command)
{
    if (command.isEmpty())
        return;
    cboDosBox->setEditText(command);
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

void FormMain::useDosBox(const DosBoxIdentity &identity, bool keep)
{
    m_platform.programStart->useDosBox(identity);
    QString shown = identity.displayName();
    if (!identity.found)
        shown = tr("%1: not found").arg(identity.command);
    else if (identity.kind == DosBoxKind::Unknown)
        shown = tr("%1, a kind Kivrel does not know: started as DOSBox 0.74").arg(shown);
    lblDosBox->setText(shown);
    if (keep && identity.found)
        m_session->settings().setDosBox(identity);
    // Said once for each command.
    const QString notice = dosBoxNotice(identity);
    if (!notice.isEmpty() && !m_dosBoxNoticesShown.contains(identity.command)) {
        m_dosBoxNoticesShown.append(identity.command);
        m_platform.messageBox->show(notice, messageTitle());
    }
}

} // namespace kivrel
