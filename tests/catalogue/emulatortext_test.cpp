// The emulator's words: whether a game's end is worth a message (by its exit code, never by its
// words), what the message quotes of them and how much, and a catalogue holding an error.

#include "catalogue/emulatortext.h"

#include "support/bounds.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

const QByteArray missingRoms = "loading rom 0: pacman.6e\r\n"
                               "loading rom 1: pacman.6f\r\n"
                               "pacman.6h NOT FOUND\r\n"
                               "pacman.6j has wrong checksum\r\n"
                               "\r\n"
                               "ERROR: required files are missing, the game cannot be run.\r\n";

EmulatorEnd ended(std::optional<int> code, QByteArray output, bool cut = false)
{
    return EmulatorEnd{code, std::move(output), cut};
}

QStringList numbered(int count, const QString &text = u"line %1"_s)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(text.arg(i));
    return lines;
}

} // namespace

TEST(GameEndTextTest, OnlyAnEndWithACodeOtherThanZeroIsAFailedStart)
{
    const QString said = u"\"Pac-Man\" (pacman) did not start. The emulator said:\n\n"_s;
    const QString unread = u"\"Pac-Man\" (pacman) did not start: the emulator ended with code %1, and Kivrel could "
                           "not read what it wrote."_s;
    struct Case {
        const char *name;
        EmulatorEnd end;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"missing files", ended(1, missingRoms),
         said + u"pacman.6h NOT FOUND\npacman.6j has wrong checksum\nERROR: required files are missing, the game "
                "cannot be run."_s},
        {"a set it does not know", ended(1, "game \"zzz\" not supported\r\n"), said + u"game \"zzz\" not supported"_s},
        {"no DPMI host, LF only", ended(255, "Load error: no DPMI - Get csdpmi*b.zip\n"),
         said + u"Load error: no DPMI - Get csdpmi*b.zip"_s},
        {"code page 437", ended(1, "caf\x82.rom NOT FOUND\r\n"), said + u"café.rom NOT FOUND"_s},
        // A note that reads like an error, then a normal end: the game ran.
        {"a warning, then 0", ended(0, "There are known problems with this game: cocktail mode is not supported.\r\n"),
         std::nullopt},
        {"ran, printing nothing", ended(0, {}), std::nullopt},
        // DOSBox closed or killed mid-game: nothing is claimed, whatever was printed.
        {"no code recorded", ended(std::nullopt, missingRoms), std::nullopt},
        // A failed end whose words say nothing an error would: they are shown all the same.
        {"words without an error mark", ended(3, "Bye.\r\n"), said + u"Bye."_s},
        {"only progress lines", ended(1, "loading rom 0: gg1_1b.3p\r\n"), said + u"loading rom 0: gg1_1b.3p"_s},
        // Never an empty quote after "The emulator said:".
        {"nothing written", ended(1, {}), unread.arg(1)},
        {"only blank lines", ended(2, "\r\n  \r\n\t\r\n"), unread.arg(2)},
        {"control bytes named", ended(1, QByteArrayLiteral("\x1b[31mERROR\x1b[0m: bad\x00 file\x1a\r\n\x07\r\n")),
         said + u"<ESC>[31mERROR<ESC>[0m: bad<NUL> file^Z\n^G"_s},
        {"tabs as spaces", ended(1, "rom\tNOT FOUND\r\n"), said + u"rom NOT FOUND"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QuotingText> text = gameEndText(u"\"Pac-Man\" (pacman)"_s, c.end);
        EXPECT_EQ(text ? std::optional(text->joined()) : std::nullopt, c.text);
        // The emulator's words are the quote, apart from Kivrel's own.
        if (text && c.text->startsWith(said)) {
            EXPECT_EQ(*text, (QuotingText{said.trimmed(), c.text->mid(said.size())}));
        }
    }
}

TEST(GameEndTextTest, AHugeTitleOrOutputMakesAShortMessage)
{
    const QString title = QString(2 * 1024 * 1024, u'x');
    QByteArray flood;
    for (int i = 0; i < 1500; ++i)
        flood += "ERROR " + QByteArray::number(i) + ' ' + QByteArray(400, 'y') + "\r\n";
    const std::optional<QuotingText> end = gameEndText(title, ended(1, flood));
    ASSERT_TRUE(end);
    const std::optional<QString> text = end->joined();
    EXPECT_LT(text->size(), 3000);
    EXPECT_TRUE(text->startsWith(QString(kMostQuotedLineCharacters, u'x') + u"… did not start."_s));
    EXPECT_TRUE(text->contains(u"\nERROR 0 yyy"_s)) << "the first lines name the cause";
    EXPECT_TRUE(text->endsWith(u" more lines"_s)) << text->right(40).toStdString();
}

TEST(GameEndTextTest, OutputTheMirrorKeptOnlyTheLastPartOfShowsItsLastLines)
{
    // The ring's last part begins in the middle of a line.
    QByteArray tail = "ne 3278\r\n";
    for (int i = 3279; i <= 5000; ++i)
        tail += "chatter line " + QByteArray::number(i) + "\r\n";
    tail += "ERROR: chatter could not stop talking.\r\n";
    const QString words = emulatorWords(tail, true);
    EXPECT_TRUE(words.endsWith(u"chatter line 5000\nERROR: chatter could not stop talking."_s));
    // The count is of the part kept: the lines before it were more, and are not counted as fewer.
    EXPECT_TRUE(
        words.startsWith(u"… and more than 1,703 lines before these, the earliest not kept\nchatter line 4982\n"_s))
        << words.toStdString();
    EXPECT_FALSE(words.contains(u"ne 3278"_s));
    // A short kept part still says that earlier lines were not kept.
    EXPECT_EQ(emulatorWords("ne 4999\r\nERROR: chatter could not stop talking.\r\n", true),
              u"… and more lines before these, not kept\nERROR: chatter could not stop talking."_s);
}

TEST(QuoteLinesTest, AtMostAFewKilobytesTheRestCounted)
{
    struct Case {
        const char *name;
        QStringList lines;
        bool fromEnd;
        QString first; // the quote's first line
        QString last;  // and its last
        qsizetype lineCount;
    };
    const QString longLine = QString(2 * 1024 * 1024, u'z');
    const Case cases[] = {
        {"all of a short text", numbered(3), false, u"line 1"_s, u"line 3"_s, 3},
        {"twenty lines and one more", numbered(21), false, u"line 1"_s, u"… and 1 more line"_s, 21},
        {"thousands counted with separators", numbered(1254), false, u"line 1"_s, u"… and 1,234 more lines"_s, 21},
        {"from the end", numbered(25), true, u"… and 5 more lines before these"_s, u"line 25"_s, 21},
        {"a line of megabytes is cut",
         {longLine, u"after"_s},
         false,
         QString(kMostQuotedLineCharacters, u'z') + u'…',
         u"after"_s,
         2},
        // Long lines fill the characters before the lines run out; one line is always quoted.
        {"long lines", numbered(20, QString(250, u'w') + u"%1"_s), false, QString(250, u'w') + u'1',
         u"… and 13 more lines"_s, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString quote = quoteLines(c.lines, c.fromEnd);
        const QStringList lines = quote.split(u'\n');
        EXPECT_EQ(lines.first(), c.first);
        EXPECT_EQ(lines.last(), c.last);
        EXPECT_EQ(lines.size(), c.lineCount);
        EXPECT_LE(quote.size(), kMostQuotedCharacters + kMostQuotedLineCharacters + 40);
    }
    EXPECT_EQ(quoteLines({}), QString());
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
    EXPECT_EQ(errorIn("\x1b[1mERROR\x1b[0m\r\n"), u"<ESC>[1mERROR<ESC>[0m"_s);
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

TEST(CatalogueErrorTextTest, AnErrorOfMegabytesIsQuotedShortAndAtOnce)
{
    TempDosDir emu;
    const QString dir = emu.dos() + u'\\';
    FileSlot slot;
    struct Case {
        const char *name;
        QByteArray bytes;
        QString first;
    };
    QByteArray manyLong;
    for (int i = 0; i < 150; ++i)
        manyLong += "ERROR " + QByteArray::number(i) + ' ' + QByteArray(14000, 'e') + "\r\n";
    const Case cases[] = {
        {"one line of 2 MB", "ERROR: " + QByteArray(2000 * 1000, 'x') + "\r\n",
         u"ERROR: "_s + QString(kMostQuotedLineCharacters - 7, u'x') + u'…'},
        {"150 lines of 14 KB", manyLong, u"ERROR 0 "_s + QString(kMostQuotedLineCharacters - 8, u'e') + u'…'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emu.write(u"QZFLIST.MGL"_s, c.bytes);
        QElapsedTimer clock;
        clock.start();
        const std::optional<QString> error = catalogueErrorText(slot, dir);
        EXPECT_LT(clock.elapsed(), test::kPromptMs);
        ASSERT_TRUE(error);
        EXPECT_LE(error->size(), kMostQuotedCharacters + kMostQuotedLineCharacters + 40);
        EXPECT_EQ(error->split(u'\n').first(), c.first);
    }
}

TEST(GameEndTextTest, ADosBoxThatEndedBeforeTheEmulatorIsNamedWithItsWords)
{
    EmulatorEnd end;
    end.endedBeforeEmulator = true;
    end.dosBox = u"DOSBox Staging 0.82.2"_s;
    end.dosBoxMessages = "\nSDL: Failed to create window\nE: exiting\n";
    const std::optional<QuotingText> text = gameEndText(u"\"Pac-Man\" (pacman)"_s, end);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, u"DOSBox Staging 0.82.2 ended before the emulator started \"Pac-Man\" (pacman). It said:"_s);
    EXPECT_EQ(text->quote, u"SDL: Failed to create window\nE: exiting"_s);

    // Without words of its own, it still is named and the player is told where to look.
    end.dosBoxMessages.clear();
    const std::optional<QuotingText> silent = gameEndText(u"pacman"_s, end);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->text.startsWith(u"DOSBox Staging 0.82.2 ended before the emulator started pacman, and wrote "
                                        "no message"_s))
        << silent->text.toStdString();
    EXPECT_TRUE(silent->quote.isEmpty());
}
