#include "catalogue/gameinfo.h"
#include "catalogue/supportfiles.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QFile>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

QString categoryOf(const CategoryFile &file, const QString &set)
{
    const int index = file.categoryOf(set);
    return index < 0 ? u"(none)"_s : file.categories()[index];
}

} // namespace

TEST(CategoryFile, SectionsMatureTitlesAndWhatIsPassedOver)
{
    const CategoryFile file = CategoryFile::parse(";; CatVer 0.37b16 ;;\r\n"
                                                  "[FOLDER_SETTINGS]\r\nRootFolderIcon mame\r\n\r\n"
                                                  "[Category]\r\n"
                                                  "pacman=Maze / Collect\r\n"
                                                  "  puckman = Maze / Collect  \r\n" // spaces around both
                                                  "astrob=Shooter / Flying\r\n"
                                                  "sexyparo=Tabletop / Mahjong * Mature *\r\n"
                                                  "strip=Puzzle * Mature *\n" // an LF line among CR LF ones
                                                  "galaga=Shooter / Flying Vertical\r\n"
                                                  "PACMAN=Maze / Other\r\n" // named twice: the first line holds
                                                  "noequals\r\n"
                                                  "=Maze\r\n"
                                                  "blank=\r\n"
                                                  "; a comment=Not / This\r\n"
                                                  "odd=Caf\x82 / Bar\r\n" // a code page 437 letter
                                                  "\r\n[VerAdded]\r\n"
                                                  "pacman=.30\r\n"
                                                  "galaga=.37b5\r\n"
                                                  "[Other]\r\n"
                                                  "dkong=Climbing\r\n");
    struct Case {
        QString set;
        QString category;
        bool mature;
        QString added;
    };
    const Case cases[] = {
        {u"pacman"_s, u"Maze / Collect"_s, false, u".30"_s},
        {u"PacMan"_s, u"Maze / Collect"_s, false, u".30"_s}, // set names compare without case
        {u"puckman"_s, u"Maze / Collect"_s, false, QString()},
        {u"sexyparo"_s, u"Tabletop / Mahjong"_s, true, QString()},
        {u"strip"_s, u"Puzzle"_s, true, QString()},
        {u"galaga"_s, u"Shooter / Flying Vertical"_s, false, u".37b5"_s},
        {u"odd"_s, u"Caf\u00e9 / Bar"_s, false, QString()},
        {u"dkong"_s, u"(none)"_s, false, QString()}, // in a section not read
        {u"blank"_s, u"(none)"_s, false, QString()},
        {u"noequals"_s, u"(none)"_s, false, QString()},
        {u"unknown"_s, u"(none)"_s, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        EXPECT_EQ(categoryOf(file, c.set), c.category);
        EXPECT_EQ(file.isMature(c.set), c.mature);
        EXPECT_EQ(file.versionAdded(c.set), c.added);
    }
    EXPECT_EQ(file.categories(),
              (QStringList{u"Caf\u00e9 / Bar"_s, u"Maze / Collect"_s, u"Maze / Other"_s, u"Puzzle"_s,
                           u"Shooter / Flying"_s, u"Shooter / Flying Vertical"_s, u"Tabletop / Mahjong"_s}));
    EXPECT_EQ(file.size(), 7);
}

TEST(CategoryFile, UnsortedDamagedAndMissingFiles)
{
    // Out of order and with bytes of no text: the order does not matter, damage costs its line.
    static const char kDamaged[] = "[Category]\nzzz=Last\n\xff\xfe\x00garbage\naaa=First\nmmm=Mid\nbbb=Maze\x00 / X\n";
    const CategoryFile file = CategoryFile::parse(QByteArray(kDamaged, sizeof kDamaged - 1));
    EXPECT_EQ(categoryOf(file, u"zzz"_s), u"Last"_s);
    EXPECT_EQ(categoryOf(file, u"aaa"_s), u"First"_s);
    EXPECT_EQ(categoryOf(file, u"mmm"_s), u"Mid"_s);
    EXPECT_TRUE(CategoryFile::parse("no sections at all\npacman=Maze\n").isEmpty());

    test::TempDosDir dir;
    EXPECT_TRUE(CategoryFile::read(dir.host(u"catver.ini"_s)).isEmpty()); // no file: no error
    EXPECT_TRUE(CategoryFile::read(dir.host(QString())).isEmpty());       // a folder
    EXPECT_TRUE(CategoryFile::read(QString()).isEmpty());
    QFile written(dir.host(u"catver.ini"_s));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("[Category]\r\npacman=Maze / Collect\r\n");
    written.close();
    EXPECT_EQ(categoryOf(CategoryFile::read(written.fileName()), u"pacman"_s), u"Maze / Collect"_s);
}

TEST(HistoryFile, EntriesSetsOnSeveralLinesMissingEndsAndOtherSections)
{
    const HistoryFile file = HistoryFile::parse("## HISTORY.DAT\r\n"
                                                "$info=pacman,puckman,\r\n"
                                                "$bio\r\n"
                                                "\r\n"
                                                "Pac-Man (c) 1980 Namco.\r\n"
                                                "\r\n"
                                                "  - TRIVIA -\r\n"
                                                "$ is money\r\n" // a "$" line inside a text is text
                                                "\r\n"
                                                "$end\r\n"
                                                "$info=galaga,\r\n"
                                                "$info=galagao,gallag\r\n" // the sets go on
                                                "$bio\r\n"
                                                "Galaga.\r\n"
                                                "$end\r\n"
                                                "$amiga=pacmania\r\n" // another system's entry
                                                "$bio\r\nNot this.\r\n$end\r\n"
                                                "$info=mspacman\r\n$bio\nMs. Pac-Man, no end.\n"
                                                "$info=dkong\r\n$bio\r\nDonkey Kong\tKong.\x01\r\n$end\r\n"
                                                "$info=pacman\r\n$bio\r\nA second text for pacman.\r\n$end\r\n"
                                                "$info=tail\r\n$bio\r\nCut off at the end");
    struct Case {
        QString set;
        QString text;
    };
    const Case cases[] = {
        {u"pacman"_s, u"Pac-Man (c) 1980 Namco.\n\n  - TRIVIA -\n$ is money"_s},
        {u"PUCKMAN"_s, u"Pac-Man (c) 1980 Namco.\n\n  - TRIVIA -\n$ is money"_s},
        {u"galaga"_s, u"Galaga."_s},
        {u"gallag"_s, u"Galaga."_s},
        {u"pacmania"_s, QString()},
        {u"mspacman"_s, u"Ms. Pac-Man, no end."_s},
        {u"dkong"_s, u"Donkey Kong Kong."_s},
        {u"tail"_s, u"Cut off at the end"_s},
        {u"nothing"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        EXPECT_EQ(file.textOf(c.set), c.text);
    }
}

TEST(HistoryFile, MameinfoTextsAreBoundedAndMissingFilesAreNoError)
{
    const HistoryFile info = HistoryFile::parse("$info=pacman\n$mame\nCPU: Z80\nSound: Namco\n$end\n"
                                                "$info=pacman.c\n$drv\nDriver notes.\n$end\n");
    EXPECT_EQ(info.textOf(u"pacman"_s), u"CPU: Z80\nSound: Namco"_s);
    EXPECT_TRUE(info.textOf(u"pacman.c"_s).isEmpty());

    const QByteArray huge = "$info=big\n$bio\n" + QByteArray(kMaxHistoryChars * 2, 'x') + "\n$end\n";
    EXPECT_EQ(HistoryFile::parse(huge).textOf(u"big"_s).size(), kMaxHistoryChars);

    test::TempDosDir dir;
    EXPECT_TRUE(HistoryFile::read(dir.host(u"history.dat"_s)).isEmpty());
}

// A support file that is there but is not read, or holds more than Kivrel keeps: what is kept is
// kept, and what was left out is said with the file and the limit. A file that is not there, and
// one within the limits, leave nothing to say.
TEST(SupportFiles, WhatIsLeftOutIsSaidWithTheFileAndTheLimit)
{
    struct Read {
        QString leftOut;
        QStringList found; // the sets given a category or a text, of those asked about
    };
    const auto categories = [](const QString &host, const QStringList &sets) {
        const CategoryFile file = CategoryFile::read(host);
        Read read{file.leftOut(), {}};
        for (const QString &set : sets) {
            if (file.categoryOf(set) >= 0 || !file.versionAdded(set).isEmpty())
                read.found << set;
        }
        return read;
    };
    const auto histories = [](const QString &host, const QStringList &sets) {
        const HistoryFile file = HistoryFile::read(host);
        Read read{file.leftOut(), {}};
        for (const QString &set : sets) {
            if (!file.textOf(set).isEmpty())
                read.found << set;
        }
        return read;
    };
    const auto entries = [](qsizetype count, qsizetype setsEach) {
        QByteArray bytes;
        for (qsizetype i = 0; i < count; ++i) {
            bytes += "$info=";
            for (qsizetype s = 0; s < setsEach; ++s)
                bytes += 'g' + QByteArray::number(i * setsEach + s) + ',';
            bytes += "\r\n$bio\r\nA text.\r\n$end\r\n";
        }
        return bytes;
    };
    QByteArray manyCategories = "[Category]\r\n";
    for (int i = 0; i <= 0xFFFF; ++i)
        manyCategories += 'c' + QByteArray::number(i) + "=Genre " + QByteArray::number(i) + "\r\n";
    manyCategories += "[VerAdded]\r\nc0=.37b5\r\n";
    const QByteArray oneBigEntry = entries(1, 15'000) + "$info=other\r\n$bio\r\nIts own.\r\n$end\r\n";

    struct Case {
        const char *name;
        QString file;
        std::function<void(const QString &host)> make;
        std::function<Read(const QString &host, const QStringList &sets)> read;
        QStringList asked;
        QStringList found;
        QStringList says; // what the words hold beside the file's name; none: nothing is said
    };
    const auto write = [](const QByteArray &bytes) {
        return [bytes](const QString &host) {
            QFile file(host);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
        };
    };
    const auto sparse = [](const QByteArray &head, qint64 size) {
        return [head, size](const QString &host) {
            QFile file(host);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(head);
            ASSERT_TRUE(file.resize(size));
        };
    };
    std::unique_ptr<test::PrivateFifo> fifo;
    const Case cases[] = {
        {"a catver.ini of 120 MB",
         u"CATVER.INI"_s,
         sparse("[Category]\r\npacman=Maze\r\n", 120'000'000),
         categories,
         {u"pacman"_s},
         {},
         {u"more than 64 MiB"_s, u"Kivrel shows nothing from it."_s}},
        {"a history.dat of 110 MB",
         u"HISTORY.DAT"_s,
         sparse("$info=pacman\r\n$bio\r\nA text.\r\n$end\r\n", 110'000'000),
         histories,
         {u"pacman"_s},
         {},
         {u"more than 64 MiB"_s, u"Kivrel shows nothing from it."_s}},
        {"a history.dat a pipe",
         u"HISTORY.DAT"_s,
         [&fifo](const QString &host) {
             fifo = std::make_unique<test::PrivateFifo>(host);
             ASSERT_TRUE(fifo->made());
         },
         histories,
         {u"pacman"_s},
         {},
         {u"a pipe"_s, u"Kivrel shows nothing from it."_s}},
        {"more entries than are kept",
         u"HISTORY.DAT"_s,
         write(entries(kMaxGames + 3, 1)),
         histories,
         {u"g0"_s, u"g%1"_s.arg(kMaxGames - 1), u"g%1"_s.arg(kMaxGames)},
         {u"g0"_s, u"g%1"_s.arg(kMaxGames - 1)},
         {u"Kivrel left out 3 of the entries of"_s, u"it holds more than 200000"_s}},
        {"more sets than are kept",
         u"HISTORY.DAT"_s,
         write(entries(kMaxGames / 2 + 1, 2)),
         histories,
         {u"g0"_s, u"g%1"_s.arg(kMaxGames - 1), u"g%1"_s.arg(kMaxGames + 1)},
         {u"g0"_s, u"g%1"_s.arg(kMaxGames - 1)},
         {u"Kivrel left out 2 of the sets"_s, u"it names more than 200000"_s}},
        {"an entry naming more sets than are kept",
         u"MAMEINFO.DAT"_s,
         write(oneBigEntry),
         histories,
         {u"g0"_s, u"g9999"_s, u"g10000"_s, u"g14999"_s, u"other"_s},
         {u"g0"_s, u"g9999"_s, u"other"_s},
         {u"names more than 10000 sets on its \"$info=\" lines (its first: g0)"_s,
          u"left out the sets after its first 10000"_s}},
        {"more categories than are kept",
         u"CATVER.INI"_s,
         write(manyCategories),
         categories,
         {u"c0"_s, u"c65534"_s, u"c65535"_s},
         {u"c0"_s, u"c65534"_s},
         {u"Kivrel left out 1 of the lines of"_s, u"its [Category] section names more than 65535 categories"_s}},
        {"a file within the limits",
         u"HISTORY.DAT"_s,
         write(entries(3, 2)),
         histories,
         {u"g0"_s, u"g5"_s},
         {u"g0"_s, u"g5"_s},
         {}},
        {"no file", u"CATVER.INI"_s, [](const QString &) {}, categories, {u"pacman"_s}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDosDir dir;
        const QString host = dir.host(c.file);
        c.make(host);
        const Read got = c.read(host, c.asked);
        EXPECT_EQ(got.found, c.found);
        if (c.says.isEmpty()) {
            EXPECT_EQ(got.leftOut, QString());
            continue;
        }
        EXPECT_TRUE(got.leftOut.contains(dir.dos(c.file))) << got.leftOut.toStdString();
        for (const QString &words : c.says)
            EXPECT_TRUE(got.leftOut.contains(words)) << got.leftOut.toStdString();
        if (fifo) {
            EXPECT_EQ(fifo->blockedReaders(), 0) << "the reader waited on the pipe";
            fifo.reset();
        }
    }
}
