#include "catalogue/gameinfo.h"

#include "platform/codepage437.h"
#include "platform/dospath.h"
#include "platform/failure.h"
#include "platform/fileslot.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// What the reader needs to know of a byte, looked up rather than compared.
enum ByteClass : unsigned char {
    kSpace = 1,      // ends a word
    kStringStop = 2, // ends or escapes within a string: a quote, a backslash, a line end
};

constexpr std::array<unsigned char, 256> kByteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\r', '\n', '\f', '\v', '\0'})
        classes[static_cast<unsigned char>(c)] |= kSpace;
    for (const char c : {'"', '\\', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] |= kStringStop;
    return classes;
}();

bool isSpace(char c)
{
    return kByteClasses[static_cast<unsigned char>(c)] & kSpace;
}

bool isStringStop(char c)
{
    return kByteClasses[static_cast<unsigned char>(c)] & kStringStop;
}

// The end of a word that begins at p: its first space, or end.
const char *wordEnd(const char *p, const char *end)
{
    while (p < end && !isSpace(*p))
        ++p;
    return p;
}

// The words and quoted strings of the output, with the two brackets as tokens of their own when
// they stand alone. A quoted string ends at its closing quote or, unclosed, at the end of its line.
struct Token {
    enum Kind { Word, String, Open, Close, End };
    Kind kind = End;
    const char *begin = nullptr;
    qsizetype size = 0;
    bool escaped = false;  // a string holding a backslash
    bool unclosed = false; // a string whose line ended before its closing quote

    bool is(const char *word) const
    {
        const auto n = qsizetype(std::strlen(word));
        return kind == Word && size == n && std::memcmp(begin, word, size_t(n)) == 0;
    }
    QByteArrayView bytes() const { return QByteArrayView(begin, size); }
};

// Each byte's value as a hexadecimal digit; -1 for what is none.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> digits{};
    digits.fill(-1);
    for (std::size_t i = 0; i < 10; ++i)
        digits['0' + i] = static_cast<signed char>(i);
    for (std::size_t i = 0; i < 6; ++i) {
        digits['a' + i] = static_cast<signed char>(10 + i);
        digits['A' + i] = static_cast<signed char>(10 + i);
    }
    return digits;
}();

int hexDigit(char c)
{
    return kHexDigits[static_cast<unsigned char>(c)];
}

class Lexer {
public:
    explicit Lexer(QByteArrayView bytes) : m_p(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    Token next()
    {
        if (m_pushed > 0)
            return m_back[--m_pushed];
        Token t;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        if (m_p == m_end)
            return t;
        if (*m_p == '"') {
            t.kind = Token::String;
            t.begin = ++m_p;
            for (;;) {
                while (m_p < m_end && !isStringStop(*m_p))
                    ++m_p;
                if (m_p == m_end || *m_p != '\\')
                    break;
                t.escaped = true;
                if (m_p + 1 < m_end && m_p[1] != '\n' && m_p[1] != '\r')
                    ++m_p;
                ++m_p;
            }
            t.size = m_p - t.begin;
            if (m_p < m_end && *m_p == '"')
                ++m_p;
            else
                t.unclosed = true;
            return t;
        }
        t.begin = m_p;
        m_p = wordEnd(m_p, m_end);
        t.size = m_p - t.begin;
        if (t.size == 1 && *t.begin == '(')
            t.kind = Token::Open;
        else if (t.size == 1 && *t.begin == ')')
            t.kind = Token::Close;
        else
            t.kind = Token::Word;
        return t;
    }

    // Gives a token back to be read again; at most two at a time, the last given back read first.
    void pushBack(const Token &t)
    {
        Q_ASSERT(m_pushed < 2);
        m_back[m_pushed++] = t;
    }

private:
    const char *m_p;
    const char *m_end;
    int m_pushed = 0;
    Token m_back[2];
};

bool isBlockWord(const Token &t)
{
    return t.is("game") || t.is("resource") || t.is("machine");
}

// The bytes a string stands for, its C escapes resolved ("\"", "\\", "\n", "\x41", "\101").
QByteArray unescape(QByteArrayView s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c != '\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        c = s[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            int value = 0;
            int digits = 0;
            while (digits < 2 && i + 1 < s.size() && hexDigit(s[i + 1]) >= 0) {
                value = value * 16 + hexDigit(s[++i]);
                ++digits;
            }
            out += digits ? char(value) : 'x';
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                for (int digits = 1; digits < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++digits)
                    value = value * 8 + (s[++i] - '0');
                out += char(value & 0xFF);
            } else {
                out += c; // \" \\ \' \? and anything else: the character itself
            }
        }
    }
    return out;
}

// The text of a value, at most limit characters; control characters (a tab, an escaped line end)
// become spaces, except, with lineBreaks, the line breaks (a CR LF is one).
QString textOf(const Token &t, qsizetype limit = kMaxTextChars, bool lineBreaks = false)
{
    QByteArrayView raw = t.bytes();
    QByteArray resolved;
    if (t.escaped) {
        resolved = unescape(raw);
        raw = resolved;
    }
    if (raw.size() > limit)
        raw = raw.first(limit);
    QString text = cp437::decode(raw);
    if (lineBreaks)
        text.remove(u'\r');
    for (QChar &c : text) {
        if (c.unicode() < 0x20 && !(lineBreaks && c == u'\n'))
            c = u' ';
    }
    return text;
}

// A name (set, ROM file), handed to store as bytes: its escapes resolved, at most kMaxNameBytes.
template <typename Store>
bool takeName(const Token &t, Store &&store)
{
    if (t.kind != Token::Word && t.kind != Token::String)
        return false;
    if (t.escaped) {
        const QByteArray bytes = unescape(t.bytes());
        if (bytes.isEmpty() || bytes.size() > kMaxNameBytes)
            return false;
        store(QByteArrayView(bytes));
        return true;
    }
    if (t.size == 0 || t.size > kMaxNameBytes)
        return false;
    store(t.bytes());
    return true;
}

bool nameOf(const Token &t, QByteArray &into)
{
    return takeName(t, [&into](QByteArrayView bytes) { into = bytes.toByteArray(); });
}

// A name as text, decoded.
bool nameOf(const Token &t, QString &into)
{
    return takeName(t, [&into](QByteArrayView bytes) { into = cp437::decode(bytes); });
}

// Values that many games share (years, manufacturers, parents, statuses, controls) are made once
// and shared, by the bytes they were read from. An escaped value is made each time.
class SharedTexts {
public:
    template <typename Make>
    QString get(const Token &t, Make &&make)
    {
        if (t.escaped)
            return make();
        const QByteArray key(t.begin, t.size);
        const auto found = m_texts.constFind(key);
        if (found != m_texts.cend())
            return *found;
        QString text = make();
        m_texts.insert(key, text);
        return text;
    }

private:
    QHash<QByteArray, QString> m_texts;
};

bool numberOf(const Token &t, int base, quint64 limit, quint64 &value)
{
    if (t.kind != Token::Word || t.size == 0 || t.size > 20)
        return false;
    QByteArrayView digits = t.bytes();
    if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits = digits.sliced(2);
    value = 0;
    for (const char c : digits) {
        const int d = base == 16 ? hexDigit(c) : (unsigned(c - '0') < 10u ? c - '0' : -1);
        if (d < 0)
            return false;
        value = value * quint64(base) + quint64(d);
        if (value > limit)
            return false;
    }
    return !digits.isEmpty();
}

// A small count (players, buttons, coins): 0 when it is not a number or is beyond reason.
// A game's refresh rate ("60.606060"): a number above 0 and at most 1,000; 0 for anything else.
double rateOf(const Token &t)
{
    if (t.kind != Token::Word || t.size > 32)
        return 0;
    bool ok = false;
    const double rate = t.bytes().toDouble(&ok);
    return ok && rate > 0 && rate <= 1000 ? rate : 0;
}

int countOf(const Token &t)
{
    quint64 value = 0;
    return numberOf(t, 10, 255, value) ? int(value) : 0;
}

// Reads a whole listing's blocks.
class InfoParser {
public:
    explicit InfoParser(QByteArrayView bytes) : m_lex(bytes) {}

    // Reads the blocks: false once the limit of sets is reached, after which nothing more is read.
    bool read()
    {
        for (;;) {
            Token t = m_lex.next();
            if (t.kind == Token::End)
                return true;
            if (t.kind != Token::Word)
                continue; // a stray bracket or string between blocks
            const Token open = m_lex.next();
            if (open.kind != Token::Open) {
                m_lex.pushBack(open);
                continue;
            }
            if (isBlockWord(t)) {
                if (!readBlock(t.is("resource")))
                    return false;
            } else {
                skipSection(); // another top-level section (a header of the output)
            }
        }
    }

    InfoListing take() { return std::move(m_out); }

private:
    // Whether t and the "(" after it begin a block; both are then given back, to be read again.
    bool beginsBlock(const Token &t)
    {
        if (!isBlockWord(t))
            return false;
        const Token open = m_lex.next();
        m_lex.pushBack(open);
        if (open.kind != Token::Open)
            return false;
        m_lex.pushBack(t);
        return true;
    }

    // Skips to the bracket that closes a section whose opening bracket was read, or to the next
    // block when one begins first (the section was never closed).
    void skipSection()
    {
        qsizetype depth = 1;
        for (;;) {
            const Token t = m_lex.next();
            if (t.kind == Token::End || beginsBlock(t))
                return;
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && --depth == 0)
                return;
        }
    }

    // After a damaged block: on to the next "game (" or its kin.
    void resync()
    {
        ++m_out.damagedBlocks;
        for (;;) {
            const Token t = m_lex.next();
            if (t.kind == Token::End)
                return;
            if (isBlockWord(t)) {
                const Token open = m_lex.next();
                if (open.kind == Token::Open) {
                    // Let the main loop read it.
                    m_lex.pushBack(open);
                    m_pending = t;
                    m_hasPending = true;
                    return;
                }
                m_lex.pushBack(open);
            }
        }
    }

    // Reads one block after its "(": false when reading must stop (the limit of sets).
    bool readBlock(bool isResource)
    {
        for (;;) {
            GameInfo game;
            game.isBios = isResource;
            const Outcome outcome = readFields(game);
            if (outcome == Outcome::Done) {
                if (std::ssize(m_out.games) >= kMaxGames) {
                    m_out.failure =
                        QCoreApplication::translate(
                            "GameInfo", "The game information lists more than %1 sets; the rest is not read.")
                            .arg(kMaxGames);
                    return false;
                }
                m_out.games.push_back(std::move(game));
                return true;
            }
            if (outcome == Outcome::Damaged)
                resync();
            else
                ++m_out.damagedBlocks; // Outcome::NextBlock: a block began inside this one
            if (!m_hasPending)
                return true;
            // The block that follows the damaged one begins here.
            m_hasPending = false;
            isResource = m_pending.is("resource");
            m_lex.next(); // its "("
        }
    }

    enum class Outcome { Done, Damaged, NextBlock };

    Outcome readFields(GameInfo &game)
    {
        m_roms.clear();
        for (;;) {
            const Token key = m_lex.next();
            if (key.kind == Token::End)
                return Outcome::Damaged;
            if (key.kind == Token::Close) {
                if (game.name.isEmpty())
                    return Outcome::Damaged;
                game.roms.assign(std::make_move_iterator(m_roms.begin()), std::make_move_iterator(m_roms.end()));
                return Outcome::Done;
            }
            if (key.kind != Token::Word)
                return Outcome::Damaged;
            const Token value = m_lex.next();
            if (value.kind == Token::Open) {
                if (isBlockWord(key)) {
                    // The block was never closed: this line begins the next one.
                    m_lex.pushBack(value);
                    m_pending = key;
                    m_hasPending = true;
                    return Outcome::NextBlock;
                }
                if (key.is("rom")) {
                    if (std::ssize(m_roms) >= kMaxRomsPerGame)
                        return Outcome::Damaged;
                    // Read in its place among the block's files (not moved there after).
                    RomFile &rom = m_roms.emplace_back();
                    if (!readRom(rom)) {
                        m_roms.pop_back();
                        return Outcome::Damaged;
                    }
                } else if (key.is("driver")) {
                    if (!readDriver(game))
                        return Outcome::Damaged;
                } else if (key.is("input")) {
                    if (!readInput(game))
                        return Outcome::Damaged;
                } else if (key.is("video")) {
                    if (!readVideo(game))
                        return Outcome::Damaged;
                } else {
                    skipSection(); // chip, sound, dipswitch, disk, …
                }
                continue;
            }
            if (beginsBlock(value))
                return Outcome::Damaged; // a field without its value, and the next block
            if (value.kind == Token::End || value.kind == Token::Close || value.unclosed)
                return Outcome::Damaged; // a field without its value
            if (key.is("name")) {
                if (!nameOf(value, game.name))
                    return Outcome::Damaged;
            } else if (key.is("description")) {
                game.description = textOf(value);
            } else if (key.is("year")) {
                game.year = m_texts.get(value, [&] { return textOf(value); });
            } else if (key.is("manufacturer")) {
                game.manufacturer = m_texts.get(value, [&] { return textOf(value); });
            } else if (key.is("cloneof") || key.is("romof")) {
                QString &parent = key.is("cloneof") ? game.cloneOf : game.romOf;
                bool named = true;
                parent = m_names.get(value, [&] {
                    QString text;
                    named = nameOf(value, text);
                    return text;
                });
                if (!named || parent.isEmpty())
                    return Outcome::Damaged;
            } else if (key.is("history")) {
                game.history = textOf(value, kMaxHistoryChars, true);
            } else if (key.is("sampleof")) {
                if (!nameOf(value, game.sampleOf))
                    return Outcome::Damaged;
            } else if (key.is("sample")) {
                QString sample;
                if (game.samples.size() >= kMaxRomsPerGame || !nameOf(value, sample))
                    return Outcome::Damaged;
                game.samples.append(sample);
            }
            // Other fields are not kept.
        }
    }

    // What a word in a "rom ( … )" block is.
    enum class RomWord : unsigned char {
        Unknown, // not a field: a further word of a name written without quotes
        Name,
        Merge,
        Size,
        Crc,
        Flags,
        NoDump,   // a flag standing alone
        Flag,     // another flag standing alone ("baddump", "optional")
        Other,    // a field that is not needed (region, offs, sha1, md5, status, …)
        BlockWord // "game", "resource", "machine": the next block begins
    };

    static RomWord romWord(const Token &t)
    {
        if (t.kind != Token::Word)
            return RomWord::Unknown;
        const std::string_view w(t.begin, std::size_t(t.size));
        switch (w.size()) {
        case 3:
            if (w == "crc")
                return RomWord::Crc;
            if (w == "md5")
                return RomWord::Other;
            break;
        case 4:
            if (w == "name")
                return RomWord::Name;
            if (w == "size")
                return RomWord::Size;
            if (w == "game")
                return RomWord::BlockWord;
            if (w == "sha1" || w == "offs" || w == "bios" || w == "date")
                return RomWord::Other;
            break;
        case 5:
            if (w == "merge")
                return RomWord::Merge;
            if (w == "flags")
                return RomWord::Flags;
            if (w == "value")
                return RomWord::Other;
            break;
        case 6:
            if (w == "nodump")
                return RomWord::NoDump;
            if (w == "region" || w == "status")
                return RomWord::Other;
            break;
        case 7:
            if (w == "baddump")
                return RomWord::Flag;
            if (w == "machine")
                return RomWord::BlockWord;
            if (w == "dispose")
                return RomWord::Other;
            break;
        case 8:
            if (w == "optional")
                return RomWord::Flag;
            if (w == "resource")
                return RomWord::BlockWord;
            break;
        case 9:
            if (w == "soundonly")
                return RomWord::Other;
            break;
        default: break;
        }
        return RomWord::Unknown;
    }

    // "rom ( name … [merge …] size … crc … [flags nodump] )" after its "(".
    bool readRom(RomFile &rom)
    {
        QByteArray *words = nullptr; // a name whose further words, unquoted, follow it
        for (;;) {
            const Token key = m_lex.next();
            if (key.kind == Token::Close)
                return !rom.name.isEmpty();
            const RomWord word = romWord(key);
            if (word == RomWord::BlockWord) {
                m_lex.pushBack(key); // the next block begins: this one was not closed
                return false;
            }
            if (key.kind != Token::Word)
                return false;
            if (words && word == RomWord::Unknown) {
                // A file name with spaces written without quotes: its next word.
                if (words->size() + 1 + key.size > kMaxNameBytes)
                    return false;
                words->append(" ");
                words->append(key.bytes());
                continue;
            }
            words = nullptr;
            if (word == RomWord::NoDump) {
                rom.noDump = true;
                continue;
            }
            if (word == RomWord::Flag)
                continue;
            const Token value = m_lex.next();
            if ((value.kind != Token::Word && value.kind != Token::String) || value.unclosed || beginsBlock(value))
                return false;
            quint64 number = 0;
            switch (word) {
            case RomWord::Name:
                if (!nameOf(value, rom.name))
                    return false;
                words = value.kind == Token::Word ? &rom.name : nullptr;
                break;
            case RomWord::Merge:
                if (!nameOf(value, rom.merge))
                    return false;
                words = value.kind == Token::Word ? &rom.merge : nullptr;
                break;
            case RomWord::Size:
                if (!numberOf(value, 10, quint64(1) << 40, number))
                    return false;
                rom.size = qint64(number);
                break;
            case RomWord::Crc:
                if (!numberOf(value, 16, 0xFFFFFFFFu, number))
                    return false;
                rom.crc = quint32(number);
                rom.hasCrc = true;
                if (rom.crc == 0)
                    rom.noDump = true; // the old builds' way of saying no good dump is known
                break;
            case RomWord::Flags:
                if (value.bytes().contains("nodump"))
                    rom.noDump = true;
                break;
            default: break; // region, offs, sha1, md5, status, …: not needed
            }
        }
    }

    // A block of "key value" pairs after its "(", each pair handed to take; false when the block
    // is damaged (a key without its value, or the next block's word where a key should be).
    template <typename Take>
    bool readPairs(Take &&take)
    {
        for (;;) {
            const Token key = m_lex.next();
            if (key.kind == Token::Close)
                return true;
            if (isBlockWord(key))
                m_lex.pushBack(key);
            if (key.kind != Token::Word || isBlockWord(key))
                return false;
            const Token value = m_lex.next();
            if ((value.kind != Token::Word && value.kind != Token::String) || value.unclosed || beginsBlock(value))
                return false;
            take(key, value);
        }
    }

    // "driver ( status … color … sound … )" after its "(".
    bool readDriver(GameInfo &game)
    {
        return readPairs([&](const Token &key, const Token &value) {
            if (key.is("status"))
                game.driverStatus = m_words.get(value, [&] { return textOf(value).left(32); });
        });
    }

    // "input ( players 2 control joy8way buttons 2 coins 2 [service] [tilt] )" after its "(": its
    // flags ("service", "tilt") stand alone, the rest are pairs. The first control named is kept.
    bool readInput(GameInfo &game)
    {
        for (;;) {
            const Token key = m_lex.next();
            if (key.kind == Token::Close)
                return true;
            if (isBlockWord(key))
                m_lex.pushBack(key);
            if (key.kind != Token::Word || isBlockWord(key))
                return false;
            if (key.is("service") || key.is("tilt"))
                continue;
            const Token value = m_lex.next();
            if (value.kind == Token::Close)
                return true; // a flag this reader does not know, last in the block
            if ((value.kind != Token::Word && value.kind != Token::String) || value.unclosed || isBlockWord(value)) {
                if (isBlockWord(value))
                    m_lex.pushBack(value);
                return false;
            }
            if (key.is("players"))
                game.players = countOf(value);
            else if (key.is("buttons"))
                game.buttons = countOf(value);
            else if (key.is("coins"))
                game.coins = countOf(value);
            else if (key.is("control") && game.control.isEmpty())
                game.control = m_words.get(value, [&] { return textOf(value).left(32); });
        }
    }

    // "video ( screen raster orientation vertical x 224 y 288 … freq 60.606060 )" after its "(".
    bool readVideo(GameInfo &game)
    {
        return readPairs([&](const Token &key, const Token &value) {
            if (key.is("screen"))
                game.screen = m_words.get(value, [&] { return textOf(value).left(32); }).left(16);
            else if (key.is("orientation"))
                game.orientation = m_words.get(value, [&] { return textOf(value).left(32); }).left(16);
            else if (key.is("freq"))
                game.refreshRate = rateOf(value);
        });
    }

    Lexer m_lex;
    InfoListing m_out;
    std::vector<RomFile> m_roms; // the files of the block being read
    SharedTexts m_texts;         // years, manufacturers
    SharedTexts m_names;         // parents
    SharedTexts m_words;         // statuses, controls, screens, orientations (at most 32 characters)
    Token m_pending;             // the block word of a block found while recovering
    bool m_hasPending = false;
};

bool looksLikeListInfo(QByteArrayView bytes)
{
    Lexer lex(bytes.first(std::min<qsizetype>(bytes.size(), qsizetype(64) * 1024)));
    for (int i = 0; i < 4096; ++i) {
        const Token t = lex.next();
        if (t.kind == Token::End)
            return false;
        if (isBlockWord(t) && lex.next().kind == Token::Open)
            return true;
    }
    return false;
}

} // namespace

InfoListing parseListInfo(QByteArrayView bytes)
{
    InfoParser parser(bytes);
    parser.read();
    return parser.take();
}

InfoListing parseListClones(QByteArrayView bytes)
{
    InfoListing out;
    out.source = InfoSource::ListClones;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(pos, end - pos);
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith("Name:") || line.startsWith(';'))
            continue;
        qsizetype split = 0;
        while (split < line.size() && !isSpace(line[split]))
            ++split;
        const QByteArrayView clone = line.first(split);
        const QByteArrayView parent = line.sliced(split).trimmed();
        if (clone.size() > kMaxNameBytes || parent.isEmpty() || parent.size() > kMaxNameBytes ||
            std::any_of(parent.begin(), parent.end(), isSpace)) {
            ++out.damagedBlocks;
            continue;
        }
        if (std::ssize(out.games) >= kMaxGames) {
            out.failure = QCoreApplication::translate(
                              "GameInfo", "The list of clones names more than %1 sets; the rest is not read.")
                              .arg(kMaxGames);
            break;
        }
        GameInfo game;
        game.name = cp437::decode(clone);
        game.cloneOf = cp437::decode(parent);
        game.romOf = game.cloneOf;
        out.games.push_back(std::move(game));
    }
    return out;
}

InfoListing readInfoFile(const QString &hostPath)
{
    try {
        // Read as the catalogue is read: only an ordinary file, opened without waiting, so that a
        // pipe or a device in its place is refused at once rather than waited on or read to the
        // limit.
        const QByteArray bytes = readFileBytes(dos::fromHost(hostPath), kMaxInfoFileBytes);
        return looksLikeListInfo(bytes) ? parseListInfo(bytes) : parseListClones(bytes);
    } catch (const Failure &failure) {
        InfoListing out;
        out.failure = failure.text();
        return out;
    }
}

namespace {

// True when nothing at all is at the path (not even a link): the emulator, or the start, wrote
// nothing there.
bool isAbsent(const QString &hostPath)
{
    struct stat info {};
    return hostPath.isEmpty() || (::lstat(QFile::encodeName(hostPath).constData(), &info) != 0 && errno == ENOENT);
}

} // namespace

InfoListing readEmulatorInfo(const QString &infoHostPath, const QString &clonesHostPath)
{
    const InfoListing none;
    InfoListing info = isAbsent(infoHostPath) ? none : readInfoFile(infoHostPath);
    if (!info.games.empty() && info.source == InfoSource::ListInfo)
        return info;
    InfoListing clones = isAbsent(clonesHostPath) ? none : readInfoFile(clonesHostPath);
    // What could not be read is said even when the other file gave what was needed; when neither
    // could be read, both are.
    std::optional<QString> failure = info.failure ? info.failure : clones.failure;
    if (info.failure && clones.failure)
        failure = *info.failure + u' ' + *clones.failure;
    if (!clones.games.empty() && clones.source == InfoSource::ListClones) {
        if (!clones.failure)
            clones.failure = failure;
        return clones;
    }
    InfoListing nothing;
    nothing.failure = failure;
    return nothing;
}

} // namespace kivrel
