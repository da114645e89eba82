#pragma once
// The steps the descendant and the ancestral walks take alike for every person: the texts,
// the line in from the previous generation, the person's branch, the box and the extent.
// Each walk keeps its own order of texts and its own way to the next generation.
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "generate/BranchGroup.h"
#include "generate/CodeCollections.h"
#include "generate/DataFormat.h"
#include "generate/TreePlacement.h"
#include "generate/TreeRun.h"

#include <algorithm>
#include <array>
#include <optional>

class TPersonWalk
{
protected:
    explicit TPersonWalk(TTreeRun &run) : Run(run) {}

    static constexpr int32_t RedColour = 255;

    TTreeRun &Run;
    TCodeSet OnPath; // the persons whose line is being walked

    // The format of a data type as one text, joined once a walk.
    const QString &Format(int dataType)
    {
        std::optional<QString> &f = Formats[size_t(dataType)];
        if (!f)
            f = JoinFormat(Run.Options.Formats[size_t(dataType)]);
        return *f;
    }
    std::array<std::optional<QString>, DataTypeCount> Formats;

    bool Join() const { return Run.Root.JoinLines; }
    bool NextGenerationWanted() const { return Run.Root.AllGenerations || Run.Depth < Run.Root.Generations; }

    // A text of a format for a record (or a literal with code -1), stacked from y.
    TChartText *Text(TChartGroup *g, int64_t x, int64_t &y, bool downward, int64_t &right, const TFontSpec &font,
                     int64_t code, int dataType, const QString &literal = QString())
    {
        TDataTextRequest r;
        r.Group = g;
        r.X = x;
        r.Y = y;
        r.Downward = downward;
        r.RightExtent = right;
        r.Font = font;
        r.Code = int32_t(code);
        r.Format = dataType >= 0 ? Format(dataType) : literal;
        r.TableName = dataType < 0 ? QString() : DataTypeIsPerson(dataType) ? QStringLiteral("People") : QStringLiteral("Families");
        r.DbIndex = Run.DbIndex;
        if (!AddDataText(Run.Editor, Run.Expander, Run.Style, r))
            return nullptr;
        y = r.Y;
        right = r.RightExtent;
        return static_cast<TChartText *>(g->Children.back());
    }

    void DuplicateMark(TChartGroup *g, int64_t x, int64_t &y, bool downward, int64_t &right)
    {
        TFontSpec font = Run.Options.NamesFont;
        font.Colour = RedColour;
        if (TChartText *t = Text(g, x, y, downward, right, font, -1, -1, QStringLiteral("Duplicate")))
            t->Pen.Colour = RedColour;
    }

    // A person met again: placed elsewhere with "Flag duplicates" on, or met on his or her own
    // line (bad data), which is never walked again.
    bool IsDuplicate(int64_t p)
    {
        if (OnPath.Contains(p)) {
            Run.ReportCycle(p);
            return true;
        }
        return Run.Root.FlagDuplicates && Run.IsPlaced(p);
    }

    // Each person once in the statistics, however often his or her box is repeated.
    void CountPerson(int64_t p)
    {
        if (!(Run.Root.FlagDuplicates && Run.IsPlaced(p)) && !OnPath.Contains(p))
            ++Run.People;
    }

    void UseProbablePen(TChartLine *line, bool definite)
    {
        if (line && !definite && Run.ShowProbable) {
            line->SetPen(Run.Options.ProbLine.Style, Run.Options.ProbLine.Width);
            line->Pen.Colour = Run.Options.ProbLine.Colour;
        }
    }

    static void Chain(TBranchGroup *owner, TBranchGroup *b)
    {
        if (!b)
            return;
        if (!owner->FirstBranch)
            owner->FirstBranch = b;
        owner->LastBranch = b;
    }

    // A new person's group, or none once the run has stopped.
    TChartGroup *BeginPerson()
    {
        if (Run.Aborted)
            return nullptr;
        Run.Deepest = std::max(Run.Deepest, Run.Depth);
        return new TChartGroup(-1);
    }

    // The line from the previous generation into a person's box, across the generation axis
    // at `cross`, from `from` to `reach` on it. A line shared with brothers and sisters (or a
    // partner) only has its person's end moved to `reach`; otherwise the person gets a line of
    // its own. `personAtStart`: the person is at the line's first point, as where lines run
    // from the parents' end towards the child.
    TChartLine *IncomingLine(TChartGroup *g, TChartLine *line, bool definite, int64_t cross, int64_t from,
                             int64_t reach, bool personAtStart)
    {
        if (line) {
            const int32_t at = int32_t(std::clamp<int64_t>(reach, MinDataTextCoordinate, MaxDataTextCoordinate));
            if (Run.Vertical)
                (personAtStart ? line->Y1 : line->Y2) = Run.SnapY(at);
            else
                (personAtStart ? line->X1 : line->X2) = Run.SnapX(at);
            line->UpdateBounds();
        } else {
            const int64_t start = personAtStart ? reach : from, end = personAtStart ? from : reach;
            const bool probable = !definite && Run.ShowProbable;
            line = Run.Vertical ? AddLine(Run, g, cross, start, probable, false, end, cross)
                                : AddLine(Run, g, start, cross, probable, false, cross, end);
        }
        UseProbablePen(line, definite);
        return line;
    }

    // Places a person on the generation axis at `along`: the root's box starts a unit before its
    // texts, every other box past the line in from the previous generation (made here). Moves
    // `along` to where the texts start and answers the box's edge towards the previous
    // generation. `step` is 1 where the generations go down or to the right, -1 where they go up.
    int64_t EnterPerson(TChartGroup *g, TChartLine *&line, bool definite, bool root, int64_t cross, int64_t &along,
                        int step, bool personAtStart)
    {
        const int64_t U = Run.U, L = Run.L;
        if (root)
            return along - step * U;
        const int64_t edge = along + step * L;
        line = IncomingLine(g, line, definite, cross, along, edge, personAtStart);
        along = edge + step * U;
        return edge;
    }

    // The person's branch around the group, under `parent`, or none (and the group gone) when
    // the run is cancelled.
    TBranchGroup *PersonBranch(TChartGroup *g, TBranchGroup *parent, int64_t connection)
    {
        if (!Run.Step()) {
            delete g;
            return nullptr;
        }
        ++Run.ProgressCount;
        auto *b = new TBranchGroup(Run.Vertical);
        b->AddBranchChild(g);
        b->OwnGroup = g;
        b->Connection = int32_t(connection);
        if (parent)
            parent->AddBranchChild(b);
        return b;
    }

    // Closes a branch: the box around its group from `from` to `to` on the generation axis
    // (when `boxed` and boxes are wanted), then moves the cross-axis extent past `reach`.
    void CloseBranch(TBranchGroup *b, TChartGroup *g, bool boxed, int64_t from, int64_t to, int64_t reach,
                     int64_t &extent)
    {
        if (boxed && Run.Root.Boxed)
            BoxAround(Run, g, from, to, Run.Vertical, Run.W);
        b->Rebound();
        extent = std::max<int64_t>(
            extent, Run.SnapForward(int32_t(std::min<int64_t>(reach, MaxDataTextCoordinate)), Run.Vertical));
    }
};
