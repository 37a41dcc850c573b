#pragma once

#include "catalogue/cachestore.h"
#include "catalogue/playerstore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kivrel::test {

// Both stores of a folder on the test's own thread, opened as the database's thread opens them
// (the player's first), with what they say collected.
class Stores {
public:
    explicit Stores(const QString &folder) : player(folder), cache(folder)
    {
        QObject::connect(&player, &PlayerStore::notice, [this](const QString &text) { m_said << text; });
        QObject::connect(&cache, &CacheStore::notice, [this](const QString &text) { m_said << text; });
        player.open();
        cache.open();
        m_said << player.takeNotice() << cache.takeNotice();
        m_said.removeAll(QString());
    }
    // What the stores said since the last call; nothing when they said nothing.
    std::optional<QString> takeNotice()
    {
        if (m_said.isEmpty())
            return std::nullopt;
        return std::exchange(m_said, {}).join(u"\n\n");
    }

    PlayerStore player;
    CacheStore cache;

private:
    QStringList m_said;
};

} // namespace kivrel::test
