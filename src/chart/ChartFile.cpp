#include "chart/ChartFile.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/ChartStream.h"
#include "chart/ElementRecords.h"
#include "chart/Outline.h"

#include <QHash>
#include <limits>
#include <memory>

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

// Turns the Ids read into pointers. A line's box may be any element but a curved line; a join
// takes only a straight line that names this element at that end. Whatever does not match is
// left unjoined, so the join lists and the lines' boxes always agree.
void ResolveReferences(const std::vector<TChartElement *> &list)
{
    QHash<int32_t, TChartElement *> byId;
    ForEachDeep(list, [&](TChartElement *e) {
        if (!byId.contains(e->Id))
            byId.insert(e->Id, e);
    });
    auto find = [&](int32_t id) -> TChartElement * {
        return id ? byId.value(id, nullptr) : nullptr;
    };
    ForEachDeep(list, [&](TChartElement *e) {
        if (e->Kind != ekLine)
            return;
        auto *line = static_cast<TChart1D *>(e);
        TChartElement *start = find(line->StartBoxId);
        TChartElement *end = find(line->EndBoxId);
        line->StartBox = (start && start->Kind != ekArc && start != line) ? start : nullptr;
        line->EndBox = (end && end->Kind != ekArc && end != line) ? end : nullptr;
    });
    ForEachDeep(list, [&](TChartElement *box) {
        for (TJoin *j : box->Joins) {
            j->Line = nullptr;
            TChartElement *found = find(j->LineId);
            if (!found || found->Kind != ekLine)
                continue;
            auto *line = static_cast<TChart1D *>(found);
            if ((j->AtStart ? line->StartBox : line->EndBox) != box)
                continue;
            // One join per line end.
            bool duplicate = false;
            for (TJoin *other : box->Joins) {
                if (other == j)
                    break;
                duplicate |= other->Line == line && other->AtStart == j->AtStart;
            }
            if (!duplicate)
                j->Line = line;
        }
    });
    // A line end whose box holds no join for it is not joined.
    ForEachDeep(list, [&](TChartElement *e) {
        if (e->Kind != ekLine)
            return;
        auto *line = static_cast<TChart1D *>(e);
        auto holds = [line](TChartElement *box, uint8_t atStart) {
            for (TJoin *j : box->Joins)
                if (j->Line == line && j->AtStart == atStart)
                    return true;
            return false;
        };
        if (line->StartBox && !holds(line->StartBox, 1))
            line->StartBox = nullptr;
        if (line->EndBox && !holds(line->EndBox, 0))
            line->EndBox = nullptr;
    });
}

// Frees elements that never joined the chart: their texts counted no database link.
void FreeUncounted(std::vector<TChartElement *> &list)
{
    for (TChartElement *e : list)
        FreeUnplacedElement(e);
    list.clear();
}

// A text's link index must name one of the links read with it.
void CheckLinkIndexes(const std::vector<TChartElement *> &list, size_t linkCount)
{
    ForEachDeep(list, [&](TChartElement *e) {
        if (e->Kind != ekText)
            return;
        auto *text = static_cast<TChartText *>(e);
        if (text->Link.DbIndex < -1 || text->Link.DbIndex >= int64_t(linkCount))
            text->Link.DbIndex = -1;
    });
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
    ResolveReferences(loaded);
    CheckLinkIndexes(loaded, result.Links.size());
    list.insert(list.end(), loaded.begin(), loaded.end());
    return rcRead;
}
