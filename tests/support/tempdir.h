#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kivrel::test {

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

// Waits at most timeoutMs for a file to appear (one a program outside the test writes); true
// when it did.
bool waitForFile(const QString &path, int timeoutMs);

// Bytes of lines each ended by CR LF.
QByteArray crlf(const QStringList &lines);

} // namespace kivrel::test
