#pragma once

#include "catalogue/gamemodel.h"
#include "support/controls.h"
#include "window/formmain.h"

#include "platform/dospath.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace kivrel::test {

// Leaves the window as a selection of this game with its archive present leaves it: the game
// model lists the one game, its archive is in the emulator's ROMS folder (where the folder can be
// reached, and unless the test keeps the folder as it is), the session holds it selected, and Run
// Game is enabled. The title defaults to the set name.
enum class Archive { Written, NotWritten };
inline void selectAsIf(FormMain &w, const QString &romSet, const QString &title = {},
                       Archive archiveWritten = Archive::Written)
{
    Session &session = w.session();
    if (const std::optional<QString> roms = archiveWritten == Archive::NotWritten
                                                ? std::nullopt
                                                : dos::toHost(session.mameDir() + QStringLiteral("ROMS"));
        roms && !session.mameDir().isEmpty() && QDir().mkpath(*roms)) {
        QFile archive(*roms + QLatin1Char('/') + romSet + QStringLiteral(".zip"));
        if (!archive.exists() && archive.open(QIODevice::WriteOnly))
            archive.write("zip");
    }
    GameListing games;
    games.append(title.isEmpty() ? romSet : title, romSet);
    session.showListing(Listing{std::move(games), std::nullopt, std::nullopt}, FileLook(), GameModel::Shown::All);
    session.selectRow(0);
    // A folder out of reach, or kept as it is: Run Game as a present set leaves it.
    control<QAction>(w, "menuRun")->setEnabled(true);
}

} // namespace kivrel::test
