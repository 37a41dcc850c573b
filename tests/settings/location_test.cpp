/*
 * Checks how whatever occupies the place of QXCONFIG.CFG is classified, described in a message and
 * protected from being replaced. A table pairs a way of making an entry with the kind expected for
 * it, and one loop runs the cases, giving each a temporary folder of its own. Cases with a null
 * kind end after the message check. The others go on to a write that must throw Failure and leave
 * the entry's inode and mode alone.
 */
#include "platform/failure.h"
#include "settings/location.h"
#include "support/qtprint.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;
using kivrel::test::TempDosDir;

namespace {

// Puts a Unix socket at path; false where none can be made.
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The comparison is >= because a name that fills sun_path exactly leaves no room for its final
    // NUL. The zeroed address supplies that NUL after the copy.
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Binding is what creates the entry in the file system. Closing the descriptor does not remove
    // it, so the socket is still there for the test.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

TEST(LocationFile, WhatStandsInItsPlaceIsNamedAndNeverWrittenOver)
{
    struct Case {
        const char *name;
        std::function<bool(const QString &host)> make; // false: cannot be made here
        QString kind;                                  // null: an ordinary file, or nothing
    };
    const Case cases[] = {
        {"nothing", [](const QString &) { return true; }, {}},
        {"an ordinary file",
         [](const QString &host) {
             // The file closes, and so flushes, when the lambda returns, before the entry is
             // examined.
             QFile file(host);
             return file.open(QIODevice::WriteOnly) && file.write("MameExec=MAME.EXE\r\n") > 0;
         },
         {}},
        {"a link to nothing", [](const QString &host) { return QFile::link(host + u".gone"_s, host); }, {}},
        {"a folder", [](const QString &host) { return QDir().mkdir(host); }, u"a folder"_s},
        {"a pipe", [](const QString &host) { return ::mkfifo(QFile::encodeName(host).constData(), 0600) == 0; },
         u"a pipe (FIFO)"_s},
        {"a device through a link", [](const QString &host) { return QFile::link(u"/dev/null"_s, host); },
         u"a device"_s},
        {"a socket", makeSocket, u"a socket"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDosDir program;
        // The name is matched as DOS matches it, in any case.
        const QString host = program.host(u"qxconfig.cfg"_s);
        // Recorded as a failure without leaving the test, so the remaining kinds are still tried.
        if (!c.make(host)) {
            ADD_FAILURE() << "cannot make " << c.name << " here";
            continue;
        }
        const QString dir = program.dos();
        EXPECT_EQ(locationFileKind(dir), c.kind);
        const QString message = locationFileNotAFile(dir);
        EXPECT_EQ(message.isNull(), c.kind.isNull()) << message.toStdString();
        if (c.kind.isNull())
            continue;
        EXPECT_TRUE(message.contains(u"QXCONFIG.CFG"_s)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"is "_s + c.kind + u", not a file"_s)) << message.toStdString();
        EXPECT_FALSE(message.contains(u"never run Kivrel before"_s));

        // A new location is not written over it: the entry stays what it was.
        FileSlot slot;
        struct stat before {};
        // lstat describes a link itself. With stat, the case of the linked device would compare
        // /dev/null and miss a replaced link.
        ASSERT_EQ(::lstat(QFile::encodeName(host).constData(), &before), 0);
        try {
            writeLocationFile(slot, dir, chosenLocation(u"C:\\EMU\\MAME.EXE"_s, u"MAME.EXE"_s));
            ADD_FAILURE() << "the location file was written over " << c.name;
        } catch (const Failure &failure) {
            EXPECT_TRUE(failure.text().contains(c.kind)) << failure.text().toStdString();
        }
        // A refused write must not leave the slot holding an open file.
        EXPECT_FALSE(slot.isOpen());
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(host).constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}
