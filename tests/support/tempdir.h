#pragma once

#include "platform/services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace kivrel::test {

// The program's folder, wherever a test puts it (its DOS path).
class FakeProgramDir final : public ProgramDir {
public:
    explicit FakeProgramDir(QString dos = {}) : path(std::move(dos)) {}
    QString dosPath() const override { return path; }
    QString path;
};

// Copies a folder and everything in it; false when a file or folder could not be made.
bool copyTree(const QString &from, const QString &to);

// A temporary folder seen both ways: host paths for preparing files, DOS paths for the program.
class TempDosDir {
public:
    TempDosDir();
    bool isValid() const { return m_dir.isValid(); }
    QString host(const QString &relative = QString()) const; // "/tmp/x/relative"
    QString dos(const QString &relative = QString()) const;  // "C:\tmp\x\relative" (backslashes)
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;
    void mkdir(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

// Makes a folder unwritable for as long as it lives: by permissions, and for root (which writes
// through permissions) by the immutable attribute. active() is false where neither works.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &hostPath);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool active() const { return m_active; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_active = false;
};

// A FIFO of the test's own at hostPath, for showing that a reader never waits on one. A reader
// that opens it the blocking way would wait for a writer for ever; after boundMs this object
// plays the writer (opens its end and closes it at once) as often as a reader waits, so the
// reader sees an empty file and the test goes on. blockedReaders() counts the readers it had
// to free: a reader that opens it without waiting leaves it at 0.
class PrivateFifo {
public:
    explicit PrivateFifo(const QString &hostPath, int boundMs = 3000);
    ~PrivateFifo();
    PrivateFifo(const PrivateFifo &) = delete;
    PrivateFifo &operator=(const PrivateFifo &) = delete;
    bool made() const { return m_made; }
    int blockedReaders() const { return m_freed.load(); }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_freed{0};
    std::thread m_watch;
};

// Waits at most timeoutMs for a file to appear (one a program outside the test writes); true
// when it did.
bool waitForFile(const QString &path, int timeoutMs);

// Bytes of lines each ended by CR LF.
QByteArray crlf(const QStringList &lines);

} // namespace kivrel::test
