#pragma once

#include "catalogue/gamemodel.h"
#include "support/controls.h"
#include "window/formmain.h"

#include <QAction>

namespace kivrel::test {

// Leaves the window as a selection of this game with its archive present leaves it: the game
// model lists the one game and holds it selected, and Run Game is enabled. The title defaults to
// the set name.
inline void selectAsIf(FormMain &w, const QString &romSet, const QString &title = {})
{
    GameListing games;
    games.append(title.isEmpty() ? romSet : title, romSet);
    w.session().games().setListing(std::move(games), GameModel::Shown::All);
    w.session().games().selectRow(0);
    control<QAction>(w, "menuRun")->setEnabled(true);
}

} // namespace kivrel::test
