#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;

namespace kivrel {

// The single channel through which every file is read or written: at most one file is open at a
// time. Paths are DOS paths (see dospath.h). Every failure throws kivrel::Failure with a text that
// names the file and the reason.
//
// Reading takes the whole file at open and hands out one line at a time without its line end;
// CR LF and LF-only line ends are both accepted and a last line without a line end is read too.
// Each line is decoded as UTF-8, or as Latin-1 when it is not valid UTF-8, so reading never fails
// on the bytes themselves.
//
// Writing goes to a temporary file beside the target, and close() renames it over the target: a
// write that fails or is abandoned leaves the previous file whole. Every written line ends CR LF.
class FileSlot {
public:
    FileSlot();
    ~FileSlot();
    FileSlot(const FileSlot &) = delete;
    FileSlot &operator=(const FileSlot &) = delete;

    void openRead(const QString &dosPath);
    void openWrite(const QString &dosPath);

    bool isOpen() const { return m_mode != Mode::Free; }
    bool isWriting() const { return m_mode == Mode::Write; }
    QString openPath() const { return m_path; }

    // Reading: true when no line is left.
    bool atEnd() const;
    // Reading: the next line; a failure when no line is left.
    QString readLine();
    // The same into a text the caller keeps, whose storage is reused from line to line (for
    // reading long files without one allocation per line).
    void readLine(QString &line);

    // Writing: one line followed by CR LF.
    void writeLine(const QString &line);

    // A whole file at once: opens it for writing, writes the lines and closes it.
    void writeFile(const QString &dosPath, const QStringList &lines);

    // Closes the open file; a written file replaces the old one only now. A failure to commit is
    // thrown after the slot has been freed. Closing a free slot does nothing.
    void close();

    // Frees the slot without committing a write (the old file stays as it was); never fails.
    // Meant for failure paths.
    void release() noexcept;

private:
    enum class Mode { Free, Read, Write };
    void requireFree(const QString &dosPath) const;

    Mode m_mode = Mode::Free;
    QString m_path;
    QByteArray m_data;
    qsizetype m_pos = 0;
    std::unique_ptr<QSaveFile> m_out;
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

// Decodes one line of bytes: UTF-8 when valid, else Latin-1.
QString decodeLine(const char *data, qsizetype size);
// The same into an existing text, reusing its storage where it can.
void decodeLine(const char *data, qsizetype size, QString &into);

} // namespace kivrel
