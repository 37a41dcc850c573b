#include "platform/dosname.h"

#include "platform/codepage437.h"
#include "platform/dosbox.h"

using namespace Qt::Literals::StringLiterals;

#include <QCoreApplication>

namespace kivrel {

QString shortName(const QString &level)
{
    QString name = level;
    name.remove(u' ');
    if (name.size() > 8)
        name = name.left(6) + u"~1"_s;
    return name;
}

bool isSafeSetName(const QString &romSet)
{
    if (romSet.isEmpty())
        return false;
    for (const QChar c : romSet) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

namespace {

// Why DOS cannot take a character in a name, or a null text when it can. Spaces are left to the
// caller: the short-name rule takes them out of a folder level.
QString characterRefusal(const QString &name, QChar c)
{
    const QString shown = u"\""_s + withVisibleControls(name) + u'"';
    if (isControl(c))
        return QCoreApplication::translate("DosName", "%1 holds a control character (%2)")
            .arg(shown, withVisibleControls(QStringView(&c, 1)));
    if (kDosShellCharacters.contains(c))
        return QCoreApplication::translate("DosName",
                                           "%1 holds \"%2\", which DOS reads as part of the command, not of a name")
            .arg(shown, c);
    if (c == u':' || c == u'/' || c == u'\\')
        return QCoreApplication::translate("DosName",
                                           "%1 holds \"%2\", which DOS reads as part of the path, not of a name")
            .arg(shown, c);
    return {};
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

// An ASCII letter or digit, or a sign DOS takes in a name and the command interpreter passes on.
bool isDosNameCharacter(QChar c)
{
    static constexpr QStringView signs = u"!#$&'()-@^_`{}~";
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || signs.contains(c);
}

// Why DOS cannot take a name: its characters first, then its dots. Null when it can.
QString nameRefusal(const QString &name)
{
    for (const QChar c : name) {
        if (QString why = characterRefusal(name, c); !why.isNull())
            return why;
    }
    if (const qsizetype at = cp437::firstUnencodable(name); at >= 0) {
        return QCoreApplication::translate("DosName", "\"%1\" holds \"%2\", a letter DOS (code page 437) cannot hold")
            .arg(name, cp437::characterAt(name, at));
    }
    if (name.count(u'.') > 1)
        return QCoreApplication::translate("DosName", "\"%1\" holds more than one dot, and a DOS name has at most one")
            .arg(name);
    if (name.startsWith(u'.'))
        return QCoreApplication::translate("DosName",
                                           "\"%1\" begins with a dot, and a DOS name needs a letter before it")
            .arg(name);
    return {};
}

} // namespace

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString withVisibleControls(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c)) {
            shown += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x00: shown += u"<NUL>"_s; break;
        case 0x09: shown += u"<TAB>"_s; break;
        case 0x0A: shown += u"<LF>"_s; break;
        case 0x0D: shown += u"<CR>"_s; break;
        case 0x1B: shown += u"<ESC>"_s; break;
        case 0x7F: shown += u"<DEL>"_s; break;
        default:
            if (c.unicode() < 0x20)
                shown += u'^' + QChar(char16_t(u'@' + c.unicode()));
            else
                shown += u"<U+%1>"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
        }
    }
    return shown;
}

QString dosLevelName(const QString &level)
{
    QString plain = shortName(level);
    if (!plain.isEmpty() && isAscii(plain) && nameRefusal(plain).isNull())
        return plain; // today's text, exactly
    QString spaced = level;
    spaced.remove(u' ');
    if (spaced == "."_L1 || spaced == ".."_L1)
        return spaced;

    QString made;
    made.reserve(spaced.size());
    const QList<uint> points = spaced.toUcs4();
    for (const uint point : points) {
        // The first character of the canonical decomposition is the base letter: "é" is "e"
        // and an acute accent, "ǖ" is "u" and two marks.
        const QString decomposed =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1).normalized(QString::NormalizationForm_D);
        const QChar base = decomposed.isEmpty() ? QChar(u'_') : decomposed.front();
        if (base == u'.')
            made += u'.';
        else if (isDosNameCharacter(base))
            made += base.toUpper();
        else
            made += u'_';
    }
    // Leading dots go; of the others only the last stays, and one at the end says nothing.
    while (made.startsWith(u'.'))
        made.remove(0, 1);
    const qsizetype lastDot = made.lastIndexOf(u'.');
    if (lastDot >= 0) {
        made = made.left(lastDot).remove(u'.') + made.mid(lastDot);
        if (made.endsWith(u'.'))
            made.chop(1);
    }
    if (made.isEmpty())
        made = u"_"_s;
    if (made.size() > 8)
        made = made.left(6) + u"~1"_s;
    return made;
}

DosNameRefusal folderRefusal(const QString &dosFolder)
{
    if (dosFolder.size() < 3 || dosFolder.at(1) != u':' || dosFolder.at(2) != u'\\')
        return {dosFolder,
                QCoreApplication::translate("DosName", "it is no full DOS path (a drive, \":\\\" and the folders)")};
    QStringList levels = dosFolder.mid(3).split(u'\\');
    if (levels.last().isEmpty())
        levels.removeLast(); // the backslash at the end, or the drive's root itself
    for (const QString &level : levels) {
        if (level.isEmpty())
            return {level, QCoreApplication::translate(
                               "DosName", "it holds two backslashes in a row, an empty level DOS cannot enter")};
        const QString name = dosLevelName(level);
        if (name == "."_L1 || name == ".."_L1) {
            return {level, QCoreApplication::translate(
                               "DosName", "the level \"%1\" is a step to another folder for DOS, not a folder's name")
                               .arg(level)};
        }
        for (const QChar c : level) {
            if (isControl(c) || c == u'/') {
                return {level,
                        QCoreApplication::translate("DosName", "the level %1", "a folder level: why DOS cannot take it")
                            .arg(characterRefusal(level, c))};
            }
        }
    }
    const QString shortForm = shortLevels(dosFolder).join(u'\\');
    if (shortForm.size() > kMaxDosFolderLength) {
        return {QString(),
                QCoreApplication::translate(
                    "DosName",
                    "for DOS it is %1%2, %3 characters after \"%4\", and DOS keeps no current folder longer than %5")
                    .arg(dosFolder.left(3), shortForm)
                    .arg(shortForm.size())
                    .arg(dosFolder.left(3))
                    .arg(kMaxDosFolderLength)};
    }
    return {};
}

const QStringList DosInternalCommands{// DOSBox 0.74's shell.
                                      u"ATTRIB"_s, u"CALL"_s, u"CD"_s, u"CHDIR"_s, u"CHOICE"_s, u"CLS"_s, u"COPY"_s,
                                      u"DEL"_s, u"DELETE"_s, u"DIR"_s, u"ECHO"_s, u"ERASE"_s, u"EXIT"_s, u"GOTO"_s,
                                      u"HELP"_s, u"IF"_s, u"LH"_s, u"LOADHIGH"_s, u"MD"_s, u"MKDIR"_s, u"PATH"_s,
                                      u"PAUSE"_s, u"RD"_s, u"REM"_s, u"REN"_s, u"RENAME"_s, u"RMDIR"_s, u"SET"_s,
                                      u"SHIFT"_s, u"SUBST"_s, u"TYPE"_s, u"VER"_s,
                                      // DOS's COMMAND.COM besides those.
                                      u"BREAK"_s, u"CHCP"_s, u"CTTY"_s, u"DATE"_s, u"FOR"_s, u"LOCK"_s, u"PROMPT"_s,
                                      u"TIME"_s, u"TRUENAME"_s, u"UNLOCK"_s, u"VERIFY"_s, u"VOL"_s};

DosNameRefusal commandNameRefusal(const QString &fileName)
{
    // As the interpreter splits a line: blanks and an "@" in front go, then the word so far is
    // looked up at every "." and "\\", and the whole word where it ends.
    qsizetype begin = 0;
    while (begin < fileName.size() && (fileName.at(begin) == u' ' || fileName.at(begin) == u'\t'))
        ++begin;
    if (begin < fileName.size() && fileName.at(begin) == u'@')
        ++begin;
    while (begin < fileName.size() && (fileName.at(begin) == u' ' || fileName.at(begin) == u'\t'))
        ++begin;
    const auto refusal = [&](qsizetype end) -> DosNameRefusal {
        const QString word = fileName.mid(begin, end - begin).toUpper();
        if (!DosInternalCommands.contains(word))
            return {};
        return {fileName,
                QCoreApplication::translate(
                    "DosName", "the name \"%1\" begins with \"%2\", which DOS reads as its own command %3: the line "
                               "meant to start the emulator would run %3 on the rest of the line instead")
                    .arg(withVisibleControls(fileName), fileName.mid(begin, end - begin), word)};
    };
    qsizetype end = begin;
    for (; end < fileName.size(); ++end) {
        const QChar c = fileName.at(end);
        if (c == u' ' || c == u'\t' || c == u'/' || c == u'=')
            break;
        if (c == u'.' || c == u'\\') {
            if (DosNameRefusal why = refusal(end); !why.isNull())
                return why;
        }
    }
    return refusal(end);
}

DosNameRefusal programNameRefusal(const QString &fileName)
{
    if (fileName.isEmpty())
        return {fileName, QCoreApplication::translate("DosName", "the program has no file name")};
    if (DosNameRefusal why = commandNameRefusal(fileName); !why.isNull())
        return why;
    if (fileName.contains(u' '))
        return {fileName, QCoreApplication::translate(
                              "DosName", "the name \"%1\" holds a space, which ends a command's name for DOS")
                              .arg(fileName)};
    if (const QString why = nameRefusal(fileName); !why.isNull())
        return {
            fileName,
            QCoreApplication::translate("DosName", "the name %1", "a program's name: why DOS cannot take it").arg(why)};
    const qsizetype dot = fileName.indexOf(u'.');
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
    if (base.size() > 8 || extension.size() > 3) {
        return {fileName,
                QCoreApplication::translate(
                    "DosName", "the name \"%1\" is longer than DOS names are: at most 8 characters, a dot and 3 more")
                    .arg(fileName)};
    }
    const QString upper = extension.toUpper();
    if (upper != "EXE"_L1 && upper != "COM"_L1 && upper != "BAT"_L1) {
        return {fileName,
                QCoreApplication::translate(
                    "DosName", "the name \"%1\" does not end in .EXE, .COM or .BAT, and DOS starts no other program")
                    .arg(fileName)};
    }
    return {};
}

} // namespace kivrel
