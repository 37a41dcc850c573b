#include "catalogue/datexport.h"

#include "platform/codepage437.h"

#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// A value as the text form writes it: a plain word as it is; quoted, with C escapes, where it
// holds a space, a quote, a bracket, a backslash or nothing at all.
QByteArray textValue(QByteArrayView bytes, bool alwaysQuoted)
{
    bool plain = !alwaysQuoted && !bytes.isEmpty();
    for (const char c : bytes) {
        if (uchar(c) <= ' ' || c == '"' || c == '\\' || c == '(' || c == ')')
            plain = false;
    }
    if (plain)
        return bytes.toByteArray();
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
    return out;
}

// Kivrel's texts came from code page 437 and go back to it; a character it has no byte for is "?".
QByteArray dosBytes(QStringView text)
{
    if (std::optional<QByteArray> bytes = cp437::encode(text))
        return *bytes;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<QByteArray> one = cp437::encode(text.sliced(i, 1));
        out += one ? *one : QByteArray("?");
    }
    return out;
}

QByteArray crcText(quint32 crc)
{
    return QByteArray::number(crc, 16).rightJustified(8, '0');
}

// XML 1.0 has no place for control characters but the tab and line ends.
QString xmlText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            c = u' ';
    }
    return out;
}

} // namespace

QByteArray clrMameProDat(const DatHeader &header, const std::vector<GameInfo> &games)
{
    QByteArray out;
    out.reserve(qsizetype(games.size()) * 400);
    const auto field = [&out](const char *key, const QString &value, bool alwaysQuoted) {
        if (value.isEmpty())
            return;
        out += '\t';
        out += key;
        out += ' ';
        out += textValue(dosBytes(value), alwaysQuoted);
        out += "\r\n";
    };
    out += "clrmamepro (\r\n";
    field("name", header.name, true);
    field("description", header.description, true);
    field("version", header.version, true);
    field("comment", u"Written by Kivrel from the emulator's -listinfo"_s, true);
    out += ")\r\n";
    for (const GameInfo &game : games) {
        out += "\r\n";
        out += game.isBios ? "resource (\r\n" : "game (\r\n";
        field("name", game.name, false);
        field("description", game.description, true);
        field("year", game.year, false);
        field("manufacturer", game.manufacturer, true);
        field("cloneof", game.cloneOf, false);
        field("romof", game.romOf, false);
        field("sampleof", game.sampleOf, false);
        for (const RomFile &rom : game.roms) {
            out += "\trom ( name ";
            out += textValue(rom.name, false);
            if (!rom.merge.isEmpty()) {
                out += " merge ";
                out += textValue(rom.merge, false);
            }
            if (rom.size >= 0) {
                out += " size ";
                out += QByteArray::number(rom.size);
            }
            if (rom.hasCrc) {
                out += " crc ";
                out += crcText(rom.crc);
            }
            if (rom.noDump)
                out += " flags nodump";
            out += " )\r\n";
        }
        for (const QString &sample : game.samples)
            field("sample", sample, false);
        out += ")\r\n";
    }
    return out;
}

QByteArray logiqxDat(const DatHeader &header, const std::vector<GameInfo> &games)
{
    QByteArray out;
    out.reserve(qsizetype(games.size()) * 500);
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab a level
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                 "\"http://www.logiqx.com/Dats/datafile.dtd\">"_s);
    xml.writeStartElement(u"datafile"_s);
    xml.writeStartElement(u"header"_s);
    xml.writeTextElement(u"name"_s, xmlText(header.name));
    xml.writeTextElement(u"description"_s, xmlText(header.description));
    xml.writeTextElement(u"version"_s, xmlText(header.version));
    xml.writeTextElement(u"author"_s, u"Kivrel"_s);
    xml.writeTextElement(u"comment"_s, u"Written by Kivrel from the emulator's -listinfo"_s);
    xml.writeEndElement();
    for (const GameInfo &game : games) {
        xml.writeStartElement(u"game"_s);
        xml.writeAttribute(u"name"_s, xmlText(game.name));
        if (game.isBios)
            xml.writeAttribute(u"isbios"_s, u"yes"_s);
        if (!game.cloneOf.isEmpty())
            xml.writeAttribute(u"cloneof"_s, xmlText(game.cloneOf));
        if (!game.romOf.isEmpty())
            xml.writeAttribute(u"romof"_s, xmlText(game.romOf));
        if (!game.sampleOf.isEmpty())
            xml.writeAttribute(u"sampleof"_s, xmlText(game.sampleOf));
        xml.writeTextElement(u"description"_s, xmlText(game.description));
        if (!game.year.isEmpty())
            xml.writeTextElement(u"year"_s, xmlText(game.year));
        if (!game.manufacturer.isEmpty())
            xml.writeTextElement(u"manufacturer"_s, xmlText(game.manufacturer));
        for (const RomFile &rom : game.roms) {
            xml.writeEmptyElement(u"rom"_s);
            xml.writeAttribute(u"name"_s, xmlText(cp437::decode(rom.name)));
            if (!rom.merge.isEmpty())
                xml.writeAttribute(u"merge"_s, xmlText(cp437::decode(rom.merge)));
            if (rom.size >= 0)
                xml.writeAttribute(u"size"_s, QString::number(rom.size));
            if (rom.hasCrc)
                xml.writeAttribute(u"crc"_s, QString::fromLatin1(crcText(rom.crc)));
            if (rom.noDump)
                xml.writeAttribute(u"status"_s, u"nodump"_s);
        }
        for (const QString &sample : game.samples) {
            xml.writeEmptyElement(u"sample"_s);
            xml.writeAttribute(u"name"_s, xmlText(sample));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace kivrel
