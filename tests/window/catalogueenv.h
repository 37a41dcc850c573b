#pragma once

#include "support/controls.h"
#include "support/fakes.h"
#include "window/formmain.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kivrel::test {

// A small catalogue of real titles for the find field and the full-screen view: two that begin
// alike (Galaga, Galaga '88), a clone beside its parent, a long title.
inline const QStringList kCatalogue = {
    QStringLiteral("Name:     Description:"),
    QStringLiteral("pacman    \"Pac-Man (Midway)\""),
    QStringLiteral("mspacman  \"Ms. Pac-Man\""),
    QStringLiteral("galaga    \"Galaga\""),
    QStringLiteral("galaga88  \"Galaga '88\""),
    QStringLiteral("puckman   \"PuckMan (Japan set 1)\""),
    QStringLiteral("sf2       \"Street Fighter II: The World Warrior (World 910522)\""),
};
inline const QString kGalaga88 = QStringLiteral("\"Galaga '88\"");
inline const QString kGalaga = QStringLiteral("\"Galaga\"");
inline const QString kMsPacMan = QStringLiteral("\"Ms. Pac-Man\"");
inline const QString kPacMan = QStringLiteral("\"Pac-Man (Midway)\"");
inline const QString kPuckMan = QStringLiteral("\"PuckMan (Japan set 1)\"");
inline const QString kStreetFighter = QStringLiteral("\"Street Fighter II: The World Warrior (World 910522)\"");

// A main window on fakes whose emulator lives in a temporary folder ("MAME.EXE" there), with
// helpers to write the catalogue file and look at the game list.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(h.emu.isValid());
        w = &h.make();
        w->session().setLocation(
            {h.emu.dos(QStringLiteral("MAME.EXE")), h.emu.dos() + QLatin1Char('\\'), QStringLiteral("MAME.EXE")});
        h.emu.write(QStringLiteral("MAME.EXE"), "emulator"); // the emulator is there to start
    }

    void writeCatalogue(const QStringList &lines) const { h.emu.write(QStringLiteral("QZFLIST.MGL"), crlf(lines)); }
    void writeCatalogueBytes(const QByteArray &bytes) const { h.emu.write(QStringLiteral("QZFLIST.MGL"), bytes); }

    GameModel *model() const { return qobject_cast<GameModel *>(control<QListView>(w, "listGames")->model()); }
    // What the list shows once it has been read (and any rebuild has ended).
    QStringList listed() const
    {
        h.waitForList();
        return model() ? model()->shownTitles() : QStringList();
    }
    QString count() const
    {
        h.waitForList();
        return control<QLabel>(w, "lblTotalAvail")->text();
    }

    // Selects the row'th entry with this title, as a user's click does.
    void select(const QString &title, int nth = 0)
    {
        const QStringList titles = listed();
        qsizetype row = -1;
        for (int i = 0; i <= nth; ++i)
            row = titles.indexOf(title, row + 1);
        ASSERT_GE(row, 0) << "not listed: " << title.toStdString();
        // As a user does: a click on the entry, which runs the window's handler whether it changes
        // the current entry or not.
        clickRow(int(row));
    }

    // A left click on a row of the game list, the window shown as a user sees it.
    void clickRow(int row)
    {
        if (!w->isVisible()) {
            w->show();
            control<QListWidget>(w, "listMain")->setCurrentRow(0); // the Games page
        }
        const QModelIndex index = model()->index(row);
        control<QListView>(w, "listGames")->scrollTo(index);
        const QRect rect = control<QListView>(w, "listGames")->visualRect(index);
        ASSERT_TRUE(rect.isValid()) << "row " << row << " has no place on the screen";
        QTest::mouseClick(control<QListView>(w, "listGames")->viewport(), Qt::LeftButton, {}, rect.center());
    }

public:
    struct Selection {
        QString romSet, game, avail;
        bool runEnabled;
        bool operator==(const Selection &) const = default;
    };
    // The selection as the model holds it; the labels must show the same.
    Selection selection() const
    {
        const std::optional<SelectedGame> &selected = w->session().games().selected();
        const QString none = QStringLiteral("None Selected"); // what the labels show before any selection
        const Selection held{selected ? selected->romSet : none, selected ? selected->title : none,
                             control<QLabel>(w, "lblAvail")->text(), control<QAction>(w, "menuRun")->isEnabled()};
        EXPECT_EQ(control<QLabel>(w, "lblRomSet")->text(), held.romSet);
        EXPECT_EQ(control<QLabel>(w, "lblGame")->text(), held.game);
        return held;
    }

protected:
    Harness h;
    FormMain *w = nullptr;
};

inline void PrintTo(const CatalogueTest::Selection &s, std::ostream *os)
{
    *os << '{' << s.romSet.toStdString() << " | " << s.game.toStdString() << " | " << s.avail.toStdString() << " | "
        << (s.runEnabled ? "run" : "no run") << '}';
}

} // namespace kivrel::test
