/*
 * Fills a table with one row per build of the session, where the row number is the index the
 * session knows the build by and row 0 is the default. Buttons and in-place edits turn the
 * selected or edited row back into that index and either call the session or emit a signal for the
 * window to act on. The session's change signals lead back to showBuilds, which refills the whole
 * table. One flag, m_showing, is shared by the refill and the edit handler, so that neither sets
 * off the other while it works.
 */
#include "window/formbuilds.h"

#include "catalogue/session.h"
#include "window/formmain.h"
#include "window/mnemonics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The header labels in the constructor follow this order, and ColumnCount stays last so that it
// equals the number of columns. A new column needs a place here, a label there and a cell in
// showBuilds.
enum Column { NameColumn, VersionColumn, FolderColumn, ListedColumn, LeftOutColumn, ColumnCount };

// A cell of outside text (a folder's name, a version the emulator printed): shown as it is,
// bounded, and not editable.
QTableWidgetItem *readOnlyCell(const QString &text)
{
    // A text of 400 characters becomes its first 300 and an ellipsis, in the tooltip as well as in
    // the cell.
    auto *item = new QTableWidgetItem(plainLabelText(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setToolTip(plainLabelText(text));
    return item;
}

} // namespace

// The session is kept by reference and must outlive the dialog. The widgets are made before the
// signals are connected, and showBuilds comes last because it uses nearly all of them.
FormBuilds::FormBuilds(Session &session, std::function<void(const std::function<void()> &)> run, QWidget *parent)
    : QDialog(parent), m_session(session), m_run(std::move(run))
{
    setObjectName(u"formBuilds"_s);
    setWindowTitle(tr("Emulators"));
    tblBuilds = new QTableWidget(0, ColumnCount, this);
    tblBuilds->setObjectName(u"tblBuilds"_s);
    tblBuilds->setAccessibleName(tr("Emulators"));
    tblBuilds->setHorizontalHeaderLabels(
        {tr("Name"), tr("Version"), tr("Folder"), tr("Listing made"), tr("Options it does not know")});
    tblBuilds->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblBuilds->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers hold for the whole table; what limits editing to name and version is the flag
    // that readOnlyCell takes off the other cells.
    tblBuilds->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    tblBuilds->horizontalHeader()->setStretchLastSection(true);
    // The rows' header marks the default build.
    tblBuilds->verticalHeader()->setVisible(true);
    // Two builds' folders differ most at their ends: a long one is cut in its middle.
    tblBuilds->setTextElideMode(Qt::ElideMiddle);
    tblBuilds->setWordWrap(false);
    // Tab leaves the table for the buttons; the arrows move between its cells.
    tblBuilds->setTabKeyNavigation(false);

    const auto button = [this](const QString &text, const QString &name) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(name);
        return made;
    };
    cmdBuildDefault = button(tr("Make Default"), u"cmdBuildDefault"_s);
    cmdBuildRebuild = button(tr("Rebuild List"), u"cmdBuildRebuild"_s);
    cmdBuildRemove = button(tr("Remove"), u"cmdBuildRemove"_s);
    cmdBuildClose = button(tr("Close"), u"cmdBuildClose"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *each : {cmdBuildDefault, cmdBuildRebuild, cmdBuildRemove})
        buttons->addWidget(each);
    buttons->addStretch();
    buttons->addWidget(cmdBuildClose);
    // The selected build's folder whole, for the keyboard and a screen reader as for the eye.
    txtBuildFolder = new QLineEdit(this);
    txtBuildFolder->setObjectName(u"txtBuildFolder"_s);
    txtBuildFolder->setReadOnly(true);
    auto *folderCaption = new QLabel(tr("Folder:"), this);
    folderCaption->setBuddy(txtBuildFolder);
    txtBuildFolder->setAccessibleName(tr("Folder"));
    auto *folderLine = new QHBoxLayout;
    folderLine->addWidget(folderCaption);
    folderLine->addWidget(txtBuildFolder, 1);
    // The options the selected build refused: they stay off its launch line until forgotten.
    lblBuildRefused = new QLabel(this);
    lblBuildRefused->setObjectName(u"lblBuildRefused"_s);
    lblBuildRefused->setTextFormat(Qt::PlainText);
    lblBuildRefused->setWordWrap(true);
    cmdBuildForgetOptions = button(tr("Forget Refused Options"), u"cmdBuildForgetOptions"_s);
    cmdBuildForgetOptions->setToolTip(tr("The options this build refused go on its launch line again"));
    auto *refused = new QHBoxLayout;
    refused->addWidget(lblBuildRefused, 1);
    refused->addWidget(cmdBuildForgetOptions);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tblBuilds);
    layout->addLayout(folderLine);
    layout->addLayout(refused);
    layout->addLayout(buttons);
    resize(640, 260);

    connect(tblBuilds, &QTableWidget::itemSelectionChanged, this, &FormBuilds::showButtons);
    connect(tblBuilds, &QTableWidget::itemSelectionChanged, this, &FormBuilds::showSelectedFolder);
    // This signal comes for cells set by the program as well as for those the player edits;
    // cellEdited tells them apart by m_showing.
    connect(tblBuilds, &QTableWidget::itemChanged, this, &FormBuilds::cellEdited);
    connect(cmdBuildDefault, &QPushButton::clicked, this, [this] {
        // The index is read before the command runs, since a change of default can change which
        // build an index stands for.
        const qsizetype build = selectedBuild();
        m_run([this, build] { m_session.makeDefaultBuild(build); });
        emit listChanged();
    });
    connect(cmdBuildRebuild, &QPushButton::clicked, this, [this] {
        // Row 0 passes: the default build can be rebuilt too. Only -1, no selection, is dropped.
        if (const qsizetype build = selectedBuild(); build >= 0)
            emit rebuildWanted(build);
    });
    connect(cmdBuildRemove, &QPushButton::clicked, this, [this] {
        // Leaves out both -1 (nothing selected) and 0 (the default build), the same rule by which
        // showButtons enables the button.
        if (const qsizetype build = selectedBuild(); build > 0)
            emit removeWanted(build);
    });
    connect(cmdBuildForgetOptions, &QPushButton::clicked, this, [this] {
        // Needs no check of its own: showRefusedOptions enables the button only for a row with a
        // build that has refused options.
        const qsizetype build = selectedBuild();
        m_run([this, build] { m_session.forgetUnknownOptions(build); });
    });
    connect(cmdBuildClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_session, &Session::buildsChanged, this, &FormBuilds::showBuilds);
    connect(&m_session, &Session::locationChanged, this, &FormBuilds::showBuilds);
    giveMnemonics(this);
    showBuilds();
}

qsizetype FormBuilds::selectedBuild() const
{
    // With whole rows selected one at a time, all the items returned lie in the same row, so the
    // first one gives the build.
    const QList<QTableWidgetItem *> items = tblBuilds->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

void FormBuilds::showBuilds()
{
    // Also turns away a session signal that arrives while cellEdited is calling the session; that
    // edit queues its own refill.
    if (m_showing)
        return;
    // The selection is remembered as a row number, because the refill replaces the items.
    const qsizetype selected = selectedBuild();
    // Stays set until the last cell is in: each setItem emits itemChanged, which would otherwise
    // reach the session as if the player had typed it.
    m_showing = true;
    const std::vector<Build> &builds = m_session.builds();
    tblBuilds->setRowCount(int(builds.size()));
    const QLocale locale;
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const Build &build = builds[i];
        const int row = int(i);
        // Until the player gives it a name, a build is called by its version (in italics).
        auto *name = new QTableWidgetItem(build.name.isEmpty() ? plainLabelText(build.version) : build.name);
        QFont nameFont = name->font();
        nameFont.setItalic(build.name.isEmpty());
        name->setFont(nameFont);
        name->setToolTip(build.name.isEmpty() ? tr("Its version, until you give it a name") : QString());
        tblBuilds->setItem(row, NameColumn, name);
        // A plain item, unlike the cells from readOnlyCell, so it stays editable, as the name
        // does.
        auto *version = new QTableWidgetItem(plainLabelText(build.version));
        version->setToolTip(build.versionTyped ? tr("As you typed it; clear it to take the one the emulator prints")
                                               : tr("As the emulator printed it; type another if it is wrong"));
        tblBuilds->setItem(row, VersionColumn, version);
        auto *mark = new QTableWidgetItem(i == 0 ? tr("Default") : QString());
        mark->setToolTip(i == 0 ? tr("The default build: the one the location file names") : QString());
        tblBuilds->setVerticalHeaderItem(row, mark);
        tblBuilds->setItem(row, FolderColumn, readOnlyCell(build.location.path));
        tblBuilds->setItem(row, ListedColumn,
                           readOnlyCell(build.listed.isValid()
                                            ? locale.toString(build.listed.toLocalTime(), QLocale::ShortFormat)
                                            : tr("not yet")));
        // The options are kept without their dash: "a" and "b" are shown as "-a -b".
        QStringList leftOut;
        for (const QString &option : build.unknownOptions)
            leftOut.append(u"-"_s + option);
        tblBuilds->setItem(row, LeftOutColumn, readOnlyCell(leftOut.join(u' ')));
    }
    m_showing = false;
    // With three builds and row 2 selected, removing that build leaves a size of 2, so 2 < 2 fails
    // and row 0 is selected. Had row 1 been removed instead, row 1 would stay selected and show
    // the build that moved up.
    if (selected >= 0 && selected < qsizetype(builds.size()))
        tblBuilds->selectRow(int(selected));
    else
        tblBuilds->selectRow(0);
    // Called directly because selecting a row that is already selected emits no signal, while the
    // build behind it may have changed.
    showButtons();
    showSelectedFolder();
}

void FormBuilds::showButtons()
{
    const qsizetype build = selectedBuild();
    // The default build stays until another is made the default.
    cmdBuildDefault->setEnabled(build > 0);
    cmdBuildRemove->setEnabled(build > 0);
    cmdBuildRebuild->setEnabled(build >= 0);
    // Goes along with the buttons, so a new selection and a refill both renew the refused options.
    showRefusedOptions();
}

void FormBuilds::showRefusedOptions()
{
    const qsizetype build = selectedBuild();
    const std::vector<Build> &builds = m_session.builds();
    // The table can still hold a row for a build the session has already dropped, until the
    // refill, so the index is checked against the session's list before use.
    const bool known = build >= 0 && std::size_t(build) < builds.size();
    QStringList named;
    if (known) {
        for (const QString &option : builds[std::size_t(build)].unknownOptions)
            named.append(u"-"_s + option);
    }
    // Empty with no build, one sentence when nothing was refused, another naming the options
    // otherwise. The list is indexed only in the branches where known is true.
    lblBuildRefused->setText(
        !known ? QString()
        : named.isEmpty()
            ? tr("%1 has refused no option.").arg(builds[std::size_t(build)].label())
            : tr("%1 refused %2: left off its launch line.").arg(builds[std::size_t(build)].label(), named.join(u' ')));
    // The finished sentence is cut as a whole, so a long label and a long list of options together
    // stay within the bound.
    lblBuildRefused->setText(plainLabelText(lblBuildRefused->text()));
    // The list is empty for an unknown build too, so this one test covers both cases.
    cmdBuildForgetOptions->setEnabled(!named.isEmpty());
}

void FormBuilds::cellEdited(QTableWidgetItem *item)
{
    if (m_showing)
        return;
    const int column = item->column();
    if (column != NameColumn && column != VersionColumn)
        return;
    // The table is shown again once the edit has ended (the cell edited is one it replaces): the
    // name or version as the session keeps it (spaces and controls left out), the name its
    // version when cleared.
    m_showing = true;
    // While m_showing is set, a buildsChanged from these calls cannot refill the table and delete
    // the item whose edit is still under way.
    if (column == NameColumn)
        m_session.renameBuild(item->row(), item->text());
    else
        m_session.typeBuildVersion(item->row(), item->text());
    m_showing = false;
    // Queued, so it runs from the event loop after this handler has returned, when m_showing is
    // clear again and the item may be replaced.
    QMetaObject::invokeMethod(this, &FormBuilds::showBuilds, Qt::QueuedConnection);
}

void FormBuilds::showSelectedFolder()
{
    const qsizetype build = selectedBuild();
    const std::vector<Build> &builds = m_session.builds();
    // No selection, or a row past the session's list, empties the field rather than leaving the
    // last folder in it.
    txtBuildFolder->setText(build >= 0 && build < qsizetype(builds.size())
                                ? plainLabelText(builds[std::size_t(build)].location.path)
                                : QString());
    // Setting the text leaves the cursor at its end; moving it back shows a long path from its
    // beginning.
    txtBuildFolder->setCursorPosition(0);
}

} // namespace kivrel
