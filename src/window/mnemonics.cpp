#include "window/mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace kivrel {

namespace {

struct Mnemonic {
    const char *objectName;
    const char *caption; // the caption with its letter marked by "&"
};

// The menu bar's letters (F, R, A, V, G) hold in the whole window; a menu's own only while it is
// open; a page's buttons only while the page shows.
constexpr Mnemonic kMnemonics[] = {
    {"menuFile", QT_TRANSLATE_NOOP("FormMain", "&File")},
    {"menuRevert", QT_TRANSLATE_NOOP("FormMain", "&Load")},
    {"menuSave", QT_TRANSLATE_NOOP("FormMain", "&Save")},
    {"menuExport", QT_TRANSLATE_NOOP("FormMain", "&Export My Games…")},
    {"menuExportRomList", QT_TRANSLATE_NOOP("FormMain", "Export &ROM List…")},
    {"menuAddEmulator", QT_TRANSLATE_NOOP("FormMain", "&Add Emulator…")},
    {"menuEmulators", QT_TRANSLATE_NOOP("FormMain", "E&mulators…")},
    {"menuExit", QT_TRANSLATE_NOOP("FormMain", "E&xit")},
    {"menuRun", QT_TRANSLATE_NOOP("FormMain", "&Run Game")},
    {"menuAbout", QT_TRANSLATE_NOOP("FormMain", "&About")},
    {"menuView", QT_TRANSLATE_NOOP("FormMain", "&View")},
    {"menuFullScreen", QT_TRANSLATE_NOOP("FormMain", "&Full Screen")},
    {"menuGame", QT_TRANSLATE_NOOP("FormMain", "&Game")},
    {"menuRandom", QT_TRANSLATE_NOOP("FormMain", "&Random Game")},
    {"menuRunWith", QT_TRANSLATE_NOOP("FormMain", "Run &with")},
    {"menuFavourite", QT_TRANSLATE_NOOP("FormMain", "&Favourite")},
    {"optShowAll", QT_TRANSLATE_NOOP("FormMain", "Show A&ll ROMs")},
    {"optShowAvail", QT_TRANSLATE_NOOP("FormMain", "Show Available R&OMs")},
    {"optShowWorking", QT_TRANSLATE_NOOP("FormMain", "Show &Working ROMs")},
    {"optShowFavourites", QT_TRANSLATE_NOOP("FormMain", "Show Favo&urites")},
    {"cmdReBuild", QT_TRANSLATE_NOOP("FormMain", "Re&build List")},
    {"chkFavourite", QT_TRANSLATE_NOOP("FormMain", "Favouri&te")},
    {"cmdCategoryFile", QT_TRANSLATE_NOOP("FormMain", "catver.&ini…")},
    {"cmdSetPath", QT_TRANSLATE_NOOP("FormMain", "Set &Mame Path")},
    {"cmdSave", QT_TRANSLATE_NOOP("FormMain", "Save &Config")},
    {"cmdBuildDefault", QT_TRANSLATE_NOOP("FormMain", "Make &Default")},
    {"cmdBuildRebuild", QT_TRANSLATE_NOOP("FormMain", "Re&build List")},
    {"cmdBuildRemove", QT_TRANSLATE_NOOP("FormMain", "Re&move")},
    {"cmdBuildClose", QT_TRANSLATE_NOOP("FormMain", "&Close")},
    {"cmdDone", QT_TRANSLATE_NOOP("FormMain", "&Done!")},
};

} // namespace

void giveMnemonics(QWidget *window)
{
    for (const Mnemonic &m : kMnemonics) {
        const QString name = QString::fromLatin1(m.objectName);
        const QString caption = QCoreApplication::translate("FormMain", m.caption);
        if (auto *menu = window->findChild<QMenu *>(name))
            menu->setTitle(caption);
        else if (auto *action = window->findChild<QAction *>(name))
            action->setText(caption);
        else if (auto *button = window->findChild<QAbstractButton *>(name))
            button->setText(caption);
    }
}

} // namespace kivrel
