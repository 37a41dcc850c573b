#include "catalogue/catalogue.h"

#include "window/formMain.h"

namespace kivrel {

// The game catalogue comes with its own listing code.
void ShowAllGames(FormMain &) {}
void ShowAvailableGames(FormMain &) {}
void SelectGame(FormMain &) {}
void RebuildGameList(FormMain &) {}

} // namespace kivrel
