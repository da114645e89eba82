#include "generate/DescendantLayout.h"

#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "generate/BranchGroup.h"
#include "generate/DataFormat.h"
#include "generate/FamilyLinks.h"
#include "generate/TreePlacement.h"
#include "generate/TreeRun.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Charts beyond this many person placements (with "Flag duplicates" off, where shared
// ancestry is walked once per meeting) are refused as too big.
constexpr int64_t MaxWalkedPersons = 2000000;

constexpr int32_t RedColour = 255;

class TDescendantWalk
{
public:
    TDescendantWalk(TTreeRun &run, const TFamilyLinks &links) : Run(run), Links(links) {}

    TBranchGroup *Root(int64_t code)
    {
        int64_t extent = Run.Vertical ? Run.StartX : Run.StartY;
        int32_t connection = 0;
        return Run.Vertical ? PersonV(code, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection)
                            : PersonH(code, nullptr, Run.StartX, Run.StartY, nullptr, true, true, extent, connection);
    }

private:
    TTreeRun &Run;
    const TFamilyLinks &Links;
    std::unordered_set<int64_t> OnPath; // the persons whose descendants are being walked

    bool Join() const { return Run.Root.JoinLines; }
    bool MarrLines() const { return Run.Root.MultiMarriageLines; }
    bool ChildrenWanted() const { return Run.Root.AllGenerations || Run.Depth < Run.Root.Generations; }

    // A text of a format for a record (or a literal with code -1), stacked downward from y.
    TChartText *Text(TChartGroup *g, int64_t x, int64_t &y, int64_t &right, const TFontSpec &font, int64_t code,
                     int dataType, const QString &table, const QString &literal = QString())
    {
        TDataTextRequest r;
        r.Group = g;
        r.X = x;
        r.Y = y;
        r.Downward = true;
        r.RightExtent = right;
        r.Font = font;
        r.Code = int32_t(code);
        r.Format = dataType >= 0 ? JoinFormat(Run.Options.Formats[size_t(dataType)]) : literal;
        r.TableName = table;
        r.DbIndex = Run.DbIndex;
        if (!AddDataText(Run.Editor, Run.Expander, Run.Style, r))
            return nullptr;
        y = r.Y;
        right = r.RightExtent;
        return static_cast<TChartText *>(g->Children.back());
    }

    // The texts of a person (also of a spouse): name, details, pictures. Answers the last
    // text or picture made, for the lines that start at the person.
    TChartElement *PersonTexts(int64_t p, TChartGroup *g, int64_t x, TChartLine *line, int64_t &y, int64_t &right,
                               bool child)
    {
        TChartElement *last = nullptr;
        TChartText *name = Text(g, x, y, right, Run.Options.NamesFont, p, child ? dtChildName : dtName,
                                QStringLiteral("People"));
        if (name) {
            last = name;
            if (Join() && line && !line->EndBox)
                name->AttachLine(line, false);
        }
        if (Run.Root.PersonDetails)
            if (TChartText *t = Text(g, x, y, right, Run.Options.DetailsFont, p, dtPersonDetails, QStringLiteral("People")))
                last = t;
        if (Run.Root.Pictures)
            if (TChartElement *pic = AddPictures(Run, g, x, y, true, right, p, QStringLiteral("P"), Run.U))
                last = pic;
        if (!(Run.IsPlaced(p) && Run.Root.FlagDuplicates) && !OnPath.count(p))
            ++Run.People;
        return last;
    }

    TChartText *MarriageTexts(int64_t f, TChartGroup *g, int64_t x, int64_t &y, int64_t &right)
    {
        TChartText *t = nullptr;
        if (Run.Root.MarriageDetails)
            t = Text(g, x, y, right, Run.Options.MarriageFont, f, dtMarriageDetails, QStringLiteral("Families"));
        if (!t)
            t = Text(g, x, y, right, Run.Options.MarriageFont, f, dtMarriageIndicator, QStringLiteral("Families"));
        return t;
    }

    void DuplicateMark(TChartGroup *g, int64_t x, int64_t &y, int64_t &right)
    {
        TFontSpec font = Run.Options.NamesFont;
        font.Colour = RedColour;
        if (TChartText *t = Text(g, x, y, right, font, -1, -1, QString(), QStringLiteral("Duplicate"))) {
            t->Pen.Colour = RedColour;
            t->Font.Colour = RedColour;
        }
    }

    // A person met again: already placed elsewhere with "Flag duplicates" on, or met on their
    // own line of descent (bad data), which is never walked again.
    bool IsDuplicate(int64_t p)
    {
        if (OnPath.count(p)) {
            Run.ReportCycle(p);
            return true;
        }
        return Run.Root.FlagDuplicates && Run.IsPlaced(p);
    }

    static TChartElement *MadeSince(TChartGroup *g, size_t count)
    {
        if (g->Children.size() <= count)
            return nullptr;
        TChartElement *e = g->Children.back();
        return e->Kind == ekText || e->Kind == ekImage ? e : nullptr;
    }

    void UseProbablePen(TChartLine *line, bool definite)
    {
        if (line && !definite && Run.ShowProbable) {
            line->SetPen(Run.Options.ProbLine.Style, Run.Options.ProbLine.Width);
            line->Pen.Colour = Run.Options.ProbLine.Colour;
        }
    }

    static void AddToParent(TBranchGroup *parent, TBranchGroup *b)
    {
        if (parent)
            parent->AddBranchChild(b);
    }

    static void Chain(TBranchGroup *owner, TBranchGroup *b)
    {
        if (!b)
            return;
        if (!owner->FirstBranch)
            owner->FirstBranch = b;
        owner->LastBranch = b;
    }

    // ------------------------------------------------------------------ down the page
    TBranchGroup *PersonV(int64_t p, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line, bool definite,
                          bool root, int64_t &right, int32_t &connection)
    {
        if (Run.Aborted)
            return nullptr;
        Run.Deepest = std::max(Run.Deepest, Run.Depth);
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        auto *g = new TChartGroup(-1);
        int64_t rp = x;
        connection = int32_t(x + W);
        int64_t top;
        if (root) {
            top = y - U;
        } else {
            if (line) {
                line->Y2 = Run.SnapY(int32_t(std::min<int64_t>(y + L, MaxDataTextCoordinate)));
                line->UpdateBounds();
            } else {
                line = AddLine(Run, g, x + W, y, !definite && Run.ShowProbable, false, y + L, x + W);
            }
            UseProbablePen(line, definite);
            top = y + L;
            y = y + L + U;
        }
        TChartElement *r = PersonTexts(p, g, x, line, y, rp, !root);
        if (!Run.Step()) {
            delete g;
            return nullptr;
        }
        ++Run.ProgressCount;
        auto *b = new TBranchGroup(true);
        b->AddBranchChild(g);
        b->OwnGroup = g;
        b->Connection = int32_t(x + W);
        AddToParent(parent, b);

        int64_t bottom = y + U;
        size_t marriages = 0;
        if (IsDuplicate(p)) {
            DuplicateMark(g, x, y, rp);
            bottom = y + U;
        } else {
            const std::vector<int32_t> &families = Links.Marriages(p);
            marriages = families.size();
            OnPath.insert(p);
            if (families.size() == 1) {
                int32_t c = 0;
                FamilyV(families[0], p, g, top, rp, c, x, y, b);
            } else if (families.size() > 1) {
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
                    Chain(b, FamilyV(f, p, nullptr, top, xf, last, fx, y, b));
                    xf += W;
                }
                if (MarrLines()) {
                    b->BarEnd = last;
                    b->HasBar = b->BarEnd != b->BarStart;
                }
                rp = xf;
            }
            OnPath.erase(p);
            Run.MarkPlaced(p);
        }
        b->Connection = AlignGroup(Run, g, false, false);
        if (Run.Root.Boxed && marriages != 1)
            BoxAround(Run, g, top, bottom, true, int32_t(W));
        b->Rebound();
        right = std::max<int64_t>(right, Run.SnapForward(int32_t(std::min<int64_t>(rp, MaxDataTextCoordinate)), true));
        return b;
    }

    TBranchGroup *FamilyV(int64_t f, int64_t p, TChartGroup *own, int64_t boxTop, int64_t &right, int32_t &connection,
                          int64_t x, int64_t y, TBranchGroup *b)
    {
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        TChartGroup *g = own ? own : new TChartGroup(-1);
        int64_t rf = x;
        connection = int32_t(x + W);
        ++Run.Families;
        const int64_t spouse = Links.PersonExists(p) ? Links.Spouse(f, p) : 0;
        const size_t before = g->Children.size();
        TChartLine *drop = nullptr;
        int64_t boxStart = boxTop;
        if (!own) {
            if (MarrLines())
                drop = AddLine(Run, g, x + W, y, false, true, y + L, x + W);
            boxStart = y + L;
            y += L + U;
        }
        TChartText *marriage = MarriageTexts(f, g, x, y, rf);
        if (Run.Root.Pictures)
            AddPictures(Run, g, x, y, true, rf, f, QStringLiteral("F"), int32_t(U));
        if (spouse)
            PersonTexts(spouse, g, x, nullptr, y, rf, false);
        if (Join() && drop && marriage)
            marriage->AttachLine(drop, false);
        TChartElement *q = MadeSince(g, before);

        TBranchGroup *fb = b;
        if (!own) {
            fb = new TBranchGroup(true);
            fb->AddBranchChild(g);
            b->AddBranchChild(fb);
        }
        fb->OwnGroup = g;
        fb->BarStart = int32_t(x + W);
        fb->MarriageBar = false;
        fb->Connection = int32_t(x + W);
        int32_t c = int32_t(x + W);
        const int64_t bottom = y + U;
        int64_t xc = x;
        right = std::max(right, rf);
        const auto &children = Links.Children(f);
        if (ChildrenWanted() && !children.empty()) {
            y += L + U;
            TChartLine *down = AddLine(Run, g, x + W, y - L, false, false, y, x + W);
            if (Join() && q && down)
                q->AttachLine(down, true);
            fb->BarPos = int32_t(y);
            for (const TFamilyLinks::TChild &child : children) {
                if (Run.Aborted)
                    break;
                if (Run.Depth >= TTreeRun::MaxDepth) {
                    Run.ReportTooBig();
                    continue;
                }
                ++Run.Depth;
                Chain(fb, PersonV(child.Code, fb, xc, y, children.size() == 1 ? down : nullptr, child.Definite, false,
                                  xc, c));
                --Run.Depth;
                xc += W;
            }
        }
        fb->BarEnd = c;
        fb->HasBar = fb->BarEnd != fb->BarStart;
        fb->Connection = AlignGroup(Run, g, false, false);
        if (Run.Root.Boxed)
            BoxAround(Run, g, boxStart, bottom, true, int32_t(W));
        right = std::max<int64_t>(right, Run.SnapForward(int32_t(std::min<int64_t>(xc, MaxDataTextCoordinate)), true));
        fb->Rebound();
        return fb;
    }

    // ------------------------------------------------------------------ across the page
    // x runs along the generations, y across them; `bottom` is the cross-axis extent.
    TBranchGroup *PersonH(int64_t p, TBranchGroup *parent, int64_t x, int64_t y, TChartLine *line, bool definite,
                          bool root, int64_t &bottom, int32_t &connection)
    {
        if (Run.Aborted)
            return nullptr;
        Run.Deepest = std::max(Run.Deepest, Run.Depth);
        const int64_t U = Run.U, L = Run.L, W = Run.W;
        auto *g = new TChartGroup(-1);
        connection = int32_t(y + W);
        int64_t boxLeft, tx;
        if (root) {
            boxLeft = x - U;
            tx = x;
        } else {
            if (line) {
                line->X2 = Run.SnapX(int32_t(std::min<int64_t>(x + L, MaxDataTextCoordinate)));
                line->UpdateBounds();
            } else {
                line = AddLine(Run, g, x, y + W, !definite && Run.ShowProbable, false, y + W, x + L);
            }
            UseProbablePen(line, definite);
            boxLeft = x + L;
            tx = x + L + U;
        }
        int64_t ty = y, rx = tx;
        TChartElement *r = PersonTexts(p, g, tx, line, ty, rx, !root);
        if (!Run.Step()) {
            delete g;
            return nullptr;
        }
        ++Run.ProgressCount;
        auto *b = new TBranchGroup(false);
        b->AddBranchChild(g);
        b->OwnGroup = g;
        b->Connection = int32_t(y + W);
        AddToParent(parent, b);

        int64_t reach = ty; // the cross-axis extent of the person's subtree
        int64_t boxRight;
        size_t marriages = 0;
        bool outgoing = false;
        if (IsDuplicate(p)) {
            DuplicateMark(g, tx, ty, rx);
            reach = ty;
            boxRight = Run.SnapX(int32_t(std::min<int64_t>(rx + U, MaxDataTextCoordinate)));
        } else {
            const int64_t xr = Run.SnapX(int32_t(std::min<int64_t>(rx, MaxDataTextCoordinate)));
            boxRight = xr + U;
            const int64_t xf = xr + L + U;
            const std::vector<int32_t> &families = Links.Marriages(p);
            marriages = families.size();
            OnPath.insert(p);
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
            OnPath.erase(p);
            Run.MarkPlaced(p);
        }
        if (marriages != 1)
            b->Connection = AlignGroup(Run, g, !root, outgoing);
        if (Run.Root.Boxed && marriages != 1)
            BoxAround(Run, g, boxLeft, boxRight, false, int32_t(W));
        b->Rebound();
        bottom = std::max<int64_t>(bottom, Run.SnapForward(int32_t(std::min<int64_t>(reach, MaxDataTextCoordinate)), false));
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
        const size_t before = g->Children.size();
        TChartLine *drop = nullptr;
        int64_t tx = x, boxLeft = personBoxLeft;
        if (!own) {
            if (MarrLines())
                drop = AddLine(Run, g, x, y + W, false, true, y + W, x + L);
            tx = x + L + U;
            boxLeft = x + L;
        }
        int64_t ty = y, rf = std::max(personRight, tx);
        TChartText *marriage = MarriageTexts(f, g, tx, ty, rf);
        if (Run.Root.Pictures)
            AddPictures(Run, g, tx, ty, true, rf, f, QStringLiteral("F"), int32_t(U));
        if (spouse)
            PersonTexts(spouse, g, tx, nullptr, ty, rf, false);
        if (Join() && drop && marriage)
            marriage->AttachLine(drop, false);
        TChartElement *q = MadeSince(g, before);

        TBranchGroup *fb = b;
        if (!own) {
            fb = new TBranchGroup(false);
            fb->AddBranchChild(g);
            b->AddBranchChild(fb);
        }
        fb->OwnGroup = g;
        fb->BarStart = int32_t(y + W);
        fb->MarriageBar = false;
        fb->Connection = int32_t(y + W);
        int32_t c = int32_t(y + W);
        const int64_t xr = Run.SnapX(int32_t(std::min<int64_t>(rf, MaxDataTextCoordinate)));
        const int64_t boxRight = xr + U;
        int64_t reach = ty;
        bool outgoing = false;
        const auto &children = Links.Children(f);
        if (ChildrenWanted() && !children.empty()) {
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
                reach = std::max(reach, cb);
                yc = cb + W;
            }
        }
        fb->BarEnd = c;
        fb->HasBar = fb->BarEnd != fb->BarStart;
        fb->Connection = AlignGroup(Run, g, drop != nullptr, outgoing);
        if (Run.Root.Boxed)
            BoxAround(Run, g, boxLeft, boxRight, false, int32_t(W));
        fb->Rebound();
        bottom = std::max<int64_t>(bottom, Run.SnapForward(int32_t(std::min<int64_t>(reach, MaxDataTextCoordinate)), false));
        return fb;
    }
};

class TWalkCounter
{
public:
    TWalkCounter(const TFamilyLinks &links, int generations, int64_t limit)
        : Links(links), Generations(generations), Limit(limit)
    {
    }
    int64_t Person(int64_t p, int depth)
    {
        if (OnPath.count(p) || depth >= TTreeRun::MaxDepth)
            return 1;
        // Without a generation limit a person's count is the same at every depth.
        const int64_t key = Generations >= 0 ? p * 4096 + std::min(depth, 4095) : p * 4096;
        if (auto it = Memo.find(key); it != Memo.end())
            return it->second;
        OnPath.insert(p);
        int64_t n = 1;
        for (int32_t f : Links.Marriages(p)) {
            n += Links.Spouse(f, p) ? 1 : 0;
            if (Generations >= 0 && depth >= Generations)
                continue;
            for (const auto &child : Links.Children(f)) {
                n += Person(child.Code, depth + 1);
                if (n > Limit)
                    break;
            }
            if (n > Limit)
                break;
        }
        OnPath.erase(p);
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
    std::unordered_set<int64_t> OnPath;
};

} // namespace

int64_t CountDescendantWalk(const TFamilyLinks &links, int64_t rootCode, int generations, int64_t limit)
{
    TWalkCounter counter(links, generations, limit);
    return counter.Start(rootCode);
}

TBranchGroup *LayOutDescendants(TTreeRun &run, const TFamilyLinks &links, int64_t rootCode)
{
    if (!run.Root.FlagDuplicates) {
        const int gens = run.Root.AllGenerations ? -1 : std::max(0, run.Root.Generations);
        if (CountDescendantWalk(links, rootCode, gens, MaxWalkedPersons) > MaxWalkedPersons) {
            run.ReportTooBig();
            return nullptr;
        }
    }
    TDescendantWalk walk(run, links);
    return walk.Root(rootCode);
}
