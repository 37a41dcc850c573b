#pragma once

#include "catalogue/supportfiles.h"
#include "window/commands.h"

#include <QObject>

namespace kivrel {

class GameDetailsPanel;
class Session;

// Browsing a large collection: the game list's filters as the details panel offers them (held by
// the session, shown from it and chosen into it), the support files chosen (catver.ini, where the
// categories come from, history.dat, mameinfo.dat), and the selected game's history text with
// where it is read from.
class FilterChoice : public QObject {
    Q_OBJECT

public:
    FilterChoice(GameDetailsPanel *details, Session &session, const Platform &platform, Commands commands);

    // The selected game's history, from the support files; none while the game is not listed.
    void showHistory(bool listed);

private:
    void showFilters();
    void filtersChosen();
    void chooseSupportFile(SupportFile file);

    GameDetailsPanel *gameDetails;
    Session &m_session;
    const Platform &m_platform;
    Commands m_commands;
};

} // namespace kivrel
