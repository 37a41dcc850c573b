#include "settings/optiontable.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

const std::array<OptionRow, optionCount> &optionTable()
{
    using enum ValueKind;
    static const std::array<OptionRow, optionCount> rows{{
        {u"resolution"_s, u"chkRes"_s, u"cmbRes"_s, List, 1},
        {u"noscanlines"_s, u"chkNoScan"_s, {}, None, 16},
        {u"skiplines"_s, u"chkSkipLines"_s, u"txtSkipLines"_s, Text, 2},
        {u"skipcolumns"_s, u"chkSkipCol"_s, u"txtSkipCol"_s, Text, 3},
        {u"depth"_s, u"chkDepth"_s, u"cmbDepth"_s, List, 4},
        {u"tweak"_s, u"chkTweak"_s, {}, None, 17},
        {u"vsync"_s, u"chkVSync"_s, {}, None, 18},
        {u"triplebuffer"_s, u"chk3Buffer"_s, {}, None, 19},
        {u"gamma"_s, u"chkGamma"_s, u"cmbGamma"_s, List, 15},
        {u"vgafreq"_s, u"chkVGAFreq"_s, u"cmbVGAFreq"_s, List, 5},
        {u"alwayssynced"_s, u"chkAlwaysSync"_s, {}, None, 20},
        {u"monitor"_s, u"chkMon"_s, u"cmbMon"_s, List, 14},
        {u"centerx"_s, u"chkOffX"_s, u"cmbOffX"_s, List, 6},
        {u"centery"_s, u"chkOffY"_s, u"cmbOffY"_s, List, 7},
        {u"ntsc"_s, u"chkNTSC"_s, {}, None, 21},
        {u"ror"_s, u"chkROR"_s, {}, None, 22},
        {u"rol"_s, u"chkROL"_s, {}, None, 23},
        {u"flipx"_s, u"chkFlipX"_s, {}, None, 24},
        {u"flipy"_s, u"chkFlipY"_s, {}, None, 25},
        {u"norotate"_s, u"chkNOR"_s, {}, None, 26},
        {u"noantialias"_s, u"chkAntiAlias"_s, {}, None, 27},
        {u"notranslucency"_s, u"chkTrans"_s, {}, None, 28},
        {u"beam"_s, u"chkBeam"_s, u"cmbBeam"_s, List, 8},
        {u"flicker"_s, u"chkFlicker"_s, u"cmbFlicker"_s, List, 9},
        {u"soundcard"_s, u"chkSoundCard"_s, u"cmbSoundCard"_s, SoundCard, 10},
        {u"sr"_s, u"chkSR"_s, u"cmbSR"_s, List, 11},
        {u"nostereo"_s, u"chkNoStereo"_s, {}, None, 29},
        {u"ym3812opl"_s, u"chkym3812"_s, {}, None, 30},
        {u"volume"_s, u"chkVol"_s, u"cmbVol"_s, List, 12},
        {u"joy"_s, u"chkJoy"_s, u"cmbJoy"_s, List, 13},
        {u"hotrod"_s, u"chkHR"_s, {}, None, 31},
        {u"hotrodse"_s, u"chkHRSE"_s, {}, None, 32},
        {u"cheat"_s, u"chkCheats"_s, {}, None, 33},
        {u"debug"_s, u"chkDebug"_s, {}, None, 34},
        {u"mouse"_s, u"chkMouse"_s, {}, None, 35},
    }};
    return rows;
}

const OptionRow *optionOfCheckBox(const QString &checkBox)
{
    for (const OptionRow &row : optionTable()) {
        if (row.checkBox == checkBox)
            return &row;
    }
    return nullptr;
}

const std::array<const OptionRow *, optionCount> &readOrder()
{
    static const std::array<const OptionRow *, optionCount> order = [] {
        std::array<const OptionRow *, optionCount> sorted{};
        std::size_t i = 0;
        for (const OptionRow &row : optionTable())
            sorted[i++] = &row;
        std::sort(sorted.begin(), sorted.end(),
                  [](const OptionRow *a, const OptionRow *b) { return a->readPosition < b->readPosition; });
        return sorted;
    }();
    return order;
}

bool passesPrefixTest(const QString &line, const QString &keyword)
{
    return line.startsWith(keyword, Qt::CaseSensitive);
}

bool passesWholeLineTest(const QString &line, const QString &keyword)
{
    return line == keyword;
}

bool passesReadTest(const QString &line, const OptionRow &row)
{
    return row.readTest() == ReadTest::Prefix ? passesPrefixTest(line, row.keyword)
                                              : passesWholeLineTest(line, row.keyword);
}

QString lineValue(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    return space < 0 ? line : line.mid(space + 1);
}

const QStringList &soundCardItems()
{
    static const QStringList items{
        u"0-Silence"_s,    u"1-Sound Blaster"_s,        u"2-Pro Audio Spectrum"_s, u"3-Ultrasound Max"_s,
        u"4-Ultrasound"_s, u"5-Windows Sound System"_s, u"6-Ensoniq Soundscape"_s,
    };
    return items;
}

std::optional<QString> soundCardItemFor(const QString &value)
{
    for (const QString &item : soundCardItems()) {
        if (value.size() == 1 && item.startsWith(value))
            return item;
    }
    return std::nullopt;
}

QString profileLine(const OptionRow &row, const QString &fieldText)
{
    switch (row.kind) {
    case ValueKind::None: return row.keyword;
    case ValueKind::SoundCard: return row.keyword + u' ' + fieldText.left(1);
    case ValueKind::List:
    case ValueKind::Text: break;
    }
    return row.keyword + u' ' + fieldText;
}

std::vector<LineMatch> matchProfileLine(const QString &line)
{
    std::vector<LineMatch> matches;
    for (const OptionRow *row : readOrder()) {
        if (!passesReadTest(line, *row))
            continue;
        matches.push_back({row, row->kind == ValueKind::None ? QString() : lineValue(line)});
    }
    return matches;
}

QStringList numberItems(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items.append(QString::number(n));
    return items;
}

} // namespace kivrel
