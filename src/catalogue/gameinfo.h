#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kivrel {

// The emulator's game information: what "-listinfo" prints (every set with its title, year, maker,
// parent and ROM files) or, from builds older than that, what "-listclones" prints (clones and
// their parents only).

// One ROM file of a set as the information names it. Names are the emulator's bytes (code page
// 437; in practice ASCII), compared without regard to letter case.
struct RomFile {
    QByteArray name;
    QByteArray merge; // the name of the same file in the parent's set; empty when it is the set's own
    qint64 size = -1; // -1 when the information gives none
    quint32 crc = 0;  // meaningful when hasCrc
    bool hasCrc = false;
    bool noDump = false; // no good dump exists ("flags nodump", or a CRC of 0): not required

    bool operator==(const RomFile &) const = default;
};

struct GameInfo {
    QString name;         // the set
    QString description;  // the title, its quotes and escapes resolved
    QString year;         // as written ("1980", "198?"); empty when not given
    QString manufacturer; // empty when not given
    QString cloneOf;      // the parent set; empty for a parent
    QString romOf;        // the set whose files this one also uses (parent or BIOS); empty when none
    bool isBios = false;  // a "resource ( … )" block
    QString driverStatus; // "good", "imperfect", "preliminary", …; empty when not given
    // "input ( players 2 control joy8way buttons 2 coins 2 … )": 0 and empty when not given.
    int players = 0;
    QString control; // "joy8way", "trackball", "dial", …, as written
    int buttons = 0;
    int coins = 0;
    // "video ( screen raster orientation vertical … freq … )": empty when not given.
    QString screen;         // "raster" or "vector"
    QString orientation;    // "horizontal" or "vertical"
    double refreshRate = 0; // "freq 60.606060": frames a second at full speed; 0 when not given
    // The game's history text ("history \"…\"", given when HISTORY.DAT lay beside the emulator):
    // its escapes resolved, its line breaks kept, at most kMaxHistoryChars.
    QString history;
    std::vector<RomFile> roms;
    // The samples it plays ("sample fire.wav", in the order given) and the set whose samples it
    // shares ("sampleof rallyx"); empty when none.
    QString sampleOf;
    QStringList samples;

    bool operator==(const GameInfo &) const = default;
};

enum class InfoSource {
    ListInfo,   // "-listinfo": everything above, the ROM check is possible
    ListClones, // "-listclones": names and parents only, no ROM check is possible
};

struct InfoListing {
    InfoSource source = InfoSource::ListInfo;
    std::vector<GameInfo> games; // in the order of the output
    qsizetype damagedBlocks = 0; // blocks left out because they could not be read whole
    // Set when the output could not be read to its end (unreadable, too large, too many sets): the
    // user's words; the games read before it are kept.
    std::optional<QString> failure;
};

// Limits that keep a damaged or hostile output from taking the memory: a larger file is not read;
// a block over a limit is left out as damaged; reading stops after kMaxGames sets.
inline constexpr qint64 kMaxInfoFileBytes = 256LL * 1024 * 1024;
inline constexpr qsizetype kMaxGames = 200'000;
inline constexpr qsizetype kMaxRomsPerGame = 10'000;
inline constexpr qsizetype kMaxNameBytes = 255;                     // set and ROM file names
inline constexpr qsizetype kMaxTextChars = 1024;                    // titles and the other texts, cut beyond
inline constexpr qsizetype kMaxHistoryChars = qsizetype(64) * 1024; // a game's history text, cut beyond

// Reads "-listinfo" output: "game ( … )" and "resource ( … )" blocks in any field order and line
// layout (LF or CR LF), quoted strings with C escapes, unknown fields and sections skipped. A
// damaged block (unclosed, a field without its value, a ROM line that cannot be read) is left
// out and counted; reading goes on with the next block.
InfoListing parseListInfo(QByteArrayView bytes);

// Reads "-listclones" output: a "Name:    Clone of:" header line, then one "<clone> <parent>"
// line for each clone. Gives the clones with their parents (cloneOf and romOf) and nothing else.
InfoListing parseListClones(QByteArrayView bytes);

// Reads a file of either kind, told apart by its content (an information listing has a
// "game (" or "resource (" block). Only an ordinary file is read, opened without waiting: a
// missing file, a pipe, a device, a folder or a file over kMaxInfoFileBytes gives no games and
// the failure's words, before a byte is read.
InfoListing readInfoFile(const QString &hostPath);

// What the information script (MAKEINFO.BAT) had the emulator write: its "-listinfo" output when
// that holds a set, else its "-listclones" output (names and parents: no ROM check is possible),
// else no games. The failure says why a file that is there could not be read (or was read only in
// part), even when the other gave the games; a file that is not there at all, or an emulator that
// answered neither option, is no failure of reading: then there are no games and no failure.
InfoListing readEmulatorInfo(const QString &infoHostPath, const QString &clonesHostPath);

} // namespace kivrel
