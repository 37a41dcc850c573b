// The emulator's error text: after a start that failed, and in a catalogue instead of a listing.

#include "catalogue/emulatortext.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

TEST(StartFailureTextTest, ErrorsAreShownWithoutProgressLines)
{
    const QByteArray missingRoms = "loading rom 0: pacman.6e\r\n"
                                   "loading rom 1: pacman.6f\r\n"
                                   "pacman.6h NOT FOUND\r\n"
                                   "pacman.6j has wrong checksum\r\n"
                                   "\r\n"
                                   "ERROR: required files are missing, the game cannot be run.\r\n";
    EXPECT_EQ(startFailureText(missingRoms),
              u"pacman.6h NOT FOUND\npacman.6j has wrong checksum\nERROR: required files are missing, the game "
              "cannot be run."_s);
    EXPECT_EQ(startFailureText("game \"zzz\" not supported\r\n"), u"game \"zzz\" not supported"_s);
    EXPECT_EQ(startFailureText("Load error: no DPMI - Get csdpmi*b.zip\r\n"),
              u"Load error: no DPMI - Get csdpmi*b.zip"_s);
    EXPECT_EQ(startFailureText("error: unknown option -blah\n"), u"error: unknown option -blah"_s);
    // Code page 437 text arrives as the player read it.
    EXPECT_EQ(startFailureText("caf\x82.rom NOT FOUND\r\n"), u"café.rom NOT FOUND"_s);
}

TEST(StartFailureTextTest, ANormalRunShowsNothing)
{
    EXPECT_EQ(startFailureText({}), std::nullopt);
    EXPECT_EQ(startFailureText("loading rom 0: gg1_1b.3p\r\nloading rom 1: gg1_2b.3m\r\n"), std::nullopt);
    // A warning the player answered is no failure.
    EXPECT_EQ(startFailureText("WARNING: This game has protection which is not fully emulated.\r\nType any key to "
                               "continue\r\n"),
              std::nullopt);
}

TEST(StartFailureTextTest, ALongListOfMissingFilesIsCut)
{
    QByteArray many;
    for (int i = 0; i < 50; ++i)
        many += "rom" + QByteArray::number(i) + ".bin NOT FOUND\r\n";
    const std::optional<QString> text = startFailureText(many);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->startsWith(u"rom0.bin NOT FOUND\n"_s));
    EXPECT_FALSE(text->contains(u"rom20.bin"_s));
    EXPECT_TRUE(text->endsWith(u"…"_s));
}

TEST(CatalogueErrorTextTest, TheEmulatorsMessageInsteadOfAListing)
{
    TempDosDir emu;
    const QString dir = emu.dos() + u'\\';
    FileSlot slot;
    const auto errorIn = [&](const QByteArray &bytes) {
        emu.write(u"QZFLIST.MGL"_s, bytes);
        return catalogueErrorText(slot, dir);
    };
    EXPECT_EQ(errorIn("Load error: no DPMI - Get csdpmi*b.zip\r\n"), u"Load error: no DPMI - Get csdpmi*b.zip"_s);
    EXPECT_EQ(errorIn("Illegal command: MAME.EXE.\r\n"), u"Illegal command: MAME.EXE."_s);
    EXPECT_FALSE(slot.isOpen());

    // Listings, with or without their header, even when a title reads like an error.
    EXPECT_EQ(errorIn("Name:     Description:\r\nerrorx    \"Error Unknown\"\r\n"), std::nullopt);
    EXPECT_EQ(errorIn("missing   \"Missing in Action\"\r\nunknown   \"The Unknown\"\r\n"), std::nullopt);
    EXPECT_EQ(errorIn("pacman    \"Pac-Man (Midway)\"\r\n"), std::nullopt);
    EXPECT_EQ(errorIn({}), std::nullopt);
    // No catalogue at all is the catalogue's own reading to report.
    EXPECT_EQ(catalogueErrorText(slot, emu.dos(u"elsewhere\\"_s)), std::nullopt);
    EXPECT_FALSE(slot.isOpen());
}
