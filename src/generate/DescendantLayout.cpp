/*
 * Lays out a descendant tree as nested branch groups, either down the page (PersonV, FamilyV) or
 * across it (PersonH, FamilyH). A person's group holds the name, details and pictures; each
 * marriage adds the marriage text, pictures and spouse, and the children recurse as persons under
 * the family's bar. A single marriage shares the person's group, while several marriages get a
 * group each, chained under the person's branch and optionally joined by a marriage bar. When
 * duplicates are not flagged, LayOutDescendants first counts the walk with TWalkCounter and
 * refuses charts over the limit before any layout starts.
 */
#include "generate/DescendantLayout.h"

#include "generate/FamilyLinks.h"
#include "generate/PersonWalk.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Charts beyond this many person placements (with "Flag duplicates" off, where shared
// ancestry is walked once per meeting) are refused as too big.
constexpr int64_t MaxWalkedPersons = 2000000;

// The lines of a descendant tree run from the parents' end to the person's box.
constexpr bool LinesStartAtPerson = false;

// Uses the run state and helpers of TPersonWalk privately; Root is its only public entry point.
class TDescendantWalk : TPersonWalk
{
public:
    TDescendantWalk(TTreeRun &run, const TFamilyLinks &links) : TPersonWalk(run), Links(links) {}

    TBranchGroup *Root(int64_t code)
    {
        // extent receives the root's far edge on the cross axis; it starts at StartX in the
        // vertical layout and at StartY in the horizontal one.
        int64_t extent = Run.Vertical ? Run.StartX : Run.StartY;
        int32_t connection = 0;
        // The root has no parent branch and no incoming line, and it is both definite and root.
        return Run.Vertical ? PersonV(code, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection)
                            : PersonH(code, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection);
    }

private:
    const TFamilyLinks &Links;

    bool MarrLines() const { return Run.Root.MultiMarriageLines; }

    // The texts of a person (also of a spouse): name, details, pictures. Answers the last
    // text or picture made, for the lines that start at the person.
    TChartElement *PersonTexts(int64_t p, TChartGroup *g, int64_t x, TChartLine *line, int64_t &y, int64_t &right,
                               bool child)
    {
        TChartElement *last = nullptr;
        // Children use the child's-name format, while the root and spouses use the plain name
        // format.
        TChartText *name = Text(g, x, y, true, right, Run.Options.NamesFont, p, child ? dtChildName : dtName);
        if (name) {
            last = name;
            // The incoming line is attached to the name only when joining is on and the line has
            // no end box yet.
            if (Join() && line && !line->EndBox)
                name->AttachLine(line, false);
        }
        if (Run.Root.PersonDetails)
            if (TChartText *t = Text(g, x, y, true, right, Run.Options.DetailsFont, p, dtPersonDetails))
                last = t;
        if (Run.Root.Pictures)
            if (TChartElement *pic = AddPictures(Run, g, x, y, true, right, p, QStringLiteral("P"), Run.U))
                last = pic;
        // CountPerson runs for each person whose texts are made, spouses included.
        CountPerson(p);
        return last;
    }

    TChartText *MarriageTexts(int64_t f, TChartGroup *g, int64_t x, int64_t &y, int64_t &right)
    {
        TChartText *t = nullptr;
        // Marriage details are tried first. When they are off or Text gives nothing, the marriage
        // indicator is tried instead.
        if (Run.Root.MarriageDetails)
            t = Text(g, x, y, true, right, Run.Options.MarriageFont, f, dtMarriageDetails);
        if (!t)
            t = Text(g, x, y, true, right, Run.Options.MarriageFont, f, dtMarriageIndicator);
        return t;
    }

    static TChartElement *MadeSince(TChartGroup *g, size_t count)
    {
        // Answers the last child only when something was added since count and it is a text or
        // image; any other element gives null.
        if (g->Children.size() <= count)
            return nullptr;
        TChartElement *e = g->Children.back();
        return e->Kind == ekText || e->Kind == ekImage ? e : nullptr;
    }

    // The family's texts below the person or beside him or her: the marriage, its pictures and
    // the spouse. Answers the last text or picture made, where the line to the children starts.
    TChartElement *FamilyTexts(int64_t f, int64_t spouse, TChartGroup *g, TChartLine *drop, int64_t x, int64_t &y,
                               int64_t &right)
    {
        const size_t before = g->Children.size();
        TChartText *marriage = MarriageTexts(f, g, x, y, right);
        if (Run.Root.Pictures)
            AddPictures(Run, g, x, y, true, right, f, QStringLiteral("F"), Run.U);
        if (spouse)
            PersonTexts(spouse, g, x, nullptr, y, right, false);
        // The drop line from the marriage bar is attached to the marriage text, not to the spouse.
        if (Join() && drop && marriage)
            marriage->AttachLine(drop, false);
        return MadeSince(g, before);
    }

    // The family's branch: the person's own when the family shares the person's group (`own`),
    // otherwise a new one under the person's branch `b`. Its bar starts at `at`.
    TBranchGroup *FamilyBranch(TChartGroup *g, bool own, TBranchGroup *b, int64_t at)
    {
        // When own is set, the family's texts sit in the person's group, so the person's branch is
        // reused instead of nesting a new one.
        TBranchGroup *fb = b;
        if (!own) {
            fb = new TBranchGroup(Run.Vertical);
            fb->AddBranchChild(g);
            b->AddBranchChild(fb);
        }
        fb->OwnGroup = g;
        // BarStart and Connection both start at the family's connection position; the caller later
        // sets BarEnd, and a bar counts only when the two differ.
        fb->BarStart = int32_t(at);
        fb->MarriageBar = false;
        fb->Connection = int32_t(at);
        return fb;
    }

    // ------------------------------------------------------------------ down the page
    TBranchGroup *PersonV(int64_t p, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line, bool definite,
                          bool root, int64_t &right, int32_t &connection)
    {
        // When BeginPerson gives null, nothing is laid out for this person and null is answered.
        TChartGroup *g = BeginPerson();
        if (!g)
            return nullptr;
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        int64_t rp = x;
        // connection tells the caller where this person's bar connection lies.
        connection = int32_t(x + W);
        const int64_t top = EnterPerson(g, line, definite, root, x + W, y, 1, LinesStartAtPerson);
        TChartElement *r = PersonTexts(p, g, x, line, y, rp, !root);
        TBranchGroup *b = PersonBranch(g, parent, x + W);
        if (!b)
            return nullptr;

        int64_t bottom = y + U;
        size_t marriages = 0;
        // A duplicate gets a mark in place of its families, so its subtree is not laid out again.
        if (IsDuplicate(p)) {
            DuplicateMark(g, x, y, true, rp);
            bottom = y + U;
        } else {
            const auto families = Links.Marriages(p);
            marriages = families.size();
            // p stays in OnPath while its families are laid out, and MarkPlaced records it once
            // the subtree is done.
            OnPath.Insert(p);
            // One marriage lays the family into the person's own group. Several marriages get a
            // group each, placed side by side.
            if (families.size() == 1) {
                int32_t c = 0;
                FamilyV(families[0], p, g, top, rp, c, x, y, b);
            } else if (families.size() > 1) {
                // With marriage lines, y moves down past a short line from the person, and the
                // person's branch gets a marriage bar at that height, starting at the person's
                // connection point.
                if (MarrLines()) {
                    y += L + U;
                    TChartLine *m = AddLine(Run, g, x + W, y - L, false, true, y, x + W);
                    if (Join() && r && m)
                        r->AttachLine(m, true);
                    b->BarPos = int32_t(y);
                    b->BarStart = int32_t(x + W);
                    b->MarriageBar = true;
                }
                int64_t xf = x;
                int32_t last = b->BarStart;
                for (int32_t f : families) {
                    if (Run.Aborted)
                        break;
                    const int64_t fx = xf;
                    // Each family starts at the right edge reached by the previous one plus W.
                    // last receives each family's connection, so after the loop it holds the last
                    // family's, which becomes the bar's end.
                    Chain(b, FamilyV(f, p, nullptr, top, xf, last, fx, y, b));
                    xf += W;
                }
                if (MarrLines()) {
                    b->BarEnd = last;
                    b->HasBar = b->BarEnd != b->BarStart;
                }
                rp = xf;
            }
            OnPath.Erase(p);
            Run.MarkPlaced(p);
        }
        // CloseBranch is told whether the person's group stands alone (any count other than one
        // marriage), along with the box top and bottom and the rightmost x.
        b->Connection = AlignGroup(Run, g, false, false);
        CloseBranch(b, g, marriages != 1, top, bottom, rp, right);
        return b;
    }

    TBranchGroup *FamilyV(int64_t f, int64_t p, TChartGroup *own, int64_t boxTop, int64_t &right, int32_t &connection,
                          int64_t x, int64_t y, TBranchGroup *b)
    {
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        // Without an own group a new one is created, which FamilyBranch places under the person's
        // branch.
        TChartGroup *g = own ? own : new TChartGroup(-1);
        int64_t rf = x;
        connection = int32_t(x + W);
        ++Run.Families;
        // The spouse is looked up only if the person exists in the links; 0 means no spouse texts.
        const int64_t spouse = Links.PersonExists(p) ? Links.Spouse(f, p) : 0;
        TChartLine *drop = nullptr;
        int64_t boxStart = boxTop;
        // A separate family group starts L below y, with the optional drop line covering that gap,
        // and its texts start U further down.
        if (!own) {
            if (MarrLines())
                drop = AddLine(Run, g, x + W, y, false, true, y + L, x + W);
            boxStart = y + L;
            y += L + U;
        }
        TChartElement *q = FamilyTexts(f, spouse, g, drop, x, y, rf);
        TBranchGroup *fb = FamilyBranch(g, own != nullptr, b, x + W);
        int32_t c = int32_t(x + W);
        const int64_t bottom = y + U;
        int64_t xc = x;
        right = std::max(right, rf);
        const auto children = Links.Children(f);
        // Children are laid out only when another generation is wanted. Each starts at the bar's
        // height, and each next child starts W to the right of the previous child's subtree.
        if (NextGenerationWanted() && !children.empty()) {
            y += L + U;
            TChartLine *down = AddLine(Run, g, x + W, y - L, false, false, y, x + W);
            if (Join() && q && down)
                q->AttachLine(down, true);
            fb->BarPos = int32_t(y);
            for (const TFamilyLinks::TChild &child : children) {
                if (Run.Aborted)
                    break;
                // Beyond MaxDepth a child is reported and skipped, but its siblings are still
                // tried.
                if (Run.Depth >= TTreeRun::MaxDepth) {
                    Run.ReportTooBig();
                    continue;
                }
                ++Run.Depth;
                // The family's line goes straight to the child only when there is a single child;
                // otherwise the child connects to the bar.
                Chain(fb, PersonV(child.Code, fb, xc, y, children.size() == 1 ? down : nullptr, child.Definite, false,
                                  xc, c));
                --Run.Depth;
                xc += W;
            }
        }
        // c holds the last child's connection, or x + W when no child was placed, in which case
        // HasBar stays false.
        fb->BarEnd = c;
        fb->HasBar = fb->BarEnd != fb->BarStart;
        fb->Connection = AlignGroup(Run, g, false, false);
        CloseBranch(fb, g, true, boxStart, bottom, xc, right);
        return fb;
    }

    // ------------------------------------------------------------------ across the page
    // x runs along the generations, y across them; `bottom` is the cross-axis extent.
    TBranchGroup *PersonH(int64_t p, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line, bool definite,
                          bool root, int64_t &bottom, int32_t &connection)
    {
        TChartGroup *g = BeginPerson();
        if (!g)
            return nullptr;
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        // The axes are swapped here: connections use y + W, and the texts grow along x from tx.
        connection = int32_t(y + W);
        int64_t tx = x;
        const int64_t boxLeft = EnterPerson(g, line, definite, root, y + W, tx, 1, LinesStartAtPerson);
        int64_t ty = y, rx = tx;
        TChartElement *r = PersonTexts(p, g, tx, line, ty, rx, !root);
        TBranchGroup *b = PersonBranch(g, parent, y + W);
        if (!b)
            return nullptr;

        int64_t reach = ty; // the cross-axis extent of the person's subtree
        int64_t boxRight;
        size_t marriages = 0;
        bool outgoing = false;
        if (IsDuplicate(p)) {
            DuplicateMark(g, tx, ty, true, rx);
            reach = ty;
            // The texts' right edge is capped at MaxDataTextCoordinate before SnapX, so the
            // int32_t conversion cannot wrap.
            boxRight = Run.SnapX(int32_t(std::min<int64_t>(rx + U, MaxDataTextCoordinate)));
        } else {
            const int64_t xr = Run.SnapX(int32_t(std::min<int64_t>(rx, MaxDataTextCoordinate)));
            boxRight = xr + U;
            // Families start L + U past the snapped right edge of the person's texts.
            const int64_t xf = xr + L + U;
            const auto families = Links.Marriages(p);
            marriages = families.size();
            OnPath.Insert(p);
            if (families.size() == 1) {
                int32_t c = 0;
                FamilyH(families[0], p, g, boxLeft, reach, c, tx, ty, b, rx);
            } else if (families.size() > 1) {
                if (MarrLines()) {
                    TChartLine *m = AddLine(Run, g, xf - L, y + W, false, true, y + W, xf);
                    if (Join() && r && m)
                        r->AttachLine(m, true);
                    b->BarPos = int32_t(xf);
                    b->BarStart = int32_t(y + W);
                    b->MarriageBar = true;
                    outgoing = true;
                }
                int64_t yf = y;
                int32_t last = b->BarStart;
                for (int32_t f : families) {
                    if (Run.Aborted)
                        break;
                    // fb receives the family's cross-axis extent, and the next family starts W
                    // beyond it.
                    int64_t fb = yf;
                    Chain(b, FamilyH(f, p, nullptr, 0, fb, last, xf, yf, b, rx));
                    yf = fb + W;
                }
                if (MarrLines()) {
                    b->BarEnd = last;
                    b->HasBar = b->BarEnd != b->BarStart;
                }
                reach = std::max(reach, yf);
            }
            OnPath.Erase(p);
            Run.MarkPlaced(p);
        }
        // With exactly one marriage, the family set the connection on the shared branch, so the
        // person's group is not aligned again here.
        if (marriages != 1)
            b->Connection = AlignGroup(Run, g, !root, outgoing);
        CloseBranch(b, g, marriages != 1, boxLeft, boxRight, reach, bottom);
        return b;
    }

    TBranchGroup *FamilyH(int64_t f, int64_t p, TChartGroup *own, int64_t personBoxLeft, int64_t &bottom,
                          int32_t &connection, int64_t x, int64_t y, TBranchGroup *b, int64_t personRight)
    {
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        TChartGroup *g = own ? own : new TChartGroup(-1);
        connection = int32_t(y + W);
        ++Run.Families;
        const int64_t spouse = Links.PersonExists(p) ? Links.Spouse(f, p) : 0;
        TChartLine *drop = nullptr;
        int64_t tx = x, boxLeft = personBoxLeft;
        if (!own) {
            if (MarrLines())
                drop = AddLine(Run, g, x, y + W, false, true, y + W, x + L);
            tx = x + L + U;
            boxLeft = x + L;
        }
        // rf starts at whichever reaches further, the person's right edge or the family's start,
        // so the children's bar is placed beyond both.
        int64_t ty = y, rf = std::max(personRight, tx);
        TChartElement *q = FamilyTexts(f, spouse, g, drop, tx, ty, rf);
        TBranchGroup *fb = FamilyBranch(g, own != nullptr, b, y + W);
        int32_t c = int32_t(y + W);
        const int64_t xr = Run.SnapX(int32_t(std::min<int64_t>(rf, MaxDataTextCoordinate)));
        const int64_t boxRight = xr + U;
        int64_t reach = ty;
        bool outgoing = false;
        const auto children = Links.Children(f);
        if (NextGenerationWanted() && !children.empty()) {
            // The children's bar stands U + L beyond the snapped right edge and is joined by a
            // short line at the family's connection height.
            const int64_t barX = xr + U + L;
            TChartLine *toBar = AddLine(Run, g, xr + U, y + W, false, false, y + W, barX);
            if (Join() && q && toBar)
                q->AttachLine(toBar, true);
            fb->BarPos = int32_t(barX);
            outgoing = true;
            int64_t yc = y;
            for (const TFamilyLinks::TChild &child : children) {
                if (Run.Aborted)
                    break;
                if (Run.Depth >= TTreeRun::MaxDepth) {
                    Run.ReportTooBig();
                    continue;
                }
                ++Run.Depth;
                int64_t cb = yc;
                Chain(fb, PersonH(child.Code, fb, barX, yc, children.size() == 1 ? toBar : nullptr, child.Definite,
                                  false, cb, c));
                --Run.Depth;
                // reach grows to the furthest child subtree, and each next child starts W beyond
                // the previous one's extent.
                reach = std::max(reach, cb);
                yc = cb + W;
            }
        }
        fb->BarEnd = c;
        fb->HasBar = fb->BarEnd != fb->BarStart;
        // Alignment is told whether a drop line comes in and whether a line leaves towards the
        // children.
        fb->Connection = AlignGroup(Run, g, drop != nullptr, outgoing);
        CloseBranch(fb, g, true, boxLeft, boxRight, reach, bottom);
        return fb;
    }
};

// Counts the person placements a layout would make with duplicates not flagged. Results are
// memoised per person, and per depth when generations are limited, and counting stops once the
// limit is passed.
class TWalkCounter
{
public:
    TWalkCounter(const TFamilyLinks &links, int generations, int64_t limit)
        : Links(links), Generations(generations), Limit(limit)
    {
    }
    int64_t Person(int64_t p, int depth)
    {
        // A person already on the current path, or one at MaxDepth, counts as one, so cycles in
        // the data end.
        if (OnPath.Contains(p) || depth >= TTreeRun::MaxDepth)
            return 1;
        // Without a generation limit a person's count is the same at every depth.
        const int64_t key = Generations >= 0 ? p * 4096 + std::min(depth, 4095) : p * 4096;
        if (auto it = Memo.find(key); it != Memo.end())
            return it->second;
        OnPath.Insert(p);
        int64_t n = 1;
        for (int32_t f : Links.Marriages(p)) {
            // Each marriage adds one for the spouse, even when the generation limit cuts off its
            // children.
            n += Links.Spouse(f, p) ? 1 : 0;
            if (Generations >= 0 && depth >= Generations)
                continue;
            for (const auto &child : Links.Children(f)) {
                n += Person(child.Code, depth + 1);
                // Stopping early is enough, because the caller only compares the count with the
                // limit.
                if (n > Limit)
                    break;
            }
            if (n > Limit)
                break;
        }
        OnPath.Erase(p);
        // The capped value is memoised as well; a capped count is already above the limit, so any
        // total that includes it is too.
        n = std::min(n, Limit + 1);
        Memo[key] = n;
        return n;
    }
    int64_t Start(int64_t p) { return Person(p, 0); }

private:
    const TFamilyLinks &Links;
    int Generations;
    int64_t Limit;
    std::unordered_map<int64_t, int64_t> Memo;
    TCodeSet OnPath;
};

} // namespace

// generations of -1 means no limit; the answer is capped at limit + 1.
int64_t CountDescendantWalk(const TFamilyLinks &links, int64_t rootCode, int generations, int64_t limit)
{
    TWalkCounter counter(links, generations, limit);
    return counter.Start(rootCode);
}

TBranchGroup *LayOutDescendants(TTreeRun &run, const TFamilyLinks &links, int64_t rootCode)
{
    if (!run.Root.FlagDuplicates) {
        // The pre-count runs only when duplicates are not flagged; gens is -1 for all generations
        // and at least 0 otherwise.
        const int gens = run.Root.AllGenerations ? -1 : std::max(0, run.Root.Generations);
        // The refusal happens before any group is created, so nothing needs undoing.
        if (CountDescendantWalk(links, rootCode, gens, MaxWalkedPersons) > MaxWalkedPersons) {
            run.ReportTooBig();
            return nullptr;
        }
    }
    TDescendantWalk walk(run, links);
    return walk.Root(rootCode);
}
