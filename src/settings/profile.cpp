#include "settings/profile.h"

#include "window/formMain.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

QString profilePath(const FormMain &w)
{
    return w.platform().programDir->dosPath() + u"\\Kivrel.cfg"_s;
}

// The option profile comes with the option pages.
void SaveProfile(FormMain &) {}
void LoadProfile(FormMain &) {}

} // namespace kivrel
