#include "scripts/infoscript.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

TEST(InfoScript, AsksForTheInformationThenHandsOverToTheCatalogueScript)
{
    EXPECT_EQ(infoScriptLines(u"C:\\Program Files\\Games\\MAME\\"_s, u"MAME.EXE"_s),
              (QStringList{u"CLS"_s, u"ECHO OFF"_s, u"CLS"_s, u"C:\\"_s, u"CD \\"_s, u"CD Progra~1"_s, u"CD Games"_s,
                           u"CD MAME"_s, u"MAME.EXE -HELP > QZFHELP.TXT"_s, u"MAME.EXE -LISTINFO > QZFINFO.TXT"_s,
                           u"MAME.EXE -LISTCLONES > QZFCLONE.TXT"_s, u"MAKELIST.BAT"_s}));
    EXPECT_EQ(infoScriptPath(u"C:\\EMU\\"_s), u"C:\\EMU\\MAKEINFO.BAT"_s);
    EXPECT_EQ(infoFilePath(u"C:\\EMU\\"_s), u"C:\\EMU\\QZFINFO.TXT"_s);
    EXPECT_EQ(clonesFilePath(u"C:\\EMU\\"_s), u"C:\\EMU\\QZFCLONE.TXT"_s);
    EXPECT_EQ(helpFilePath(u"C:\\EMU\\"_s), u"C:\\EMU\\QZFHELP.TXT"_s);
}
