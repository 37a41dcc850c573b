#include "settings/mamecfg.h"

#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// Allegro's idea of a space: the C library's, in the ASCII range.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

QByteArray sectionHeader(QByteArrayView section)
{
    return '[' + section.toByteArray() + ']';
}

// How many times a write is begun again because MAME.CFG changed while Kivrel worked on it.
constexpr int kChangeAttempts = 3;

QString describeCfg(const QString &dosPath)
{
    return dos::describe(dosPath);
}

QString nulRefusal(const QString &dosPath)
{
    return QCoreApplication::translate("MameCfg",
                                       "Kivrel could not read the file %1: it holds bytes no text file holds (a NUL "
                                       "byte), so it is damaged or no configuration file.")
        .arg(describeCfg(dosPath));
}

// The file's bytes, or nothing when there is no file; throws Failure for one Kivrel cannot read or
// must not edit.
std::optional<QByteArray> readCfgBytes(const QString &dosPath, const QString &host)
{
    const QFileInfo info(host);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QByteArray bytes = readFileBytes(dosPath, kMaxMameCfgBytes);
    if (bytes.contains('\0'))
        throw Failure(nulRefusal(dosPath));
    return bytes;
}

// The same, read through the file opened and held: it stays readable once replaced.
std::optional<QByteArray> holdCfgBytes(const QString &dosPath, const QString &host, std::unique_ptr<OrdinaryFile> &held)
{
    held.reset();
    const QFileInfo info(host);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    held = std::make_unique<OrdinaryFile>(host);
    QByteArray bytes = readHeldFile(*held, dosPath, kMaxMameCfgBytes);
    if (bytes.contains('\0'))
        throw Failure(nulRefusal(dosPath));
    return bytes;
}

QString hostOf(const QString &dosPath)
{
    const std::optional<QString> host = dos::toHost(dosPath);
    if (!host)
        throw Failure(
            QCoreApplication::translate("MameCfg", "Kivrel could not read the file %1: it is not on drive C:.")
                .arg(dosPath));
    return *host;
}

} // namespace

// ---- the lines

bool MameCfg::Line::isSection() const
{
    const QByteArrayView n = name();
    return n.size() >= 2 && n.front() == '[' && n.back() == ']';
}

bool MameCfg::Line::isSection(QByteArrayView section) const
{
    const QByteArrayView n = name();
    return isSection() && sameName(n.sliced(1, n.size() - 2), section);
}

MameCfg::Line MameCfg::split(QByteArray text, QByteArray end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    const QByteArray &t = line.text;
    qsizetype i = 0;
    while (i < t.size() && isSpace(t[i]))
        ++i;
    line.nameStart = i;
    while (i < t.size() && !isSpace(t[i]) && t[i] != '=' && t[i] != '#')
        ++i;
    line.nameEnd = i;
    if (line.nameEnd == line.nameStart) { // blank or a comment
        line.valueStart = line.valueEnd = line.nameEnd;
        return line;
    }
    while (i < t.size() && (isSpace(t[i]) || t[i] == '='))
        ++i;
    line.valueStart = i;
    qsizetype last = t.size();
    while (last > i && isSpace(t[last - 1]))
        --last;
    line.valueEnd = last;
    return line;
}

MameCfg MameCfg::parse(const QByteArray &bytes)
{
    MameCfg cfg;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype stop = pos;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        qsizetype next = stop;
        if (next < bytes.size()) {
            // CR LF, or LF alone, or CR alone (Allegro also takes LF CR as one end).
            const char first = bytes[next++];
            if (next < bytes.size() && bytes[next] != first && (bytes[next] == '\r' || bytes[next] == '\n'))
                ++next;
        }
        cfg.m_lines.push_back(split(bytes.sliced(pos, stop - pos), bytes.sliced(stop, next - stop)));
        pos = next;
    }
    return cfg;
}

QByteArray MameCfg::bytes() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.text + line.end;
    return out;
}

std::vector<qsizetype> MameCfg::linesOf(QByteArrayView section, QByteArrayView key) const
{
    std::vector<qsizetype> found;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line &line = m_lines[std::size_t(i)];
        if (line.isSection()) {
            inSection = line.isSection(section);
            continue;
        }
        if (inSection && sameName(line.name(), key))
            found.push_back(i);
    }
    return found;
}

std::optional<QString> MameCfg::value(QByteArrayView section, QByteArrayView key) const
{
    const std::vector<qsizetype> lines = linesOf(section, key);
    if (lines.empty())
        return std::nullopt;
    const QByteArrayView bytes = m_lines[std::size_t(lines.front())].valueBytes();
    if (bytes.isEmpty())
        return std::nullopt;
    return cp437::decode(bytes);
}

bool MameCfg::hasSection(QByteArrayView section) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &line) { return line.isSection(section); });
}

QList<QByteArray> MameCfg::sectionNames() const
{
    QList<QByteArray> names;
    for (const Line &line : m_lines) {
        if (!line.isSection())
            continue;
        const QByteArrayView n = line.name();
        const QByteArrayView inner = n.sliced(1, n.size() - 2);
        if (std::none_of(names.begin(), names.end(), [&](const QByteArray &known) { return sameName(known, inner); }))
            names.append(inner.toByteArray());
    }
    return names;
}

bool MameCfg::set(QByteArrayView section, QByteArrayView key, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.contains(u'\r') || trimmed.contains(u'\n')) {
        throw Failure(QCoreApplication::translate(
                          "MameCfg", "Kivrel did not write \"%1\" into MAME.CFG: the value holds a line break.")
                          .arg(QString::fromLatin1(key)));
    }
    const std::optional<QByteArray> encoded = cp437::encode(trimmed);
    if (!encoded) {
        throw Failure(
            QCoreApplication::translate(
                "MameCfg",
                "Kivrel did not write \"%1\" into MAME.CFG: the value holds \"%2\", which DOS (code page 437) "
                "cannot hold.")
                .arg(QString::fromLatin1(key), cp437::characterAt(trimmed, cp437::firstUnencodable(trimmed))));
    }
    if (encoded->isEmpty())
        return remove(section, key);

    const std::vector<qsizetype> lines = linesOf(section, key);
    if (!lines.empty()) {
        Line &line = m_lines[std::size_t(lines.front())];
        if (line.valueBytes() == *encoded)
            return false;
        // The value alone changes; a key without "=" gets one.
        const bool hasEquals =
            QByteArrayView(line.text).sliced(line.nameEnd, line.valueStart - line.nameEnd).contains('=');
        QByteArray text = hasEquals ? line.text.left(line.valueStart) : line.text.left(line.nameEnd) + " = ";
        text += *encoded + line.text.mid(line.valueEnd);
        line = split(std::move(text), line.end);
        return true;
    }

    const QByteArray entry = key.toByteArray() + " = " + *encoded;
    // After the last entry of the first section of this name, or right after its heading.
    qsizetype after = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const Line &line = m_lines[std::size_t(i)];
        if (line.isSection()) {
            if (inSection)
                break;
            inSection = line.isSection(section);
            if (inSection)
                after = i;
            continue;
        }
        if (inSection && line.nameEnd > line.nameStart)
            after = i;
    }
    if (after >= 0) {
        Line &before = m_lines[std::size_t(after)];
        QByteArray end = "\r\n";
        if (before.end.isEmpty()) // the file's last line: it gets the line end, the new line none
            std::swap(before.end, end);
        m_lines.insert(m_lines.begin() + after + 1, split(entry, end));
        return true;
    }
    // A new section at the end, after a blank line.
    if (!m_lines.empty()) {
        Line &last = m_lines.back();
        if (last.end.isEmpty())
            last.end = "\r\n";
        if (!last.text.trimmed().isEmpty())
            m_lines.push_back(split({}, "\r\n"));
    }
    m_lines.push_back(split(sectionHeader(section), "\r\n"));
    m_lines.push_back(split(entry, "\r\n"));
    return true;
}

bool MameCfg::remove(QByteArrayView section, QByteArrayView key)
{
    const std::vector<qsizetype> lines = linesOf(section, key);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const bool wasLast = std::size_t(*it) + 1 == m_lines.size();
        const QByteArray end = m_lines[std::size_t(*it)].end;
        m_lines.erase(m_lines.begin() + *it);
        // The line before a dropped last line ends as the dropped one did.
        if (wasLast && !m_lines.empty() && end.isEmpty())
            m_lines.back().end.clear();
    }
    return !lines.empty();
}

// ---- the file

QString mameCfgPath(const QString &mameDir)
{
    return mameDir + u"MAME.CFG"_s;
}

MameCfgFile readMameCfg(const QString &dosPath)
{
    const QString host = hostOf(dosPath);
    MameCfgFile file;
    file.look = FileLook::of(host);
    const std::optional<QByteArray> bytes = readCfgBytes(dosPath, host);
    file.exists = bytes.has_value();
    if (bytes)
        file.cfg = MameCfg::parse(*bytes);
    return file;
}

MameCfgFile changeMameCfg(const QString &dosPath, const std::function<bool(MameCfg &)> &change)
{
    const QString host = hostOf(dosPath);
    const QString file = describeCfg(dosPath);
    // When another program wrote into the file Kivrel replaced, after Kivrel read it: the text the
    // change is to be made to again (what Kivrel read with what that program wrote), and what Kivrel
    // wrote in the file's place, to which that program may have added since.
    std::optional<QByteArray> newer;
    QByteArray written;
    for (int attempt = 0;; ++attempt) { // the last attempt returns or throws
        MameCfgFile read;
        read.look = FileLook::of(host);
        // Held open until it is replaced: what it holds then is what was replaced.
        std::unique_ptr<OrdinaryFile> held;
        const std::optional<QByteArray> base = holdCfgBytes(dosPath, host, held);
        QByteArray text = base.value_or(QByteArray());
        if (newer) {
            if (!base || !base->startsWith(written)) {
                throw Failure(QCoreApplication::translate(
                                  "MameCfg",
                                  "Kivrel changed %1, but another program wrote into the file at the same moment and "
                                  "changed it again since, so Kivrel could not put that program's lines back. Look "
                                  "at the file, and make the change again.")
                                  .arg(file));
            }
            text = *newer + base->sliced(written.size());
        }
        read.exists = base.has_value();
        read.cfg = MameCfg::parse(text);
        if (!change(read.cfg) && !newer)
            return read;
        const QFileInfo info(host);
        if (info.isSymLink()) {
            throw Failure(
                QCoreApplication::translate(
                    "MameCfg",
                    "Kivrel did not change %1: it is a symbolic link, and Kivrel neither writes through a link "
                    "nor replaces it. Put the file itself in the emulator's folder and try again.")
                    .arg(file));
        }
        if (read.exists &&
            !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther))) {
            throw Failure(QCoreApplication::translate(
                              "MameCfg",
                              "Kivrel did not change %1: the file is read-only. Make it writable and try again; it was "
                              "left as it was.")
                              .arg(file));
        }
        // A file put in its place since it was read (another program's whole new file) is read
        // again, and the change made to it.
        if (held && !held->isAt(host) && attempt + 1 < kChangeAttempts)
            continue;
        const QByteArray bytes = read.cfg.bytes();
        replaceFile(host, bytes);
        read.exists = true;
        read.look = FileLook::of(host);
        // The file replaced, as it was when it was: what another program wrote into it after Kivrel
        // read it is there alone now.
        const std::optional<QByteArray> replaced =
            held ? std::optional(readHeldFile(*held, dosPath, kMaxMameCfgBytes)) : std::nullopt;
        if (replaced == base)
            return read;
        const bool appended = replaced && base && replaced->startsWith(*base);
        if (attempt + 1 == kChangeAttempts) {
            if (!appended) {
                throw Failure(QCoreApplication::translate(
                                  "MameCfg",
                                  "Kivrel changed %1, but another program kept rewriting the file while Kivrel wrote "
                                  "it, so what that program wrote last may be lost. Look at the file once that "
                                  "program has ended, and make the change again.")
                                  .arg(file));
            }
            // Lines added at its end once more, as a program writing a log adds them: they go at the
            // end of the new file, where that program adds its next ones, rather than into yet
            // another replacement that the program would write beside again.
            appendToFile(host, replaced->sliced(base->size()));
            read.cfg = MameCfg::parse(readCfgBytes(dosPath, host).value_or(QByteArray()));
            read.look = FileLook::of(host);
            return read;
        }
        // The change is made again to the newer text: lines added at the end are added to what
        // Kivrel read; a file rewritten is taken as that program wrote it.
        newer = appended ? text + replaced->sliced(base->size()) : replaced.value_or(QByteArray());
        written = bytes;
    }
}

// ---- a game's own options

std::optional<QString> cfgValueOf(const OptionRow &row, const OptionValue &value, SoundCardNumbers numbers)
{
    if (row.cfgKey.isEmpty())
        return std::nullopt;
    switch (row.kind) {
    case ValueKind::None: return value.checked ? row.cfgOn : row.cfgOff;
    case ValueKind::SoundCard: return value.checked ? soundCardNumber(value.field.left(1), numbers) : row.cfgOff;
    case ValueKind::List:
    case ValueKind::Text: break;
    }
    return value.checked ? value.field.trimmed() : row.cfgOff;
}

namespace {

// A yes/no value as the emulator reads it: "no" 0, "yes" 1, "auto" -1, else its leading number.
int cfgBool(const QString &value)
{
    if (value.compare(u"no"_s, Qt::CaseInsensitive) == 0)
        return 0;
    if (value.compare(u"yes"_s, Qt::CaseInsensitive) == 0)
        return 1;
    if (value.compare(u"auto"_s, Qt::CaseInsensitive) == 0)
        return -1;
    qsizetype digits = value.startsWith(u'-') || value.startsWith(u'+') ? 1 : 0;
    while (digits < value.size() && value[digits].isDigit())
        ++digits;
    return value.left(digits).toInt();
}

// True when two values read the same: equal without regard to case, or the same number.
bool sameCfgValue(const QString &a, const QString &b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    return aNumber && bNumber && std::abs(x - y) < 1e-9;
}

} // namespace

OptionValue optionValueOfCfg(const OptionRow &row, const QString &cfgValue, SoundCardNumbers numbers)
{
    if (row.kind == ValueKind::None) {
        const bool on = cfgBool(row.cfgOn) != 0;
        return {(cfgBool(cfgValue) != 0) == on, {}};
    }
    if (sameCfgValue(cfgValue, row.cfgOff))
        return {false, {}};
    if (row.kind == ValueKind::SoundCard) {
        if (const std::optional<QString> digit = soundCardDigit(cfgValue, numbers)) {
            if (const std::optional<QString> item = soundCardItemFor(*digit))
                return {true, *item};
        }
        return {true, cfgValue};
    }
    return {true, cfgValue};
}

QString ownSectionRefusal(const QString &romSet)
{
    // The sections the emulator reads for every game (or for its own settings), whatever game runs.
    static const QStringList kEmulatorsOwn{u"config"_s, u"directory"_s, u"tweaked"_s, u"vector"_s, u"debug"_s};
    const QString lower = romSet.toLower();
    if (lower == u"config"_s) {
        return QCoreApplication::translate(
                   "MameCfg", "MAME.CFG's section [config] holds for every game, so the set %1 cannot have options "
                              "of its own.")
            .arg(romSet);
    }
    if (kEmulatorsOwn.contains(lower)) {
        return QCoreApplication::translate(
                   "MameCfg", "[%1] is one of the emulator's own sections in MAME.CFG, so the set %1 cannot have "
                              "options of its own.")
            .arg(romSet);
    }
    for (const QChar c : romSet) {
        QString held;
        if (c == u' ')
            held = QCoreApplication::translate("MameCfg", "a space");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            held = QCoreApplication::translate("MameCfg", "a control character");
        else if (c == u'=' || c == u'#' || c == u'[' || c == u']')
            held = u'"' + c + u'"';
        if (!held.isEmpty()) {
            return QCoreApplication::translate(
                       "MameCfg", "The emulator would not read a section of MAME.CFG named after %1 as that game's: "
                                  "the name holds %2, so the set cannot have options of its own.")
                .arg(romSet, held);
        }
    }
    if (romSet.isEmpty() || !cp437::encode(romSet)) {
        return QCoreApplication::translate(
                   "MameCfg", "DOS (code page 437) cannot write the name %1, so the set cannot have options of its own "
                              "in MAME.CFG.")
            .arg(romSet);
    }
    return {};
}

namespace {

// The name of a game's own section as MAME.CFG holds it (code page 437); nothing for a set that
// cannot have one.
std::optional<QByteArray> ownSection(const QString &romSet)
{
    if (!ownSectionRefusal(romSet).isEmpty())
        return std::nullopt;
    return cp437::encode(romSet);
}

} // namespace

GameOptions gameOptions(const MameCfg &cfg, const QString &romSet, SoundCardNumbers numbers)
{
    GameOptions options;
    const std::optional<QByteArray> own = ownSection(romSet);
    if (!own)
        return options;
    const QByteArray &section = *own;
    const auto &table = optionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].cfgKey.isEmpty())
            continue;
        if (const std::optional<QString> value = cfg.value(section, table[i].cfgKey.toLatin1()))
            options[i] = optionValueOfCfg(table[i], *value, numbers);
    }
    return options;
}

int ownOptionCount(const GameOptions &options)
{
    return int(std::count_if(options.begin(), options.end(), [](const auto &o) { return o.has_value(); }));
}

QHash<QString, int> ownOptionCounts(const MameCfg &cfg)
{
    QHash<QString, int> counts;
    for (const QByteArray &name : cfg.sectionNames()) {
        const QString set = cp437::decode(name).toLower();
        if (const int count = ownOptionCount(gameOptions(cfg, set)); count > 0)
            counts.insert(set, count);
    }
    return counts;
}

bool setGameOption(MameCfg &cfg, const QString &romSet, const OptionRow &row, const OptionValue &value,
                   SoundCardNumbers numbers)
{
    if (const QString refusal = ownSectionRefusal(romSet); !refusal.isEmpty())
        throw Failure(refusal);
    const std::optional<QString> form = cfgValueOf(row, value, numbers);
    if (!form)
        return false;
    return cfg.set(*ownSection(romSet), row.cfgKey.toLatin1(), *form);
}

bool removeGameOption(MameCfg &cfg, const QString &romSet, const OptionRow &row)
{
    const std::optional<QByteArray> section = ownSection(romSet);
    if (row.cfgKey.isEmpty() || !section)
        return false;
    return cfg.remove(*section, row.cfgKey.toLatin1());
}

OptionMask ownMask(const GameOptions &options)
{
    OptionMask mask{};
    for (std::size_t i = 0; i < options.size(); ++i)
        mask[i] = options[i].has_value();
    return mask;
}

} // namespace kivrel
