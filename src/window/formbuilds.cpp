#include "window/formbuilds.h"

#include "catalogue/session.h"
#include "window/formmain.h"
#include "window/mnemonics.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

enum Column { NameColumn, VersionColumn, FolderColumn, ListedColumn, LeftOutColumn, ColumnCount };

// A cell of outside text (a folder's name, a version the emulator printed): shown as it is,
// bounded, and not editable.
QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(plainLabelText(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setToolTip(plainLabelText(text));
    return item;
}

} // namespace

FormBuilds::FormBuilds(Session &session, std::function<void(const std::function<void()> &)> run, QWidget *parent)
    : QDialog(parent), m_session(session), m_run(std::move(run))
{
    setObjectName(u"formBuilds"_s);
    setWindowTitle(u"Emulators"_s);
    tblBuilds = new QTableWidget(0, ColumnCount, this);
    tblBuilds->setObjectName(u"tblBuilds"_s);
    tblBuilds->setAccessibleName(u"Emulators"_s);
    tblBuilds->setHorizontalHeaderLabels(
        {u"Name"_s, u"Version"_s, u"Folder"_s, u"Listing made"_s, u"Options it does not know"_s});
    tblBuilds->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblBuilds->setSelectionMode(QAbstractItemView::SingleSelection);
    tblBuilds->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::SelectedClicked);
    tblBuilds->horizontalHeader()->setStretchLastSection(true);
    tblBuilds->verticalHeader()->setVisible(false);
    // Tab leaves the table for the buttons; the arrows move between its cells.
    tblBuilds->setTabKeyNavigation(false);

    const auto button = [this](const QString &text, const QString &name) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(name);
        return made;
    };
    cmdBuildDefault = button(u"Make Default"_s, u"cmdBuildDefault"_s);
    cmdBuildRebuild = button(u"Rebuild List"_s, u"cmdBuildRebuild"_s);
    cmdBuildRemove = button(u"Remove"_s, u"cmdBuildRemove"_s);
    cmdBuildClose = button(u"Close"_s, u"cmdBuildClose"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *each : {cmdBuildDefault, cmdBuildRebuild, cmdBuildRemove})
        buttons->addWidget(each);
    buttons->addStretch();
    buttons->addWidget(cmdBuildClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tblBuilds);
    layout->addLayout(buttons);
    resize(640, 260);

    connect(tblBuilds, &QTableWidget::itemSelectionChanged, this, &FormBuilds::showButtons);
    connect(tblBuilds, &QTableWidget::itemChanged, this, &FormBuilds::nameEdited);
    connect(cmdBuildDefault, &QPushButton::clicked, this, [this] {
        const qsizetype build = selectedBuild();
        m_run([this, build] { m_session.makeDefaultBuild(build); });
        emit listChanged();
    });
    connect(cmdBuildRebuild, &QPushButton::clicked, this, [this] {
        if (const qsizetype build = selectedBuild(); build >= 0)
            emit rebuildWanted(build);
    });
    connect(cmdBuildRemove, &QPushButton::clicked, this, [this] {
        m_session.removeBuild(selectedBuild());
        emit listChanged();
    });
    connect(cmdBuildClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_session, &Session::buildsChanged, this, &FormBuilds::showBuilds);
    connect(&m_session, &Session::locationChanged, this, &FormBuilds::showBuilds);
    giveMnemonics(this);
    showBuilds();
}

qsizetype FormBuilds::selectedBuild() const
{
    const QList<QTableWidgetItem *> items = tblBuilds->selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

void FormBuilds::showBuilds()
{
    if (m_showing)
        return;
    const qsizetype selected = selectedBuild();
    m_showing = true;
    const std::vector<Build> &builds = m_session.builds();
    tblBuilds->setRowCount(int(builds.size()));
    const QLocale locale;
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const Build &build = builds[i];
        const int row = int(i);
        auto *name = new QTableWidgetItem(build.name);
        name->setToolTip(i == 0 ? u"The default build: the one the location file names"_s : QString());
        tblBuilds->setItem(row, NameColumn, name);
        tblBuilds->setItem(row, VersionColumn, readOnlyCell(build.version));
        tblBuilds->setItem(row, FolderColumn, readOnlyCell(build.location.path));
        tblBuilds->setItem(row, ListedColumn,
                           readOnlyCell(build.listed.isValid()
                                            ? locale.toString(build.listed.toLocalTime(), QLocale::ShortFormat)
                                            : u"not yet"_s));
        QStringList leftOut;
        for (const QString &option : build.unknownOptions)
            leftOut.append(u"-"_s + option);
        tblBuilds->setItem(row, LeftOutColumn, readOnlyCell(leftOut.join(u' ')));
    }
    m_showing = false;
    if (selected >= 0 && selected < qsizetype(builds.size()))
        tblBuilds->selectRow(int(selected));
    else
        tblBuilds->selectRow(0);
    showButtons();
}

void FormBuilds::showButtons()
{
    const qsizetype build = selectedBuild();
    // The default build stays until another is made the default.
    cmdBuildDefault->setEnabled(build > 0);
    cmdBuildRemove->setEnabled(build > 0);
    cmdBuildRebuild->setEnabled(build >= 0);
}

void FormBuilds::nameEdited(QTableWidgetItem *item)
{
    if (m_showing || item->column() != NameColumn)
        return;
    // The name as the session keeps it (spaces and controls left out) shows in the cell.
    m_showing = true;
    m_session.renameBuild(item->row(), item->text());
    item->setText(m_session.builds()[std::size_t(item->row())].name);
    m_showing = false;
}

} // namespace kivrel
