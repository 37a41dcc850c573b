// Files of the emulator's folder that are not what they seem (a pipe, a link to one, a file too
// large to read): the window never waits on one, and says what it could not read.
#include "support/controls.h"
#include "support/qtprint.h"
#include "window/catalogueenv.h"
#include "window/gamedetails.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

namespace {

class InformationHazards : public CatalogueTest {
protected:
    // Rebuild List as the user presses it, the emulator's part played by `emulator`.
    void rebuild(const std::function<void()> &emulator)
    {
        h.programStart.onStart = [this, emulator](const QString &) {
            writeCatalogue({u"Name:     Description:"_s, u"pacman   \"Pac-Man\""_s});
            emulator();
        };
        QSignalSpy learnt(w, &FormMain::informationLearnt);
        control<QPushButton>(w, "cmdReBuild")->click();
        test::waitForList(w);
        // Taken in from the event loop: during the click's own waiting, or after it.
        ASSERT_TRUE(!learnt.isEmpty() || learnt.wait(30000)) << "the information was never read";
    }
    QStringList told() const
    {
        QStringList texts;
        for (const auto &shown : h.messageBox.shown) {
            if (!shown.asked) // not "ReBuilding List!"
                texts << shown.text;
        }
        return texts;
    }
};

class PictureHazards : public CatalogueTest {};

} // namespace

// The information the emulator was asked for cannot be read: the list is rebuilt all the same,
// and the one message names the file and why, without waiting on a pipe or reading a giant.
TEST_F(InformationHazards, WhatCannotBeReadIsSaidOnceAndNeverWaitedOn)
{
    struct Case {
        const char *name;
        QString file; // QZFINFO.TXT or QZFCLONE.TXT
        QString why;  // a word of the message
    };
    const Case cases[] = {
        {"the information a pipe", u"QZFINFO.TXT"_s, u"pipe"_s},
        {"the clones a pipe, the information refused", u"QZFCLONE.TXT"_s, u"pipe"_s},
        {"the information larger than is read", u"QZFINFO.TXT"_s, u"256 MiB"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.messageBox.shown.clear();
        std::unique_ptr<PrivateFifo> pipe;
        rebuild([&] {
            QFile::remove(h.emu.host(u"QZFINFO.TXT"_s));
            QFile::remove(h.emu.host(u"QZFCLONE.TXT"_s));
            if (c.why == u"pipe"_s) {
                if (c.file == u"QZFCLONE.TXT"_s)
                    h.emu.write(u"QZFINFO.TXT"_s, "game \"-listinfo\" not supported\r\n");
                pipe = std::make_unique<PrivateFifo>(h.emu.host(c.file));
                ASSERT_TRUE(pipe->made());
            } else {
                h.emu.write(c.file, "game ( name pacman )\r\n");
                ASSERT_EQ(::truncate(QFile::encodeName(h.emu.host(c.file)).constData(), 257 * 1024 * 1024), 0);
            }
        });
        if (pipe) {
            EXPECT_EQ(pipe->blockedReaders(), 0) << "the window waited on the pipe";
        }
        EXPECT_EQ(listed(), QStringList{u"\"Pac-Man\""_s});
        const QStringList texts = told();
        ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
        EXPECT_TRUE(texts[0].contains(c.file)) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(c.why)) << texts[0].toStdString();
    }
}

// An emulator that answers neither option leaves nothing to say: a rebuild shows no message.
TEST_F(InformationHazards, AnEmulatorWithoutInformationIsNoFailure)
{
    rebuild([this] {
        h.emu.write(u"QZFINFO.TXT"_s, "game \"-listinfo\" not supported\r\n");
        h.emu.write(u"QZFCLONE.TXT"_s, "game \"-listclones\" not supported\r\n");
    });
    EXPECT_EQ(listed(), QStringList{u"\"Pac-Man\""_s});
    EXPECT_TRUE(told().isEmpty()) << told().join(u'\n').toStdString();
}

// The picture of a game is a link whose target has become a pipe since the folder was read: the
// selection never waits on it, and shows no picture.
TEST_F(PictureHazards, APictureThatBecameAPipeIsNeverWaitedOn)
{
    writeCatalogue({u"pacman  \"Pac-Man\""_s, u"galaga  \"Galaga\""_s});
    w->ShowAllGames();
    test::waitForList(w);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    h.emu.mkdir(u"SNAP"_s);
    h.emu.mkdir(u"pictures"_s);
    ASSERT_TRUE(image.save(h.emu.host(u"pictures/pacman.png"_s), "PNG"));
    ASSERT_TRUE(QFile::link(h.emu.host(u"pictures/pacman.png"_s), h.emu.host(u"SNAP/pacman.png"_s)));
    // A folder last changed a while ago, as a player's is: its reading is kept between selections.
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString &folder : {h.emu.host(u"SNAP"_s), h.emu.host()})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), anHourAgo, 0), 0);
    select(u"\"Pac-Man\""_s);
    ASSERT_FALSE(
        control<GameDetailsPanel>(w, "gameDetails")->picture()->pixmap().isNull()); // through the link, while a picture
    select(u"\"Galaga\""_s);

    // The target changes; the SNAP folder itself does not.
    QFile::remove(h.emu.host(u"pictures/pacman.png"_s));
    PrivateFifo pipe(h.emu.host(u"pictures/pacman.png"_s));
    ASSERT_TRUE(pipe.made());
    select(u"\"Pac-Man\""_s);
    EXPECT_EQ(pipe.blockedReaders(), 0) << "the window waited on the pipe";
    EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->picture()->text(), u"no picture"_s);
    EXPECT_EQ(selection().romSet, u"pacman"_s);
}

// An older build's clones listing (asked for where the information is refused) is a pipe, or the
// information is one too: the words name every file that could not be read, and the details say
// why nothing is known instead of asking for a rebuild that was just made.
TEST_F(InformationHazards, AClonesListingThatCannotBeReadIsSaidAndShownInTheDetails)
{
    struct Case {
        const char *name;
        QStringList pipes;  // of QZFINFO.TXT and QZFCLONE.TXT
        QStringList unread; // the files the words name
    };
    const Case cases[] = {
        {"the clones a pipe, the information refused", {u"QZFCLONE.TXT"_s}, {u"QZFCLONE.TXT"_s}},
        {"both pipes", {u"QZFINFO.TXT"_s, u"QZFCLONE.TXT"_s}, {u"QZFINFO.TXT"_s, u"QZFCLONE.TXT"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.messageBox.shown.clear();
        std::vector<std::unique_ptr<PrivateFifo>> pipes;
        rebuild([&] {
            QFile::remove(h.emu.host(u"QZFINFO.TXT"_s));
            QFile::remove(h.emu.host(u"QZFCLONE.TXT"_s));
            h.emu.write(u"QZFINFO.TXT"_s, "game \"-listinfo\" not supported\r\n");
            for (const QString &file : c.pipes) {
                QFile::remove(h.emu.host(file));
                pipes.push_back(std::make_unique<PrivateFifo>(h.emu.host(file)));
                ASSERT_TRUE(pipes.back()->made());
            }
        });
        const QStringList texts = told();
        ASSERT_EQ(texts.size(), 1) << texts.join(u'\n').toStdString();
        for (const QString &file : c.unread) {
            EXPECT_TRUE(texts[0].contains(u"Kivrel could not read the file "_s + h.emu.dos(file)))
                << texts[0].toStdString();
        }
        EXPECT_TRUE(texts[0].contains(u"it is a pipe (FIFO), not an ordinary file"_s)) << texts[0].toStdString();

        select(u"\"Pac-Man\""_s);
        EXPECT_EQ(control<GameDetailsPanel>(w, "gameDetails")->value(GameDetailsPanel::RomCheck),
                  u"Unknown: the emulator's answer could not be read"_s);
        EXPECT_EQ(control<QLabel>(w, "lblRomCheck")->toolTip(), texts[0]);
        for (const auto &pipe : pipes)
            EXPECT_EQ(pipe->blockedReaders(), 0) << "the window waited on the pipe";
    }
}
