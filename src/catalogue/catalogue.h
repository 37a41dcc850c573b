#pragma once

namespace kivrel {

class FormMain;

// The game list of the Games page, filled from the catalogue file "QZFLIST.MGL" in the emulator's
// folder; the selection; the rebuild through the catalogue script.
void ShowAllGames(FormMain &w);
void ShowAvailableGames(FormMain &w);
void SelectGame(FormMain &w);
void RebuildGameList(FormMain &w);

} // namespace kivrel
