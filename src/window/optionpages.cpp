#include "window/optionpages.h"

#include "window/formMain.h"

namespace kivrel {

// The option pages' controls come with the option pages themselves.
void buildOptionPages(FormMain &) {}
void fillNumericLists(FormMain &) {}

} // namespace kivrel
