#include "generate/WheelLayout.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "generate/AncestorTexts.h"
#include "generate/Ancestry.h"
#include "generate/ChartStatistics.h"
#include "generate/FamilyLinks.h"
#include "generate/TreePlacement.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_set>

namespace wheel {

double NormalAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

TPointI TextPoint(TPointI centre, double degrees, double radius)
{
    const double a = degrees / DegreesPerRadian;
    return {R(std::cos(a) * radius + centre.x), R(std::sin(a) * radius + centre.y)};
}

TPointI DividerPoint(TPointI centre, double degrees, double radius, bool truncate)
{
    const double a = degrees / DegreesPerRadian;
    const double x = std::sin(a) * radius + centre.x, y = centre.y - std::cos(a) * radius;
    if (truncate)
        return {int32_t(std::trunc(x)), int32_t(std::trunc(y))};
    return {R(x), R(y)};
}

int16_t LineRotation(double degrees, bool leftSide)
{
    const double rho = NormalAngle(leftSide ? 180.0 - degrees : 360.0 - degrees);
    const int32_t tenths = R(rho * 10);
    return int16_t(tenths >= 3600 ? tenths - 3600 : tenths);
}

double LineStep(double lineHeight, double radius)
{
    // Near the centre a line can be taller than the circle is wide: the arcsine then answers
    // a right angle rather than no number at all.
    const double arg = radius > 0 ? std::clamp(lineHeight / 2 / radius, -1.0, 1.0) : 1.0;
    return 2 * std::asin(arg) * DegreesPerRadian;
}

double Spread(int depth) { return std::ldexp(180.0, -(depth + 1)); }

} // namespace wheel

namespace {

using namespace wheel;

enum class TSide { None, Left, Right };

class TWheelRun
{
public:
    TWheelRun(TChartEditor &editor, TFamilyTables &tables, const TFamilyLinks &links, const TGenerationRequest &request,
              int databaseIndex, TGenerationHost &host)
        : Editor(editor), Request(request), Host(host), Ancestry(links),
          Texts(editor, tables, request, databaseIndex)
    {
        // The wheel measures its rings in free units; the grid would pull the texts off their arcs.
        Texts.Style.Grid.On = false;
        U = std::max(2, Texts.H);
        W = Texts.WWWidth;
        Progress = host.Progress();
        // With all generations the ring table's depth is the limit, and reaching it is reported.
        MaxDepth = request.Root.AllGenerations ? INT_MAX : std::max(0, request.Root.Generations);
    }

    ~TWheelRun() { FreeGroups(); }

    TGenerationOutcome Run();

    // Ring widths, for the tests through the outcome of a run.
    std::array<int32_t, WheelMaxDepth + 1> Rings{};

private:
    bool Walk(int person, int family, int64_t x, int64_t y, double angle, TSide side);
    // The lines of one person's texts as the first pass laid them out.
    struct TBlock
    {
        struct TLine
        {
            TFontSpec Font;
            TPenSpec Pen;
            QString Text;
        };
        std::vector<TLine> Lines;
        int32_t Width = 0;
        int LineHeight = 0;
    };
    static TBlock BlockOf(const TChartGroup &group);
    // The lines as literal texts along the arc at the radius, centred on the angle, each turned
    // along its own radius.
    std::unique_ptr<TChartGroup> ArrangeOnArc(const TBlock &block, double radius, double angle, TSide side);
    TChartGroup *MakeRings();
    int32_t InnerRadius(int depth) const
    {
        int64_t sum = 0;
        for (int i = 0; i < depth; ++i)
            sum += Rings[size_t(i)];
        return int32_t(std::min<int64_t>(sum, INT32_MAX));
    }
    void ResetCounters()
    {
        People = Families = Depth = Deepest = 0;
        Visit = 0;
        Placed.Clear();
        OnPath.Clear();
    }
    void ReportTooBig()
    {
        if (!TooBig) {
            TooBig = true;
            Host.ChartTooBig();
        }
    }
    void FreeGroups()
    {
        for (TChartGroup *g : Groups)
            delete g;
        Groups.clear();
    }

    TChartEditor &Editor;
    const TGenerationRequest &Request;
    TGenerationHost &Host;
    TAncestry Ancestry;
    TAncestorTexts Texts;
    TProgress *Progress = nullptr;
    TPointI Centre{WheelCentre, WheelCentre};
    int U = 2, W = 1, MaxDepth = WheelMaxDepth;
    bool Measuring = true, Aborted = false, TooBig = false;
    int People = 0, Families = 0, Depth = 0, Deepest = 0;
    TCodeSet Placed, OnPath;
    std::unordered_set<int> LoopingPersons;
    int FirstLooping = 0;
    std::vector<TChartGroup *> Groups; // the persons' groups of the second pass, in walk order
    // The persons' lines of the first pass by visit: both passes walk in the same order.
    std::vector<TBlock> Blocks;
    size_t Visit = 0;
};

bool TWheelRun::Walk(int person, int family, int64_t x, int64_t y, double angle, TSide side)
{
    if (Aborted)
        return false;
    Deepest = std::max(Deepest, Depth);
    const bool root = side == TSide::None;
    // A person met again is marked when duplicates are flagged, and his or her ancestors are
    // walked again all the same, so that every place of the wheel is filled.
    const bool repeated = Placed.Contains(person) && Request.Root.FlagDuplicates;
    // A person among his or her own ancestors is cut off whatever "Flag duplicates" says.
    const bool looping = OnPath.Contains(person);
    if (looping && !Measuring && LoopingPersons.insert(person).second && LoopingPersons.size() == 1) {
        FirstLooping = person;
        Host.PersonIsOwnRelative(person);
    }

    // The second pass turns the lines the first pass measured; only the centre is built again,
    // so that its texts keep their links.
    const size_t visit = Visit++;
    std::unique_ptr<TChartGroup> group;
    int64_t top = y;
    if (Measuring || root) {
        group = std::make_unique<TChartGroup>(0);
        int64_t right = x, bottom = y;
        Texts.AddPersonTexts(group.get(), x, bottom, right, person);
        if (Request.Root.MarriageDetails && family > 0)
            Texts.AddData(group.get(), x, top, false, right, Request.Options.MarriageFont, family, dtMarriageDetails);
        if (repeated || looping)
            Texts.AddDuplicateMark(group.get(), x, top, false, right);
        group->RecalcBounds();
        if (Measuring) {
            const int extra = Request.Root.CircleExtraWidth;
            if (root) {
                group->MoveBy(int32_t((x - right) / 2), int32_t((y - bottom) / 2));
                const double w = group->Width / 2.0, h = group->Height / 2.0;
                Rings[0] = R(extra + std::sqrt(w * w + h * h) + W / 2);
            } else {
                if (side == TSide::Left)
                    group->MoveBy(-group->Width, 0);
                Rings[size_t(Depth)] = std::max(Rings[size_t(Depth)], group->Width + W + extra);
            }
            Blocks.push_back(BlockOf(*group));
        } else {
            group->MoveBy(Centre.x - (group->Left + group->Width / 2), Centre.y - (group->Top + group->Height / 2));
        }
    } else if (visit < Blocks.size()) {
        const int32_t inner = InnerRadius(Depth);
        const double radius = side == TSide::Right ? inner + W / 2 : inner + Rings[size_t(Depth)] - W / 2;
        group = ArrangeOnArc(Blocks[visit], radius, NormalAngle(angle), side);
    } else {
        group = std::make_unique<TChartGroup>(0);
    }
    if (!repeated && !looping)
        ++People;

    if (Progress && !Progress->Step()) {
        Aborted = true;
        return false;
    }
    const int32_t groupLeft = group->Left, groupRight = EdgeSum(group->Left, group->Width);
    if (Measuring)
        group.reset(); // only the ring widths survive the first pass
    else
        Groups.push_back(group.release());

    if (!looping && Depth < MaxDepth) {
        const TParentage parents = Ancestry.Parents(person);
        if (parents.Family > 0 && Depth >= WheelMaxDepth) {
            ReportTooBig();
        } else if (parents.Family > 0) {
            // A flagged repeat's parents were counted with his or her first box.
            if (!repeated)
                ++Families;
            const double s = Spread(Depth);
            OnPath.Insert(person);
            if (parents.Father > 0) {
                const bool outward = root || side == TSide::Left;
                const int64_t fx = !Measuring ? Centre.x : outward ? int64_t(groupLeft) - W : int64_t(groupRight) + W;
                ++Depth;
                Walk(parents.Father, parents.Family, fx, top, root ? 180.0 : angle - s, root ? TSide::Left : side);
                --Depth;
            }
            if (parents.Mother > 0 && !Aborted) {
                const bool outward = root || side == TSide::Right;
                const int64_t mx = !Measuring ? Centre.x : outward ? int64_t(groupRight) + W : int64_t(groupLeft) - W;
                ++Depth;
                Walk(parents.Mother, 0, mx, top, root ? 0.0 : angle + s, root ? TSide::Right : side);
                --Depth;
            }
            OnPath.Erase(person);
        }
    }
    Placed.Insert(person);
    return !Aborted;
}

TWheelRun::TBlock TWheelRun::BlockOf(const TChartGroup &group)
{
    TBlock block;
    block.Width = group.Width;
    for (TChartElement *e : group.Children) {
        if (e->Kind != ekText)
            continue;
        auto *t = static_cast<TChartText *>(e);
        block.LineHeight = std::max(block.LineHeight, fonts::Metrics(t->ChartFont()).LineHeight());
        for (const QString &line : t->Lines)
            block.Lines.push_back({t->Font, t->Pen, line});
    }
    return block;
}

std::unique_ptr<TChartGroup> TWheelRun::ArrangeOnArc(const TBlock &block, double radius, double angle, TSide side)
{
    const bool right = side == TSide::Right;
    const double step = LineStep(block.LineHeight, right ? radius : radius - block.Width);
    const double lines = double(block.Lines.size());
    double at = right ? angle - step * lines / 2 : angle + step * lines / 2;

    auto arranged = std::make_unique<TChartGroup>(0);
    for (const TBlock::TLine &line : block.Lines) {
        const TPointI p = TextPoint(Centre, at, radius);
        if (!line.Text.isEmpty()) {
            // A literal line, styled as every generated text, turned and measured once.
            auto *t = new TChartText(0);
            t->Brush = Texts.Style.Brush;
            t->FillColour = Texts.Style.Brush.Colour;
            t->Pen = line.Pen;
            t->Font = line.Font;
            t->Alignment = 0;
            t->WordWrap = 0;
            t->Text = line.Text;
            t->Rotation = LineRotation(at, !right);
            t->Measure();
            t->Left = p.x - t->OriginX;
            t->Top = p.y - t->OriginY;
            arranged->AddNewChild(t);
        }
        at += right ? step : -step;
    }
    arranged->RecalcBounds();
    return arranged;
}

TChartGroup *TWheelRun::MakeRings()
{
    auto *rings = new TChartGroup(0);
    const TImportOptions &o = Request.Options;
    const TBrushSpec fill = ImportBrush(o);
    int64_t total = 0;
    for (int i = 0; i <= Deepest; ++i)
        total += Rings[size_t(i)];

    int64_t radius = 0;
    for (int i = 0; i <= Deepest; ++i) {
        radius += Rings[size_t(i)];
        auto *circle = new TChartShape(0);
        circle->ShapeKind = skEllipse;
        circle->Brush = fill;
        circle->FillColour = fill.Colour;
        circle->Pen = o.BoxLine;
        circle->Left = int32_t(Centre.x - radius);
        circle->Top = int32_t(Centre.y - radius);
        circle->Width = circle->Height = int32_t(2 * radius);
        rings->AddNewChild(circle);
        // Larger circles lie behind smaller ones.
        std::rotate(rings->Children.begin(), rings->Children.end() - 1, rings->Children.end());
    }

    for (int i = 1; i <= Deepest; ++i) {
        // Ring i adds 2^(i-1) dividers (two for the first ring). Where they would lie closer
        // than a chart unit apart even at the outer edge they only blacken the wheel, and their
        // number grows past anything that can be drawn, so they are left out.
        const double count = i == 1 ? 2 : std::ldexp(1.0, i - 1);
        if (2 * M_PI * double(total) / count < 1.0)
            break;
        const double step = i == 1 ? 180.0 : 360.0 / count, first = i == 1 ? 0.0 : step / 2;
        const int32_t inner = InnerRadius(i);
        // Counted, so that a step too small to move the angle cannot loop forever.
        for (int64_t k = 0;; ++k) {
            const double phi = first + double(k) * step;
            if (phi >= 360.0)
                break;
            const TPointI a = DividerPoint(Centre, phi, inner, false);
            const TPointI b = DividerPoint(Centre, phi, double(total), true);
            auto *line = new TChartLine(0);
            line->X1 = a.x;
            line->Y1 = a.y;
            line->X2 = b.x;
            line->Y2 = b.y;
            line->Brush = fill;
            line->FillColour = fill.Colour;
            line->Pen = o.NormalLine;
            line->UpdateBounds();
            rings->AddNewChild(line);
        }
    }
    rings->RecalcBounds();
    return rings;
}

TGenerationOutcome TWheelRun::Run()
{
    TGenerationOutcome outcome;
    const int root = int(Request.RootCode);
    // Every repeated ancestor brings all of his or her ancestors again, flagged or not: count
    // first rather than walk a wheel that may not fit.
    if (Ancestry.CountBoxes(root, std::min(MaxDepth, WheelMaxDepth), MaxRepeatedBoxes) >
        MaxRepeatedBoxes) {
        ReportTooBig();
        outcome.TooBig = true;
        outcome.Message = ChartTooBigText();
        return outcome;
    }
    const std::vector<int32_t> usesBefore = LinkUses(Editor);
    Host.SwitchSnapOff();
    Editor.DeselectAll();
    const int32_t firstId = Editor.NextId;

    Measuring = true;
    ResetCounters();
    Walk(root, 0, WheelCentre, WheelCentre, 0, TSide::None);
    // The first pass's elements are gone; their numbers are free again.
    Editor.NextId = firstId;
    if (!Aborted) {
        Measuring = false;
        ResetCounters();
        Walk(root, 0, WheelCentre, WheelCentre, 0, TSide::None);
    }
    if (Aborted) {
        FreeGroups();
        Editor.NextId = firstId;
        outcome.Aborted = true;
        return outcome;
    }

    if (Request.Root.Boxed)
        Groups.insert(Groups.begin(), MakeRings());

    int32_t left = INT32_MAX, top = INT32_MAX, bottom = INT32_MIN;
    for (TChartGroup *g : Groups) {
        if (g->Children.empty())
            continue;
        left = std::min(left, g->Left);
        top = std::min(top, g->Top);
        bottom = std::max(bottom, EdgeSum(g->Top, g->Height));
    }
    if (left != INT32_MAX) {
        for (TChartGroup *g : Groups)
            g->MoveBy(WheelOrigin - left, WheelOrigin - top);
        bottom += WheelOrigin - top;
    } else {
        bottom = WheelOrigin;
    }

    TakeRunSnapshot(Editor, Request.UndoName, usesBefore);
    if (Request.Root.Statistics) {
        TStatisticsCounts counts{People, Families, Deepest};
        Groups.push_back(MakeStatistics(Texts, Request, counts, 50, bottom));
    }
    for (TChartGroup *g : Groups)
        outcome.Elements += ReleaseToChart(Editor, g, Request.Root.Group, Request.SelectResult);
    Groups.clear();
    Editor.MarkModified();
    Editor.InvalidateWindowRect(Editor.DrawingArea());
    if (Request.SelectResult)
        ShowSingleSelectionHandles(Editor);

    outcome.Ran = true;
    outcome.People = People;
    outcome.Families = Families;
    outcome.DeepestGeneration = Deepest;
    outcome.Cycles = int(LoopingPersons.size());
    if (FirstLooping)
        outcome.Warning = outcome.CycleNotice = OwnRelativeNotice(FirstLooping, false);
    outcome.TooBig = TooBig;
    if (TooBig)
        outcome.Warning = ChartTooBigText();
    return outcome;
}

} // namespace

TGenerationOutcome LayOutWheel(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request,
                               int databaseIndex, TGenerationHost &host)
{
    TGenerationOutcome outcome;
    TFamilyLinks links;
    if (!LoadChartLinks(links, tables.Database().get(), request.RootCode, outcome.Message))
        return outcome;
    TScopedEditor scope(editor);
    TWheelRun run(editor, tables, links, request, databaseIndex, host);
    TProgress *progress = host.Progress();
    if (progress) // two passes over the ancestors
        progress->Begin(2 * std::max<int64_t>(1, tables.PersonTable.Active() ? tables.PersonTable.RecordCount() : 1),
                        QStringLiteral("Generating the %1").arg(ChartKindWords(ckWheel)), true);
    outcome = run.Run();
    if (progress)
        progress->End();
    return outcome;
}
