#include "support/headlessdosbox.h"

using namespace Qt::Literals::StringLiterals;

namespace kivrel::test {

DosBoxProgramStart::Options headlessDosBox(const TempDosDir &tmp)
{
    tmp.write(u"test.conf"_s, "[sdl]\nfullscreen=false\noutput=surface\n[mixer]\nnosound=true\n[speaker]\n"
                              "pcspeaker=false\n[cpu]\ncycles=max\n");
    tmp.mkdir(u"home"_s);
    DosBoxProgramStart::Options options;
    options.cacheDir = tmp.host(u"cache"_s);
    options.confFile = tmp.host(u"test.conf"_s);
    options.environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
    options.environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
    options.environment.insert(u"HOME"_s, tmp.host(u"home"_s));
    return options;
}

} // namespace kivrel::test
