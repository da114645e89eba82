#include "chart/ChartFile.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/ChartStream.h"
#include "chart/ElementRecords.h"
#include "chart/Outline.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

const char *const ChartMagic = "##Orrimber2_Data##";

namespace {

const char Version1Magic[] = "##Orrimber_Data##";

void WriteSettings(TStreamWriter &s, const TChartFileSettings &c)
{
    s.Int32(c.MarginLeft);
    s.Int32(c.MarginTop);
    s.Int32(c.MarginRight);
    s.Int32(c.MarginBottom);
    s.Int32(c.FooterDistance);
    s.String(c.FooterText);
    s.Bool(c.IncludeRevision);
    s.Bool(c.WithDate);
    s.Int32(c.FooterPosition);
    s.Bool(c.IncludePageNumbers);
    s.String(c.PageNumberText);
    s.Int32(c.PageNumberPosition);
    s.String(c.PaperName);
    s.Int32(c.PaperWidth);
    s.Int32(c.PaperHeight);
    s.Bool(c.Portrait);
    s.Bool(c.AutoUpdateText);
    s.String(c.ImageFolder);
    s.Int32(c.GridX);
    s.Int32(c.GridY);
    s.Int32(c.SelFirstCol);
    s.Int32(c.SelFirstRow);
    s.Int32(c.SelLastCol);
    s.Int32(c.SelLastRow);
}

bool ReadSettings(TChartReader &s, TChartFileSettings &c)
{
    bool ok = s.Int32(c.MarginLeft) && s.Int32(c.MarginTop) && s.Int32(c.MarginRight) &&
              s.Int32(c.MarginBottom) && s.Int32(c.FooterDistance) && s.String(c.FooterText) &&
              s.Bool(c.IncludeRevision) && s.Bool(c.WithDate) && s.Int32(c.FooterPosition) &&
              s.Bool(c.IncludePageNumbers) && s.String(c.PageNumberText) &&
              s.Int32(c.PageNumberPosition);
    if (!ok)
        return false;
    if (s.Before300()) {
        c.HasOldPaperCode = true;
        c.PaperName.clear();
        ok = s.Int32(c.OldPaperCode);
    } else {
        ok = s.String(c.PaperName);
    }
    ok = ok && s.Int32(c.PaperWidth) && s.Int32(c.PaperHeight) && s.Bool(c.Portrait) &&
         s.Bool(c.AutoUpdateText) && s.String(c.ImageFolder) && s.Int32(c.GridX) &&
         s.Int32(c.GridY) && s.Int32(c.SelFirstCol) && s.Int32(c.SelFirstRow) &&
         s.Int32(c.SelLastCol) && s.Int32(c.SelLastRow);
    if (!ok)
        return false;
    // Positions: footer 0 left, 1 centre, anything else right; page numbers 1 centre, 2 right,
    // anything else left.
    if (c.FooterPosition != 0 && c.FooterPosition != 1)
        c.FooterPosition = 2;
    if (c.PageNumberPosition != 1 && c.PageNumberPosition != 2)
        c.PageNumberPosition = 0;
    return true;
}

template <typename F> void ForEachDeep(const std::vector<TChartElement *> &list, F f)
{
    for (TChartElement *e : list) {
        f(e);
        if (e->Kind == ekGroup)
            ForEachDeep(static_cast<TChartGroup *>(e)->Children, f);
    }
}

// Makes pasted Ids unique by adding the editor's counter; fails on overflow.
bool OffsetPastedIds(const std::vector<TChartElement *> &list)
{
    TChartEditor &ed = Editor();
    const int64_t base = ed.NextId;
    int64_t largest = base - 1;
    bool ok = true;
    auto shift = [&](int32_t &id) {
        const int64_t v = int64_t(id) + base;
        if (v > std::numeric_limits<int32_t>::max() - 1 || v < std::numeric_limits<int32_t>::min())
            ok = false;
        else
            id = int32_t(v);
        return v;
    };
    ForEachDeep(list, [&](TChartElement *e) {
        largest = std::max(largest, shift(e->Id));
        if (e->Kind == ekLine) {
            auto *line = static_cast<TChart1D *>(e);
            if (line->StartBoxId)
                shift(line->StartBoxId);
            if (line->EndBoxId)
                shift(line->EndBoxId);
        }
        for (TJoin *j : e->Joins)
            shift(j->LineId);
    });
    if (!ok)
        return false;
    ed.NextId = int32_t(largest + 1);
    return true;
}

// Every element read, groups and their members alike, in reading order, with their Ids and,
// apart, the straight lines.
struct TFlatChart
{
    std::vector<TChartElement *> All;
    std::vector<int32_t> Ids;
    std::vector<TChart1D *> Lines;
};

// Ids to elements (the first element with an Id wins), and which ends of the line with that
// Id a join holds. A saved chart numbers its elements nearly one after another, so a table
// indexed by Id serves; Ids scattered over a wide range take a hash.
class TIdMap
{
public:
    struct TSlot
    {
        TChartElement *Element = nullptr;
        uint8_t Held = 0; // 1: a join holds the line's start, 2: its end
    };

    explicit TIdMap(const TFlatChart &flat)
    {
        if (flat.Ids.empty())
            return;
        const auto [low, high] = std::minmax_element(flat.Ids.begin(), flat.Ids.end());
        const int64_t span = int64_t(*high) - *low + 1;
        if (span <= 2 * int64_t(flat.Ids.size()) + 1024) {
            Base = *low;
            Table.resize(size_t(span));
            for (size_t i = 0; i < flat.Ids.size(); ++i)
                if (TSlot &slot = Table[size_t(flat.Ids[i] - Base)]; !slot.Element)
                    slot.Element = flat.All[i];
        } else {
            Hash.reserve(flat.Ids.size());
            for (size_t i = 0; i < flat.Ids.size(); ++i)
                Hash.try_emplace(flat.Ids[i], TSlot{flat.All[i], 0});
        }
    }

    // The slot of an Id; none for Id 0, which names nothing.
    TSlot *Find(int32_t id)
    {
        if (id == 0)
            return nullptr;
        if (!Table.empty()) {
            const int64_t k = int64_t(id) - Base;
            return k >= 0 && k < int64_t(Table.size()) && Table[size_t(k)].Element ? &Table[size_t(k)] : nullptr;
        }
        const auto it = Hash.find(id);
        return it == Hash.end() ? nullptr : &it->second;
    }
    TChartElement *Element(int32_t id)
    {
        const TSlot *slot = Find(id);
        return slot ? slot->Element : nullptr;
    }

private:
    int64_t Base = 0;
    std::vector<TSlot> Table;
    std::unordered_map<int32_t, TSlot> Hash;
};

// Turns the Ids read into pointers. A line's box may be any element but a curved line (or the
// line itself); a join takes only a straight line that names this element as its box at that
// end, one join per line end; and a line end keeps its box only where that box holds a join
// for it, so the join lists and the lines' boxes always agree. Two passes: the joins, each
// checked against the box its line names, then the lines' ends from the joins that held.
void ResolveReferences(const TFlatChart &flat)
{
    TIdMap ids(flat);
    for (TChartElement *box : flat.All) {
        for (TJoin *j : box->Joins) {
            j->Line = nullptr;
            TIdMap::TSlot *slot = ids.Find(j->LineId);
            if (!slot || slot->Element->Kind != ekLine)
                continue;
            auto *line = static_cast<TChart1D *>(slot->Element);
            const int32_t boxId = j->AtStart ? line->StartBoxId : line->EndBoxId;
            if (box == line || box->Kind == ekArc || ids.Element(boxId) != box)
                continue;
            bool duplicate = false;
            for (TJoin *other : box->Joins) {
                if (other == j)
                    break;
                duplicate |= other->Line == line && other->AtStart == j->AtStart;
            }
            if (duplicate)
                continue;
            j->Line = line;
            slot->Held |= j->AtStart ? 1 : 2;
        }
    }
    for (TChart1D *line : flat.Lines) {
        // Only the line its Id finds can be held by a join.
        const TIdMap::TSlot *slot = ids.Find(line->Id);
        const uint8_t held = slot && slot->Element == line ? slot->Held : 0;
        line->StartBox = (held & 1) ? ids.Element(line->StartBoxId) : nullptr;
        line->EndBox = (held & 2) ? ids.Element(line->EndBoxId) : nullptr;
    }
}

// Frees elements that never joined the chart: their texts counted no database link.
void FreeUncounted(std::vector<TChartElement *> &list)
{
    for (TChartElement *e : list)
        FreeUnplacedElement(e);
    list.clear();
}

// Lists every element read; a text's link index must name one of the links read with it.
TFlatChart Flatten(const std::vector<TChartElement *> &list, size_t linkCount)
{
    TFlatChart flat;
    ForEachDeep(list, [&](TChartElement *e) {
        flat.All.push_back(e);
        flat.Ids.push_back(e->Id);
        if (e->Kind == ekLine) {
            flat.Lines.push_back(static_cast<TChart1D *>(e));
        } else if (e->Kind == ekText) {
            auto *text = static_cast<TChartText *>(e);
            if (text->Link.DbIndex < -1 || text->Link.DbIndex >= int64_t(linkCount))
                text->Link.DbIndex = -1;
        }
    });
    return flat;
}

} // namespace

int JudgeChartHead(const QByteArray &head)
{
    TChartReader s(head);
    QString magic;
    if (s.String(magic) && magic == QLatin1String(ChartMagic))
        return rcRead;
    if (head.size() < 6)
        return rcNotChart;
    return head.mid(2, 17) == QByteArray(Version1Magic) ? rcVersion1 : rcNotChart;
}

QString VersionText(int32_t version)
{
    const QString digits = QString::number(version).left(3);
    QStringList parts;
    for (QChar c : digits)
        parts << QString(c);
    return parts.join(QLatin1Char('.'));
}

bool WriteChart(QByteArray &out, const std::vector<TChartElement *> &elements,
                const std::vector<TDBLink *> &links, const TChartFileSettings &settings,
                const std::vector<TOutline *> *selection, bool selectedJoinsOnly)
{
    TChartEditor &ed = Editor();
    TStreamWriter s;
    s.String(QString::fromLatin1(ChartMagic));
    s.Int32(ChartFileVersion);
    s.Byte(0);
    s.Int32(int32_t(links.size()));
    for (const TDBLink *link : links) {
        s.String(link->Path);
        s.Int32(selection ? 0 : link->UseCount);
    }
    s.Int32(ed.ScreenDpiX);
    s.Int32(ed.ScreenDpiY);
    WriteSettings(s, settings);

    std::vector<TChartElement *> chosen;
    if (selection) {
        for (TOutline *o : *selection)
            if (o->Element && !o->Element->Group)
                chosen.push_back(o->Element);
    }
    const std::vector<TChartElement *> &write = selection ? chosen : elements;
    s.Int32(int32_t(write.size()));
    for (TChartElement *e : write) {
        if (!e->SaveToStream(s, selectedJoinsOnly))
            return false;
        ed.StepBusy();
    }
    out = s.Data;
    return true;
}

int ReadChart(const QByteArray &data, std::vector<TChartElement *> &list, bool pasteMode,
              TChartReadResult &result, const TChartReadHooks &hooks)
{
    TChartEditor &ed = Editor();
    const int judged = JudgeChartHead(data.left(ChartHeadBytes));
    if (judged != rcRead)
        return judged;
    TChartReader s(data);
    QString magic;
    s.String(magic);

    std::vector<TChartElement *> loaded;
    auto fail = [&](const QString &why) {
        FreeUncounted(loaded);
        result.Error = why;
        return int(rcFailed);
    };
    const QString readError = QStringLiteral("Stream read error");

    if (!s.Int32(result.Version))
        return fail(readError);
    s.Version = result.Version;
    if (result.Version / 10 > 42 && !pasteMode) {
        if (hooks.ConfirmLaterVersion && !hooks.ConfirmLaterVersion(result.Version)) {
            result.Aborted = true;
            return rcFailed;
        }
    }
    uint8_t reserved = 0;
    int32_t linkCount = 0;
    if (!s.Byte(reserved) || !s.Int32(linkCount) || !s.CountFits(linkCount, 8))
        return fail(readError);
    result.Links.clear();
    for (int32_t i = 0; i < linkCount; ++i) {
        TDBLink link;
        if (!s.String(link.Path) || !s.Int32(link.UseCount))
            return fail(readError);
        result.Links.push_back(link);
    }

    TChartFileSettings settings;
    if (!s.Before300()) {
        if (!s.Int32(result.FileDpiX) || !s.Int32(result.FileDpiY))
            return fail(readError);
        if (result.FileDpiX <= 0 || result.FileDpiY <= 0)
            return fail(QStringLiteral("Invalid screen resolution in file"));
    } else {
        result.FileDpiX = ed.ScreenDpiX;
        result.FileDpiY = ed.ScreenDpiY;
    }
    if (!ReadSettings(s, settings))
        return fail(readError);
    if (!pasteMode) {
        s.FX = double(ed.ScreenDpiX) / result.FileDpiX;
        s.FY = double(ed.ScreenDpiY) / result.FileDpiY;
        if (s.Rescaling() && hooks.ResolutionDiffers)
            hooks.ResolutionDiffers(result.FileDpiX, result.FileDpiY);
        result.Settings = settings;
    }

    int32_t count = 0;
    if (!s.Int32(count) || !s.CountFits(count, MinElementRecord))
        return fail(readError);
    ed.SetBusyMaximum(count);
    loaded.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadElement(loaded, s))
            return fail(readError);
        if (!ed.StepBusy()) {
            result.Aborted = true;
            return fail(QString());
        }
    }
    if (pasteMode && !OffsetPastedIds(loaded))
        return fail(readError);
    ResolveReferences(Flatten(loaded, result.Links.size()));
    list.insert(list.end(), loaded.begin(), loaded.end());
    return rcRead;
}
