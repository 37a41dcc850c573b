#pragma once

namespace kivrel {

class FormMain;

// Builds the controls of the six option pages into their frames and connects their rules.
void buildOptionPages(FormMain &w);

// Fills the six numeric choice lists (start-up's first step).
void fillNumericLists(FormMain &w);

} // namespace kivrel
