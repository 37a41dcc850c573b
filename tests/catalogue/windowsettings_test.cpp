// Kivrel-window.ini through its one object: what is kept comes back at the next start, values a
// hand made impossible read as none, and a pipe in the file's place is never waited on.

#include "catalogue/windowsettings.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using namespace kivrel::test;

TEST(WindowSettings, WhatIsKeptComesBackAtTheNextStart)
{
    TempDosDir data;
    {
        WindowSettings settings(data.host());
        EXPECT_FALSE(settings.placement().has_value()) << "no file yet";
        EXPECT_FALSE(settings.order().has_value());
        EXPECT_EQ(settings.filters(), GameFilters());
        EXPECT_TRUE(settings.categoryFile().isEmpty());
    }
    GameFilters filters;
    filters.players = 2;
    filters.screen = GameFilters::Screen::Vertical;
    filters.yearFrom = 1980;
    filters.yearTo = 1984;
    filters.manufacturer = u"Namco"_s;
    filters.category = u"Maze / Collect"_s;
    filters.hideMature = true;
    filters.runsSlowly = true;
    {
        WindowSettings settings(data.host());
        settings.setPlacement({QSize(1000, 700), true, QPoint(-20, 40)});
        settings.setLastGame(u"galaga"_s);
        settings.setOrder(GameModel::Order::MostPlayed);
        settings.setFilters(filters);
        settings.setCategoryFile(u"/home/me/catver.ini"_s);
        settings.setSupportFile(SupportFile::History, u"/home/me/dats/history.dat"_s);
        settings.setSupportFile(SupportFile::MameInfo, u"/home/me/dats/mameinfo.dat"_s);
        settings.retireBuild(u"/emu/old/MAME.EXE"_s);
        settings.retireBuild(u"/emu/old/MAME.EXE"_s); // once
        settings.setDosBox({u"flatpak run io.github.dosbox-staging"_s, DosBoxKind::Staging, u"0.81.0"_s, {}, true});
    }
    WindowSettings again(data.host());
    EXPECT_EQ(again.path(), data.host(u"Kivrel-window.ini"_s));
    ASSERT_TRUE(again.placement().has_value());
    EXPECT_EQ(again.placement()->size, QSize(1000, 700));
    EXPECT_TRUE(again.placement()->maximised);
    EXPECT_EQ(again.placement()->position, QPoint(-20, 40));
    EXPECT_EQ(again.lastGame(), u"galaga"_s);
    EXPECT_EQ(again.order(), GameModel::Order::MostPlayed);
    EXPECT_EQ(again.filters(), filters);
    EXPECT_EQ(again.categoryFile(), u"/home/me/catver.ini"_s);
    EXPECT_EQ(again.supportFile(SupportFile::Categories), u"/home/me/catver.ini"_s);
    EXPECT_EQ(again.supportFile(SupportFile::History), u"/home/me/dats/history.dat"_s);
    EXPECT_EQ(again.supportFile(SupportFile::MameInfo), u"/home/me/dats/mameinfo.dat"_s);
    EXPECT_EQ(again.retiredBuilds(), QStringList{u"/emu/old/MAME.EXE"_s});
    ASSERT_TRUE(again.dosBox().has_value());
    EXPECT_EQ(again.dosBox()->command, u"flatpak run io.github.dosbox-staging"_s);
    EXPECT_EQ(again.dosBox()->kind, DosBoxKind::Staging);
    again.setOrder(GameModel::Order::Slowest);
    EXPECT_EQ(WindowSettings(data.host()).order(), GameModel::Order::Slowest);
    EXPECT_EQ(again.dosBox()->version, u"0.81.0"_s);
}

TEST(WindowSettings, ValuesNoChoiceCanHaveReadAsNone)
{
    TempDosDir data;
    data.write(u"Kivrel-window.ini"_s, "[window]\nsize=@Size(30000 20)\norder=sideways\n"
                                       "[filters]\nplayers=999\nyearFrom=-5\nscreen=diagonal\n");
    WindowSettings settings(data.host());
    EXPECT_FALSE(settings.placement().has_value());
    EXPECT_FALSE(settings.order().has_value());
    EXPECT_EQ(settings.filters(), GameFilters());
}

TEST(WindowSettings, APipeInTheFilesPlaceIsNeverWaitedOn)
{
    TempDosDir data;
    PrivateFifo fifo(data.host(u"Kivrel-window.ini"_s));
    ASSERT_TRUE(fifo.made());
    WindowSettings settings(data.host());
    EXPECT_FALSE(settings.order().has_value());
    EXPECT_EQ(settings.filters(), GameFilters());
    EXPECT_EQ(settings.readBuilds(Location()).builds.size(), 1u);
    // Nor written over.
    settings.setOrder(GameModel::Order::LastPlayed);
    settings.setPlacement({QSize(800, 600), false, std::nullopt});
    settings.writeBuilds({Build{chosenLocation(u"C:\\EMU\\MAME.EXE"_s, u"MAME.EXE"_s), {}, {}, {}, {}}});
    EXPECT_EQ(fifo.blockedReaders(), 0);
    EXPECT_FALSE(QFileInfo(settings.path()).isFile()) << "the pipe is still there";
}
