/*
 * Lays out a tree of a person's ancestors, either climbing the page or running across it. When
 * duplicates are not flagged, LayOutAncestors first refuses a tree whose repeated ancestors would
 * pass MaxRepeatedBoxes boxes; otherwise Root starts PersonV or PersonH at the start point. Each
 * call opens a group for one person and writes the texts. While more generations are wanted, it
 * draws the line to the parents' bar and calls itself for the father and then the mother, which
 * land beside each other. Run carries the depth, the family count and the abort flag through the
 * whole recursion.
 */
#include "generate/AncestorLayout.h"

#include "generate/Ancestry.h"
#include "generate/FamilyLinks.h"
#include "generate/PersonWalk.h"

#include <algorithm>
#include <climits>

namespace {

// The lines of an ancestral tree run from the person's box towards the child.
constexpr bool LinesStartAtPerson = true;

// Private inheritance: the walk uses TPersonWalk's helpers but is reached only through Root and
// Parents.
class TAncestorWalk : TPersonWalk
{
public:
    TAncestorWalk(TTreeRun &run, const TFamilyLinks &links) : TPersonWalk(run), Ancestry(links) {}

    TBranchGroup *Root(int64_t code)
    {
        // Starts at the coordinate across the direction of growth: x when generations climb the
        // page, y when they run across it; Root ignores what comes back.
        int64_t extent = Run.Vertical ? Run.StartX : Run.StartY;
        int32_t connection = 0;
        // The root is definite, has no line and no family of its own to show.
        return Run.Vertical ? PersonV(code, 0, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection)
                            : PersonH(code, 0, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection);
    }

    TAncestry &Parents() { return Ancestry; }

private:
    TAncestry Ancestry;

    // The texts of one person with the family shown with him or her: stacked upward in the
    // vertical tree (the name on top), downward in the horizontal one (the name first). The
    // line towards the child starts at the first of them.
    void PersonTexts(int64_t p, int64_t f, TChartGroup *g, TChartLine *line, int64_t x, int64_t &y, int64_t &right)
    {
        // Elements added from here on belong to this person, so a line attaches to the first of
        // them.
        const size_t before = g->Children.size();
        const bool pictures = Run.Root.Pictures;
        if (Run.Vertical) {
            if (pictures && f >= 1)
                AddPictures(Run, g, x, y, false, right, f, QStringLiteral("F"), Run.U);
            if (Run.Root.MarriageDetails && f >= 1)
                Text(g, x, y, false, right, Run.Options.MarriageFont, f, dtMarriageDetails);
            if (pictures)
                AddPictures(Run, g, x, y, false, right, p, QStringLiteral("P"), Run.U);
            if (Run.Root.PersonDetails)
                Text(g, x, y, false, right, Run.Options.DetailsFont, p, dtPersonDetails);
            Text(g, x, y, false, right, Run.Options.NamesFont, p, dtName);
        } else {
            Text(g, x, y, true, right, Run.Options.NamesFont, p, dtName);
            if (Run.Root.PersonDetails)
                Text(g, x, y, true, right, Run.Options.DetailsFont, p, dtPersonDetails);
            if (pictures)
                AddPictures(Run, g, x, y, true, right, p, QStringLiteral("P"), Run.U);
            if (Run.Root.MarriageDetails && f >= 1)
                Text(g, x, y, true, right, Run.Options.MarriageFont, f, dtMarriageDetails);
            if (pictures && f >= 1)
                AddPictures(Run, g, x, y, true, right, f, QStringLiteral("F"), Run.U);
        }
        // Only a line not already tied to a box is attached, and only when this call added a text
        // or picture.
        if (Join() && line && !line->StartBox && g->Children.size() > before) {
            TChartElement *first = g->Children[before];
            if (first->Kind == ekText || first->Kind == ekImage)
                first->AttachLine(line, true);
        }
        CountPerson(p);
    }

    // The last text or picture of the group, where a line from the parents' bar ends.
    static TChartElement *LastShown(TChartGroup *g)
    {
        for (auto it = g->Children.rbegin(); it != g->Children.rend(); ++it)
            if ((*it)->Kind == ekText || (*it)->Kind == ekImage)
                return *it;
        return nullptr;
    }

    // ------------------------------------------------------------------ up the page
    TBranchGroup *PersonV(int64_t p, int64_t f, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line,
                          bool definite, bool root, int64_t &extent, int32_t &connection)
    {
        TChartGroup *g = BeginPerson();
        if (!g)
            return nullptr;
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        int64_t rp = x;
        connection = int32_t(x + W);
        const int64_t boxBottom = EnterPerson(g, line, definite, root, x + W, y, -1, LinesStartAtPerson);
        PersonTexts(p, f, g, line, x, y, rp);
        // The element the line up to the parents starts from; in the vertical tree the name is
        // written last.
        TChartElement *name = LastShown(g);
        TBranchGroup *b = PersonBranch(g, parent, x + W);
        if (!b)
            return nullptr;

        int64_t boxTop;
        // A repeated person gets a mark instead of his or her ancestors, and is not marked placed.
        if (IsDuplicate(p)) {
            DuplicateMark(g, x, y, false, rp);
            boxTop = y - U;
        } else {
            boxTop = y - U;
            // At TTreeRun::MaxDepth, a person with parents reports the tree as too big instead of
            // going deeper; one without parents reports nothing.
            if (NextGenerationWanted() && Run.Depth >= TTreeRun::MaxDepth) {
                if (Ancestry.Parents(int(p)).Family > 0)
                    Run.ReportTooBig();
            } else if (NextGenerationWanted()) {
                // The gap L, and U more when a parent is known, lifts y to the bar: with U 10, L
                // 20 and y 500, the bar is at 470 and the box top at 490.
                y -= L;
                const TParentage parents = Ancestry.Parents(int(p));
                if (parents.Family > 0) {
                    rp = x;
                    TChartLine *up = nullptr;
                    // With both parents the bar joins them, so neither gets the line; a single
                    // parent takes the line itself.
                    const bool both = parents.Father > 0 && parents.Mother > 0;
                    if (parents.Father > 0 || parents.Mother > 0) {
                        y -= U;
                        up = AddLine(Run, g, x + W, y, !parents.Definite && Run.ShowProbable, false, y + L, x + W);
                        UseProbablePen(up, parents.Definite);
                        if (Join() && up && name)
                            name->AttachLine(up, false);
                        b->BarPos = int32_t(y);
                        boxTop = y + L;
                    }
                    ++Run.Families;
                    // The person is on OnPath only while his or her own ancestors are laid out.
                    OnPath.Insert(p);
                    int32_t c1 = 0, c2 = 0;
                    if (parents.Father > 0) {
                        ++Run.Depth;
                        // rp comes back as the father's extent, and W beyond it is where the
                        // mother's branch starts.
                        Chain(b, PersonV(parents.Father, parents.Family, b, x, y, both ? nullptr : up,
                                         parents.FatherDefinite, false, rp, c1));
                        --Run.Depth;
                        rp += W;
                    }
                    // An abort during the father's side skips the mother.
                    if (parents.Mother > 0 && !Run.Aborted) {
                        // The family's pictures and marriage details are shown once: with the
                        // father, or with the mother when there is no father.
                        const int64_t shown = parents.Father > 0 ? 0 : parents.Family;
                        ++Run.Depth;
                        Chain(b, PersonV(parents.Mother, shown, b, rp, y, both ? nullptr : up, parents.MotherDefinite,
                                         false, rp, parents.Father > 0 ? c2 : c1));
                        --Run.Depth;
                    }
                    // A bar is set only when two branches were chained, from the father's
                    // connection to the mother's; equal points draw none.
                    if (b->FirstBranch && b->LastBranch && b->FirstBranch != b->LastBranch) {
                        b->MarriageBar = false;
                        b->BarStart = c1;
                        b->BarEnd = c2;
                        b->HasBar = c1 != c2;
                    }
                    OnPath.Erase(p);
                }
            }
            Run.MarkPlaced(p);
        }
        b->Connection = AlignGroup(Run, g, false, false);
        CloseBranch(b, g, true, boxTop, boxBottom, rp, extent);
        return b;
    }

    // ------------------------------------------------------------------ across the page
    TBranchGroup *PersonH(int64_t p, int64_t f, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line,
                          bool definite, bool root, int64_t &bottom, int32_t &connection)
    {
        TChartGroup *g = BeginPerson();
        if (!g)
            return nullptr;
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        connection = int32_t(y + W);
        int64_t tx = x;
        const int64_t boxLeft = EnterPerson(g, line, definite, root, y + W, tx, 1, LinesStartAtPerson);
        int64_t ty = y, rx = tx;
        PersonTexts(p, f, g, line, tx, ty, rx);
        TBranchGroup *b = PersonBranch(g, parent, y + W);
        if (!b)
            return nullptr;

        int64_t reach = ty; // the cross-axis extent of the person and his or her ancestors
        // Clamped to MaxDataTextCoordinate before the 32-bit cast; a parent line later moves the
        // right edge to xb - L.
        int64_t boxRight = Run.SnapX(int32_t(std::min<int64_t>(rx + U, MaxDataTextCoordinate)));
        bool outgoing = false;
        if (IsDuplicate(p)) {
            DuplicateMark(g, tx, ty, true, rx);
            reach = ty;
            boxRight = Run.SnapX(int32_t(std::min<int64_t>(rx + U, MaxDataTextCoordinate)));
        } else {
            if (NextGenerationWanted() && Run.Depth >= TTreeRun::MaxDepth) {
                if (Ancestry.Parents(int(p)).Family > 0)
                    Run.ReportTooBig();
            } else if (NextGenerationWanted()) {
                const TParentage parents = Ancestry.Parents(int(p));
                if (parents.Family > 0) {
                    // The parents start beyond the snapped right edge of the texts: L for the gap
                    // and, below, U more for the bar, which sits at xb.
                    const int64_t xp = int64_t(Run.SnapX(int32_t(std::min<int64_t>(rx, MaxDataTextCoordinate)))) + L;
                    TChartLine *across = nullptr;
                    const bool both = parents.Father > 0 && parents.Mother > 0;
                    int64_t xb = xp;
                    if (parents.Father > 0 || parents.Mother > 0) {
                        xb = xp + U;
                        across = AddLine(Run, g, xb, y + W, !parents.Definite && Run.ShowProbable, false, y + W, xb - L);
                        UseProbablePen(across, parents.Definite);
                        // In the horizontal tree the line starts from whatever was written last.
                        if (Join() && across)
                            if (TChartElement *last = LastShown(g))
                                last->AttachLine(across, false);
                        b->BarPos = int32_t(xb);
                        boxRight = xb - L;
                        outgoing = true;
                    }
                    ++Run.Families;
                    OnPath.Insert(p);
                    int32_t c1 = 0, c2 = 0;
                    int64_t py = y;
                    if (parents.Father > 0) {
                        // Each parent's call gives back its bottom; the mother starts W below the
                        // father's, and reach keeps the larger of the two.
                        int64_t fb = py;
                        ++Run.Depth;
                        Chain(b, PersonH(parents.Father, parents.Family, b, xb, py, both ? nullptr : across,
                                         parents.FatherDefinite, false, fb, c1));
                        --Run.Depth;
                        reach = std::max(reach, fb);
                        py = fb + W;
                    }
                    if (parents.Mother > 0 && !Run.Aborted) {
                        const int64_t shown = parents.Father > 0 ? 0 : parents.Family;
                        int64_t mb = py;
                        ++Run.Depth;
                        Chain(b, PersonH(parents.Mother, shown, b, xb, py, both ? nullptr : across,
                                         parents.MotherDefinite, false, mb, parents.Father > 0 ? c2 : c1));
                        --Run.Depth;
                        reach = std::max(reach, mb);
                    }
                    if (b->FirstBranch && b->LastBranch && b->FirstBranch != b->LastBranch) {
                        b->MarriageBar = false;
                        b->BarStart = c1;
                        b->BarEnd = c2;
                        b->HasBar = c1 != c2;
                    }
                    OnPath.Erase(p);
                }
            }
            Run.MarkPlaced(p);
        }
        // Unlike in the vertical tree, alignment here depends on whether this is the root and
        // whether a line leaves for the parents.
        b->Connection = AlignGroup(Run, g, !root, outgoing);
        CloseBranch(b, g, true, boxLeft, boxRight, reach, bottom);
        return b;
    }
};

} // namespace

TBranchGroup *LayOutAncestors(TTreeRun &run, const TFamilyLinks &links, int64_t rootCode)
{
    TAncestorWalk walk(run, links);
    if (!run.Root.FlagDuplicates) {
        // Every repeated ancestor brings all of his or her ancestors again: count first rather
        // than walk a tree that may not fit.
        const int depth = run.Root.AllGenerations ? TTreeRun::MaxDepth : std::max(0, run.Root.Generations);
        const int64_t boxes = walk.Parents().CountBoxes(int(rootCode), depth, MaxRepeatedBoxes);
        // A refusal leaves no tree: the caller gets nullptr and the message in run.Refusal.
        if (boxes > MaxRepeatedBoxes) {
            run.Refusal = TooManyBoxesMessage(boxes, MaxRepeatedBoxes);
            return nullptr;
        }
    }
    return walk.Root(rootCode);
}
