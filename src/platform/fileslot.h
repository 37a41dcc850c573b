#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QFile;

namespace kivrel {

class ReplacingFile;

// The single channel through which every file is read or written: at most one file is open at a
// time. Paths are DOS paths (see dospath.h). Every failure throws kivrel::Failure with a text that
// names the file and the reason.
//
// Reading takes the whole file at open and hands out one line at a time without its line end.
// Only an ordinary file is read, and it is opened without waiting: a pipe, a device or a socket in
// a file's place is refused at once, never read. A file of more than MaxFileBytes, or with a line
// of more than kMaxLineBytes, is refused whole at open (no line of it is handed out): both limits
// are far beyond any real file, and keep a runaway file from taking the program's memory.
// CR LF, LF and CR alone all end a line, and a last line without a line end is read too.
//
// Writing goes to a temporary file beside the target, and close() renames it over the target: a
// write that fails or is abandoned leaves the previous file whole. The rename replaces the
// directory entry: a symbolic link in the target's place is replaced by the file, and what it
// pointed at is never touched. A target that is an ordinary file of its own and holds the written
// bytes already stays as it is (nothing waits on the disk). Every written line ends CR LF.
//
// The bytes of a line stand for its text by the file's encoding, chosen at open.
enum class Encoding {
    // Kivrel's own files (its profile and location file): written in UTF-8; a line is read as
    // UTF-8, or as Latin-1 when it is not valid UTF-8, so reading never fails on the bytes.
    Utf8,
    // The files DOS and the emulator read or write (the batch files, the game listing): code
    // page 437, one byte a character (see codepage437.h). Reading never fails on the bytes; a
    // line holding a character code page 437 has no byte for is refused when written.
    CodePage437,
};

class FileSlot {
public:
    static constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;
    // Above the longest line Kivrel has been seen to read (1 MiB), and far above any real one.
    static constexpr qsizetype kMaxLineBytes = qsizetype(2) * 1024 * 1024;

    FileSlot();
    ~FileSlot();
    FileSlot(const FileSlot &) = delete;
    FileSlot &operator=(const FileSlot &) = delete;

    void openRead(const QString &dosPath, Encoding encoding = Encoding::Utf8);
    void openWrite(const QString &dosPath, Encoding encoding = Encoding::Utf8);

    bool isOpen() const { return m_mode != Mode::Free; }
    bool isWriting() const { return m_mode == Mode::Write; }
    QString openPath() const { return m_path; }

    // Reading: how many bytes the file holds (each line has fewer characters).
    qsizetype readSize() const { return m_data.size(); }
    // Reading: true when no line is left.
    bool atEnd() const;
    // Reading: the next line; a failure when no line is left.
    QString readLine();
    // The same into a text the caller keeps, whose storage is reused from line to line (for
    // reading long files without one allocation per line).
    void readLine(QString &line);
    // The same as the file holds it: the line's bytes without its end, valid until the file is
    // closed (for readers that keep a listing as the file's own bytes).
    QByteArrayView readLineBytes();

    // Writing: one line followed by CR LF. A line the file's encoding cannot hold frees the slot
    // and leaves the old file whole, as any failed write does.
    void writeLine(const QString &line);

    // A whole file at once: opens it for writing, writes the lines and closes it.
    void writeFile(const QString &dosPath, const QStringList &lines, Encoding encoding = Encoding::Utf8);

    // Closes the open file; a written file replaces the old one only now. A failure to commit is
    // thrown after the slot has been freed. Closing a free slot does nothing.
    void close();

    // Frees the slot without committing a write (the old file stays as it was); never fails.
    // Meant for failure paths.
    void release() noexcept;

private:
    enum class Mode { Free, Read, Write };
    void requireFree(const QString &dosPath) const;

    // Where the next CR and the next LF were found (-1: not looked for yet; the data's size: none
    // left), so that finding a line's end never searches the same bytes twice.
    struct LineEnds {
        qsizetype cr = -1;
        qsizetype lf = -1;
    };
    // The line of data that begins at pos: its length without the line end, and where the next
    // line begins.
    static std::pair<qsizetype, qsizetype> nextLine(const QByteArray &data, qsizetype pos, LineEnds &ends);

    Mode m_mode = Mode::Free;
    Encoding m_encoding = Encoding::Utf8;
    QString m_path;
    // The file's bytes while it is read.
    QByteArray m_data;
    qsizetype m_pos = 0;
    LineEnds m_ends;
    qsizetype m_linesWritten = 0;
    std::unique_ptr<ReplacingFile> m_out;
};

// Frees the file slot when it goes, on every road out of a scope: a file still open then (a
// failure on the way) is closed without committing a write. After a close() it does nothing.
class FileSlotGuard {
public:
    explicit FileSlotGuard(FileSlot &slot) : m_slot(slot) {}
    ~FileSlotGuard() { m_slot.release(); }
    FileSlotGuard(const FileSlotGuard &) = delete;
    FileSlotGuard &operator=(const FileSlotGuard &) = delete;

private:
    FileSlot &m_slot;
};

// Which bytes of a file readFileBytes takes.
enum class ReadPart {
    Whole, // all of it; a file of more than the limit is refused
    Head,  // at most the first limit bytes
    Tail,  // at most the last limit bytes
};

// The bytes of an ordinary file by its DOS path, read as FileSlot reads: opened without waiting,
// a pipe, device, socket or folder in its place refused at once, never more than limit bytes. A
// failure names the file and the reason.
QByteArray readFileBytes(const QString &dosPath, qint64 limit, ReadPart part = ReadPart::Whole);

// An ordinary file at a host path, opened for reading as readFileBytes opens it (its type looked
// at before and after an open that never waits; a pipe, device, socket or folder refused), for a
// reader that wants the open file itself: a descriptor (an archive's reader) or a device (an
// image reader). Whatever is not taken is closed when it goes.
class OrdinaryFile {
public:
    explicit OrdinaryFile(const QString &hostPath);
    // A name in an open folder that the caller found an ordinary file a moment ago (in the
    // folder's listing, by its status): opened without waiting, and refused when the descriptor's
    // status says it is no longer one. Left non-blocking, which changes nothing for the reads of
    // an ordinary file. Two calls to the system where the form above makes five (the ROM check
    // opens 10,000 archives in a row).
    OrdinaryFile(int folderFd, const char *name);
    ~OrdinaryFile();
    OrdinaryFile(const OrdinaryFile &) = delete;
    OrdinaryFile &operator=(const OrdinaryFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why it was not opened, in the user's words ("it is a pipe (FIFO), not an ordinary file, …");
    // a null text when it was.
    QString why() const { return m_why; }
    int fd() const { return m_fd; }
    // True when the open file is still the one at this host path (not replaced by another file
    // since it was opened, nor gone).
    bool isAt(const QString &hostPath) const;
    // Its size when it was opened.
    qint64 size() const { return m_size; }
    // The descriptor, from now on the caller's to close.
    int take();
    // A device reading the open file, which from now on closes it; nullptr when it is not open.
    std::unique_ptr<QFile> takeDevice();

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_why;
};

// The bytes an open ordinary file holds now, from its start, at most limit (a file larger is
// refused): for a writer that holds the file it read open while it replaces it, since the file
// replaced stays readable through it and tells what someone else wrote into it meanwhile. A
// failure names the file (by its DOS path) and the reason.
QByteArray readHeldFile(const OrdinaryFile &file, const QString &dosPath, qint64 limit);

// Whether a written file's bytes reach the disk before its name does. Kivrel's own and the
// player's files do (Synced), so that a crash leaves the old file or the new one, never an empty
// one; the scratch files of a start (its drive tree, which no crash leaves to be used again) need
// not, and are written without waiting for the disk.
enum class Durability { Synced, Scratch };

// Writes bytes as the file at hostPath by replacing its directory entry (a temporary file beside
// it, renamed over it): a symbolic link there is replaced, never written through, and a failed
// write leaves the old file whole. A file there of its own that holds these bytes already is
// left as it is. Throws kivrel::Failure naming the file and the reason.
void replaceFile(const QString &hostPath, const QByteArray &bytes, Durability durability = Durability::Synced);

// Adds bytes at the end of the ordinary file at hostPath, in place (never through a link), and
// waits for the disk: for the lines another program wrote into a file that was replaced meanwhile,
// put back where that program would have put them. Throws kivrel::Failure naming the file and the
// reason.
void appendToFile(const QString &hostPath, const QByteArray &bytes);

// Decodes one line of bytes: UTF-8 when valid, else Latin-1.
QString decodeLine(const char *data, qsizetype size);
// The same into an existing text, reusing its storage where it can.
void decodeLine(const char *data, qsizetype size, QString &into);

} // namespace kivrel
