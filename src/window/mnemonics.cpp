/*
 * Looks up menus, actions and buttons below a window by object name and gives each the caption its
 * table row holds, translated. The table keeps untranslated literals, and translation happens when
 * the function runs, so the translator has to be installed by then. The objects must exist by then
 * too, with their names set, because a row that finds nothing is passed over without a word.
 */
#include "window/mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace kivrel {

namespace {

// Both pointers refer to string literals, so a row owns nothing and the table can be constexpr.
struct Mnemonic {
    const char *objectName;
    const char *caption; // the caption with its letter marked by "&"
};

// The menu bar's letters (F, R, A, V, G) hold in the whole window; a menu's own only while it is
// open; a page's buttons only while the page shows.
constexpr Mnemonic kMnemonics[] = {
    {"menuFile", QT_TRANSLATE_NOOP("kivrel::FormMain", "&File")},
    {"menuRevert", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Load")},
    {"menuSave", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Save")},
    {"menuExport", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Export My Games…")},
    {"menuExportRomList", QT_TRANSLATE_NOOP("kivrel::FormMain", "Export &ROM List…")},
    {"menuAddEmulator", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Add Emulator…")},
    {"menuEmulators", QT_TRANSLATE_NOOP("kivrel::FormMain", "E&mulators…")},
    {"menuExit", QT_TRANSLATE_NOOP("kivrel::FormMain", "E&xit")},
    {"menuRun", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Run Game")},
    {"menuAbout", QT_TRANSLATE_NOOP("kivrel::FormMain", "&About")},
    {"menuView", QT_TRANSLATE_NOOP("kivrel::FormMain", "&View")},
    {"menuFullScreen", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Full Screen")},
    {"menuGame", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Game")},
    {"menuRandom", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Random Game")},
    {"menuRunWith", QT_TRANSLATE_NOOP("kivrel::FormMain", "Run &with")},
    {"menuFavourite", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Favourite")},
    {"optShowAll", QT_TRANSLATE_NOOP("kivrel::FormMain", "Show A&ll ROMs")},
    {"optShowAvail", QT_TRANSLATE_NOOP("kivrel::FormMain", "Show Available R&OMs")},
    {"optShowWorking", QT_TRANSLATE_NOOP("kivrel::FormMain", "Show &Working ROMs")},
    {"optShowFavourites", QT_TRANSLATE_NOOP("kivrel::FormMain", "Show Favo&urites")},
    {"cmdReBuild", QT_TRANSLATE_NOOP("kivrel::FormMain", "Re&build List")},
    {"chkFavourite", QT_TRANSLATE_NOOP("kivrel::FormMain", "Favouri&te")},
    {"cmdCategoryFile", QT_TRANSLATE_NOOP("kivrel::FormMain", "catver.&ini…")},
    {"cmdHistoryFile", QT_TRANSLATE_NOOP("kivrel::FormMain", "&history.dat…")},
    {"cmdMameInfoFile", QT_TRANSLATE_NOOP("kivrel::FormMain", "mamei&nfo.dat…")},
    {"cmdSetPath", QT_TRANSLATE_NOOP("kivrel::FormMain", "Set &Mame Path")},
    {"cmdSave", QT_TRANSLATE_NOOP("kivrel::FormMain", "Save &Config")},
    {"cmdBuildDefault", QT_TRANSLATE_NOOP("kivrel::FormMain", "Make &Default")},
    {"cmdBuildRebuild", QT_TRANSLATE_NOOP("kivrel::FormMain", "Re&build List")},
    {"cmdBuildRemove", QT_TRANSLATE_NOOP("kivrel::FormMain", "Re&move")},
    {"cmdBuildForgetOptions", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Forget Refused Options")},
    {"cmdBuildClose", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Close")},
    {"cmdDone", QT_TRANSLATE_NOOP("kivrel::FormMain", "&Done!")},
};

} // namespace

// Replaces the whole caption, so a text set earlier on one of these objects is lost. The window
// must not be null.
void giveMnemonics(QWidget *window)
{
    for (const Mnemonic &m : kMnemonics) {
        const QString name = QString::fromLatin1(m.objectName);
        // The context has to equal the one in QT_TRANSLATE_NOOP, or the lookup misses and the
        // English text comes back. A translation carries its own "&", so its marked letter may
        // differ from the English one.
        const QString caption = QCoreApplication::translate("kivrel::FormMain", m.caption);
        // The search covers the whole tree below the window, and the first kind that matches ends
        // the row. "menuFavourite", for one, is an action that PlayerList's constructor makes as
        // the window's child, so it gets its letter only if that ran before.
        if (auto *menu = window->findChild<QMenu *>(name))
            menu->setTitle(caption);
        else if (auto *action = window->findChild<QAction *>(name))
            action->setText(caption);
        else if (auto *button = window->findChild<QAbstractButton *>(name))
            button->setText(caption);
    }
}

} // namespace kivrel
