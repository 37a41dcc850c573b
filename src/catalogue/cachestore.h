#pragma once

#include "catalogue/emulatorkey.h"
#include "catalogue/gameinfo.h"
#include "catalogue/romcheck.h"
#include "catalogue/storefile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace kivrel {

// The game information as stored, and when it was read.
struct StoredInfo {
    InfoListing listing;
    QDateTime readAt; // UTC
};

// The cache of what Kivrel learns: "kivrel.sqlite" in the database's folder, holding the emulator's
// game information (each game's ROM files as rows) and the ROM check's results and what the
// archives looked like, kept by the emulator's path, size and time. Everything in it can be learnt
// again (a rebuild or a check makes it anew), so a damaged file is moved aside and begun anew, and
// one that cannot be written is stood in for by one in memory for the session.
//
// It lives on the database's thread (DatabaseThread). Every verb below is called there, by a queued
// QMetaObject::invokeMethod from any other thread, and answers with its signal (emitted on that
// thread, so received queued). A caller on the store's own thread (the database thread's own
// jobs, tests) may use the value the verb returns instead. What the user should be told (a file
// moved aside, kept in memory, a write refused) comes as notice(), once, after the verb that found
// it.
class CacheStore : public QObject {
    Q_OBJECT

public:
    // The schema's version: the number of the last file in ":/schema/cache".
    static constexpr int kSchemaVersion = 6;

    // A store of the file in that folder, not open yet (open() opens it).
    explicit CacheStore(const QString &folder, QObject *parent = nullptr);
    ~CacheStore() override;
    CacheStore(const CacheStore &) = delete;
    CacheStore &operator=(const CacheStore &) = delete;

    QString filePath() const { return m_file.path(); }
    StoreState state() const { return m_state; }
    // What the user should know and was not told yet (the verbs tell it through notice()).
    QString takeNotice();

public slots:
    // Opens the file (making the folder and the file when missing, upgrading an older one in place).
    // What it has to say is kept for takeNotice(), so that the opening of both stores is said at
    // once.
    void open();

    // The game information of the emulator, in place of what was known of it and of older builds
    // at the same path (their checks go with them). One transaction: refused halfway, nothing
    // changes.
    bool storeInformation(const kivrel::EmulatorKey &emulator, const kivrel::InfoListing &listing,
                          const QDateTime &readAt);
    // The stored information; null when none is stored.
    std::shared_ptr<const kivrel::StoredInfo> loadInformation(const kivrel::EmulatorKey &emulator);
    // The ROM check's results and stamps, in place of the previous ones.
    bool storeCheck(const kivrel::EmulatorKey &emulator, const kivrel::CheckState &state);
    kivrel::CheckState loadCheck(const kivrel::EmulatorKey &emulator);

signals:
    void informationStored(const kivrel::EmulatorKey &emulator, bool stored);
    void informationLoaded(const kivrel::EmulatorKey &emulator, std::shared_ptr<const kivrel::StoredInfo> info);
    void checkStored(const kivrel::EmulatorKey &emulator, bool stored);
    void checkLoaded(const kivrel::EmulatorKey &emulator, const kivrel::CheckState &state);
    void notice(const QString &text);

private:
    friend class SettleOnReturn<CacheStore>;
    bool failed(const QSqlError &error);
    void settle();
    bool rebuild();
    std::optional<qint64> emulatorId(const kivrel::EmulatorKey &emulator, bool create);
    void say(const QString &text);

    QString m_folder;
    StoreFile m_file;
    StoreState m_state = StoreState::Ready;
    QStringList m_notices;
    bool m_damaged = false;
    bool m_writeFailureSaid = false;
};

} // namespace kivrel
