#pragma once

#include "fuzzsupport.h"
#include "window/formmain.h"

namespace kivrel::fuzz {

// One headless main window on quiet platform services, its program folder the world's, kept for
// the whole run.
FormMain &window();

} // namespace kivrel::fuzz
