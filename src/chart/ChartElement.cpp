/*
 * Implements chart elements and their box (TChart2D) and straight-line (TChart1D) branches:
 * selection through outlines, geometry kept in step with those outlines, area and point tests,
 * repaint requests and the drawing of selection marks. Selecting makes an outline from a pooled
 * store and files it in the editor's selection or follower list, counting only top-level selected
 * elements in SelectedElements. Lines picked up with a box become followers, held in the follower
 * list and left out of the count. Boxes own TJoin records naming line ends, and both destructors
 * clear the other side's links, so either a box or its line may be deleted first.
 */
#include "chart/ChartElement.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/Outline.h"
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Lists here hold each item once; searching from the back finds the latest added at once
// (a group's children are deleted last first).
template <typename T> bool RemoveFirst(std::vector<T *> &list, const T *item)
{
    // Searches with reverse iterators; std::next(it).base() turns the reverse position into the
    // forward iterator of the same element. An absent item leaves the list unchanged and returns
    // false.
    const auto it = std::find(list.rbegin(), list.rend(), item);
    if (it == list.rend())
        return false;
    list.erase(std::next(it).base());
    return true;
}

// The editor's list that holds outlines of the given kind.
std::vector<TOutline *> &ListOf(TChartEditor &ed, uint8_t list)
{
    // Any code other than olFollowers maps to the selection list, olNone included; Unlist returns
    // before olNone can reach here.
    return list == olFollowers ? ed.FollowerList : ed.SelectionList;
}

// Selecting or dropping a whole chart makes or frees an outline for every element. They come
// from blocks of their own and go back to a free list, which is much quicker than the general
// heap once a large chart has been built and broken up in it. The blocks are kept for the next
// selection.
class TOutlineStore
{
public:
    // In checked builds each outline is an ordinary heap object. Otherwise a slot is taken from
    // the head of the free list under the lock, a new block is added when the list is empty, and
    // the outline is built in place in the slot's bytes.
    TOutline *Make(TChartElement *element)
    {
        if (Checked)
            return new TOutline(element);
        std::lock_guard<std::mutex> lock(Mutex);
        if (!Free)
            Grow();
        TSlot *slot = Free;
        Free = slot->Next;
        return new (slot->Bytes) TOutline(element);
    }
    // Takes only outlines from Make, built the same way; a null pointer is ignored. The outline is
    // destroyed in place and its slot pushed back on the free list; block memory is never handed
    // back to the heap.
    void Release(TOutline *outline)
    {
        if (!outline)
            return;
        if (Checked) {
            delete outline;
            return;
        }
        outline->~TOutline();
        auto *slot = reinterpret_cast<TSlot *>(outline);
        std::lock_guard<std::mutex> lock(Mutex);
        slot->Next = Free;
        Free = slot;
    }

private:
    // A free slot keeps its next-free link in the same bytes the outline uses later, and Release
    // relies on the outline starting at the slot's address.
    union TSlot
    {
        TSlot *Next;
        alignas(TOutline) unsigned char Bytes[sizeof(TOutline)];
    };
    static constexpr size_t BlockSlots = 256; // small enough to come from the heap's free memory
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Checked = true; // the address checker watches each outline on its own
#else
    static constexpr bool Checked = false;
#endif
    void Grow()
    {
        Blocks.emplace_back(new TSlot[BlockSlots]); // left uninitialised: each slot is written when used
        TSlot *block = Blocks.back().get();
        // Counting down pushes block[255] first and block[0] last, so Free ends at block[0] and
        // slots are handed out in address order: block[0].Next is &block[1] and so on.
        for (size_t i = BlockSlots; i-- > 0;) {
            block[i].Next = Free;
            Free = &block[i];
        }
    }
    std::mutex Mutex;
    std::vector<std::unique_ptr<TSlot[]>> Blocks;
    TSlot *Free = nullptr;
};

TOutlineStore &Outlines()
{
    // The store is never deleted, so destructors that run at program exit still find it.
    static TOutlineStore *store = new TOutlineStore; // outlives every element, even static ones
    return *store;
}

void AddTo(TChartEditor &ed, uint8_t list, TOutline *outline)
{
    ListOf(ed, list).push_back(outline);
    // The list code recorded here is what Unlist later reads to know which vector to search.
    outline->Listed = list;
}

// Takes an outline out of the list that holds it.
// While the editor drops its whole selection, the lists are emptied in one go afterwards.
void Unlist(TChartEditor &ed, TOutline *outline)
{
    const uint8_t list = outline->Listed;
    if (list == olNone)
        return;
    // The mark is cleared even when the vector is left alone below, so a later Unlist of the same
    // outline returns at once instead of searching again.
    outline->Listed = olNone;
    if (ed.DroppingSelection)
        return;
    RemoveFirst(ListOf(ed, list), outline);
}

bool BoxSelected(const TChartElement *box)
{
    // A box counts as selected only while it has an outline that is not a follower.
    return box && box->Outline && !box->Outline->Follower;
}

} // namespace

// ---------------------------------------------------------------- TChartElement

TChartElement::TChartElement(int32_t id)
{
    Id = id == 0 ? Editor().NextElementId() : id;
}

TChartElement::~TChartElement()
{
    if (HasEditor())
        Editor().ViewIndex.Invalidate();
    // Runs while the joins still exist, so Deselect can still walk them and drop follower lines
    // that lose their last selected box.
    Deselect(true);
    if (Group)
        RemoveFirst(Group->Children, this);
    for (TJoin *join : Joins) {
        if (TChart1D *line = join->Line) {
            if (join->AtStart) {
                // Only the end that still names this box is cleared, so a line whose end points at
                // another box keeps that box.
                if (line->StartBox == this)
                    line->StartBox = nullptr;
            } else if (line->EndBox == this) {
                line->EndBox = nullptr;
            }
        }
        delete join;
    }
    Joins.clear();
}

void TChartElement::Select(bool asFollower, bool withLines)
{
    TChartEditor &ed = Editor();
    // An outline is made only once; a repeat call just resyncs it. Only a top-level element raises
    // the count, which matches the lowering in Deselect.
    if (!Outline) {
        Outline = Outlines().Make(this);
        AddTo(ed, olSelection, Outline);
        if (!Group)
            ++ed.SelectedElements;
    }
    SyncOutline();
    // Joined lines are selected as followers without their own lines, so selection never recurses
    // past one step.
    if (withLines) {
        for (TJoin *join : Joins)
            if (join->Line)
                join->Line->Select(true, false);
    }
}

void TChartElement::SyncOutline()
{
    if (!Outline)
        return;
    Outline->Next.Left = Left;
    Outline->Next.Top = Top;
    Outline->Next.Width = Width;
    Outline->Next.Height = Height;
}

void TChartElement::Deselect(bool withLines)
{
    if (!Outline)
        return;
    // A follower outline is not counted, since TChart1D::Select lowers the count when it turns an
    // outline into a follower; so only non-followers lower it here.
    TChartEditor &ed = Editor();
    Unlist(ed, Outline);
    if (!Outline->Follower) {
        if (!Group)
            --ed.SelectedElements;
    }
    Outlines().Release(Outline);
    // Must be cleared before the loop: BoxSelected(this) then reports false, so a follower line
    // whose other end has no selected box is dropped with it.
    Outline = nullptr;
    if (withLines) {
        for (TJoin *join : Joins) {
            TChart1D *line = join->Line;
            if (line && line->Outline && line->Outline->Follower &&
                !BoxSelected(line->StartBox) && !BoxSelected(line->EndBox))
                line->Deselect(false);
        }
        Invalidate();
    }
}

void TChartElement::DetachOutline()
{
    if (!Outline)
        return;
    // Only an outline in the selection list leaves its list; the element keeps the outline, and a
    // follower stays listed.
    if (Outline->Listed == olSelection)
        Unlist(Editor(), Outline);
}

void TChartElement::PlaceHandles()
{
    // A member of a group gets no handles of its own: the editor hides them.
    if (Group)
        Editor().HideHandles();
    Invalidate();
}

void TChartElement::UpdateBounds()
{
    SyncOutline();
}

void TChartElement::SetPen(uint8_t style, int32_t width)
{
    Pen.Style = style;
    Pen.Width = width;
    Invalidate();
}

void TChartElement::SetFillStyle(uint8_t style)
{
    Brush.Style = style;
    Invalidate();
}

void TChartElement::SetPenColour(TColour colour, bool penOnly)
{
    Pen.Colour = colour;
    Invalidate();
}

void TChartElement::SetFillColour(TColour colour)
{
    FillColour = colour;
    // FillColour is kept apart from the brush because MarkColour reads it.
    Brush.Colour = colour;
    Invalidate();
}

void TChartElement::MergeStyle(TFormatState &state)
{
    // Overwrites the state with this element's style and leaves Seen and the differs flags
    // untouched.
    state.FillColour = Brush.Colour;
    state.FillStyle = Brush.Style;
    state.PenColour = Pen.Colour;
    state.PenWidth = Pen.Width;
    state.PenStyle = Pen.Style;
}

bool TChartElement::IntersectsRect(const TRectI &rect, bool exact)
{
    // Touching edges count as intersecting, and 64-bit sums keep Left + Width from wrapping near
    // INT32_MAX. For a box the exact flag changes nothing.
    return !(rect.right < Left || int64_t(Left) + Width < rect.left || rect.bottom < Top ||
             int64_t(Top) + Height < rect.top);
}

bool TChartElement::HitTest(TPointI point, TChartText *&textHit)
{
    textHit = nullptr;
    // Half-open in each axis: with Left 10 and Width 5, x 14 hits and x 15 misses.
    return Left <= point.x && point.x < int64_t(Left) + Width && Top <= point.y &&
           point.y < int64_t(Top) + Height;
}

void TChartElement::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    const double fx = factorX, fy = factorY;
    // Scales about the origin: Left 110, origin 100, factor 2 gives (110 - 100) * 2 + 100 = 120.
    // Solid pens scale with the x factor and never drop below 1.
    Left = R((double(Left) - originX) * fx + originX);
    Top = R((double(Top) - originY) * fy + originY);
    Width = R(fx * Width);
    Height = R(fy * Height);
    if (Pen.Style == psSolidCode)
        Pen.Width = std::max(1, R(fx * Pen.Width));
    UpdateBounds();
}

void TChartElement::Invalidate()
{
    if (!HasEditor())
        return;
    TChartEditor &ed = Editor();
    ed.ViewIndex.Touch(this);
    const TDrawContext &d = ed.Draw;
    const QRect area = ed.DrawingArea();
    // Far outside the view the pixel values reach the ends of the range: keep the rectangle
    // within what a window can hold.
    auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 24), 1 << 24)); };
    const int l = clamp(int64_t(d.sx(Left)) - 3 + area.left());
    const int t = clamp(int64_t(d.sy(Top)) - 3 + area.top());
    // The box is padded by 3 pixels on each side and moved by the drawing area's offset into
    // window coordinates.
    const int r = clamp(int64_t(d.sx(int64_t(Left) + Width)) + 3 + area.left());
    const int b = clamp(int64_t(d.sy(int64_t(Top) + Height)) + 3 + area.top());
    ed.InvalidateWindowRect(QRect(l, t, r - l, b - t));
}

void TChartElement::AttachLine(TChart1D *line, bool atStart)
{
    // The box owns the join; it is deleted in this element's destructor or in the line's
    // destructor, whichever runs first.
    TJoin *join = new TJoin;
    join->Line = line;
    join->AtStart = atStart ? 1 : 0;
    Joins.push_back(join);
    if (atStart)
        line->StartBox = this;
    else
        line->EndBox = this;
}

void TChartElement::ShiftFollowers(int32_t dx, int32_t dy)
{
    for (TJoin *join : Joins) {
        TChart1D *line = join->Line;
        if (line && line->Outline && line->Outline->Follower) {
            // Only the rubber-band outline moves; the line's own coordinates stay until the move
            // is applied.
            line->Outline->Next.Left += dx;
            line->Outline->Next.Top += dy;
        }
    }
}

bool TChartElement::IsSelected() const
{
    return Outline && !Outline->Follower;
}

void TChartElement::CloneBaseInto(TChartElement *copy)
{
    copy->Id = Id;
    copy->Left = Left;
    copy->Top = Top;
    copy->Width = Width;
    copy->Height = Height;
    copy->Brush = Brush;
    copy->FillColour = FillColour;
    copy->Pen = Pen;
    copy->Shown = Shown;
    Editor().AddCopyXRef(this, copy);
}

TColour TChartElement::MarkColour() const
{
    // Grey is used only against a filled silver box so the marks stand out; every other box, and
    // any box with a clear brush, gets silver.
    if (Brush.Style != bsClearCode && FillColour == clSilver)
        return clGrey;
    return clSilver;
}

void TChartElement::DrawBoxMarks()
{
    TChartEditor &ed = Editor();
    const TDrawContext &d = ed.Draw;
    // Marks go only on the view canvas, never on an output canvas, and only when the selection
    // list holds more than one outline.
    if (!Outline || d.OutputCanvas || !d.ViewCanvas || ed.SelectionList.size() <= 1)
        return;
    QPainter &p = *d.ViewCanvas;
    const int side = ed.HandleWidth() - 1;
    const int x0 = d.sx(Left), y0 = d.sy(Top);
    const int x1 = d.sx(int64_t(Left) + Width), y1 = d.sy(int64_t(Top) + Height);
    const QColor colour = ToQColor(MarkColour());
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, colour));
    // Group members get hollow marks; other boxes get filled squares of side HandleWidth - 1
    // inside each corner.
    p.setBrush(Group ? QBrush(Qt::NoBrush) : QBrush(colour));
    gdi::Rectangle(p, x0, y0, x0 + side, y0 + side);
    gdi::Rectangle(p, x1 - side, y0, x1, y0 + side);
    gdi::Rectangle(p, x0, y1 - side, x0 + side, y1);
    gdi::Rectangle(p, x1 - side, y1 - side, x1, y1);
    p.restore();
}

// ---------------------------------------------------------------- TChart2D

void TChart2D::Draw()
{
    DrawBoxMarks();
}

void TChart2D::PlaceHandles()
{
    TChartEditor &ed = Editor();
    if (Group) {
        TChartElement::PlaceHandles();
        return;
    }
    const TDrawContext &d = ed.Draw;
    const QRect area = ed.DrawingArea();
    const int hw = ed.HandleWidth();
    struct Place { int tag; int x; int y; };
    const Place places[] = {
        {htTL, d.sx(Left) - 1, d.sy(Top) - 1},
        {htTR, d.sx(int64_t(Left) + Width) - (hw - 2), d.sy(Top) - 1},
        {htBL, d.sx(Left) - 1, d.sy(int64_t(Top) + Height) - (hw - 2)},
        {htBR, d.sx(int64_t(Left) + Width) - (hw - 2), d.sy(int64_t(Top) + Height) - (hw - 2)},
    };
    for (const Place &pl : places) {
        THandleControl &h = ed.Handle(pl.tag);
        h.Left = pl.x + area.left();
        h.Top = pl.y + area.top();
        h.Round = false;
        // A handle stays hidden when the editor finds it outside the view.
        h.Visible = ed.HandleInView(h);
    }
    Invalidate();
}

QPoint TChart2D::HandleHotSpot(int handleTag) const
{
    // The pixel of the corner itself: PlaceHandles puts the left and top handles one pixel
    // before their corner and the right and bottom ones width - 2 pixels before it.
    const THandleControl &h = Editor().Handle(htTL);
    switch (handleTag) {
    case htTL:
        return QPoint(1, 1);
    case htTR:
        return QPoint(h.Width - 2, 1);
    case htBL:
        return QPoint(1, h.Height - 2);
    case htBR:
        return QPoint(h.Width - 2, h.Height - 2);
    default:
        return QPoint(0, 0);
    }
}

// ---------------------------------------------------------------- TChart1D

TChart1D::~TChart1D()
{
    auto unjoin = [this](TChartElement *box) {
        if (!box)
            return;
        auto it = std::find_if(box->Joins.begin(), box->Joins.end(),
                               [this](const TJoin *j) { return j->Line == this; });
        if (it != box->Joins.end()) {
            // Only the first join naming this line in each box is deleted and erased, so a line
            // joined at both ends to one box takes both joins out in the two calls.
            delete *it;
            box->Joins.erase(it);
        }
    };
    unjoin(StartBox);
    // A line joined twice to one box has two joins there; the second goes with the end.
    unjoin(EndBox);
    StartBox = nullptr;
    EndBox = nullptr;
}

bool TChart1D::IsFollower() const
{
    return Outline && Outline->Follower;
}

void TChart1D::Select(bool asFollower, bool withLines)
{
    TChartEditor &ed = Editor();
    // An existing follower takes the new asFollower value, so selecting it directly promotes it;
    // an outline already fully selected is never demoted to a follower.
    if (Outline) {
        TChartElement::Select(asFollower, withLines);
        if (Outline->Follower)
            Outline->Follower = asFollower ? 1 : 0;
    } else {
        TChartElement::Select(asFollower, withLines);
        Outline->Follower = asFollower ? 1 : 0;
    }
    // A new outline was listed and counted as a selection by the base call, so turning it into a
    // follower moves it and undoes the count: net zero for a line picked up with a box.
    if (Outline->Follower && Outline->Listed == olSelection) {
        Unlist(ed, Outline);
        AddTo(ed, olFollowers, Outline);
        if (!Group)
            --ed.SelectedElements;
    } else if (!Outline->Follower && Outline->Listed == olFollowers) {
        Unlist(ed, Outline);
        AddTo(ed, olSelection, Outline);
        if (!Group)
            ++ed.SelectedElements;
    }
    Outline->LineX1 = X1;
    Outline->LineY1 = Y1;
    Outline->LineX2 = X2;
    Outline->LineY2 = Y2;
    SyncOutline();
}

void TChart1D::SyncOutline()
{
    if (!Outline)
        return;
    Outline->Next.Left = X1;
    Outline->Next.Top = Y1;
    // The outline holds the start point and a signed offset to the end, so width or height may be
    // negative.
    Outline->Next.Width = X2 - X1;
    Outline->Next.Height = Y2 - Y1;
}

void TChart1D::UpdateBounds()
{
    // 64-bit while the box grows; a line near the coordinate limit must not wrap around.
    const double S = Editor().Draw.S;
    // For X1 0, X2 100, Y1 = Y2 = 50, pen 2, k 3 and S 1: left -1 then -4, width 102 then 108, top
    // 49 then 46, height 2 then 8, which passes the minimum of 6.
    const int64_t p = Pen.Width / 2;
    const int64_t k = Editor().HandleWidth() / 2;
    int64_t left = int64_t(std::min(X1, X2)) - p;
    int64_t top = int64_t(std::min(Y1, Y2)) - p;
    int64_t width = int64_t(std::max(X1, X2)) + p - left;
    int64_t height = int64_t(std::max(Y1, Y2)) + p - top;
    left -= R(k * S);
    top -= R(k * S);
    width += R(2 * k * S);
    height += R(2 * k * S);
    // A line shorter than two handle widths on screen, such as a flat one, still gets a box 2 * k
    // screen pixels deep.
    if (width / S < 2 * k)
        width = R(2 * k * S);
    if (height / S < 2 * k)
        height = R(2 * k * S);
    Left = ClampInt32(left);
    Top = ClampInt32(top);
    Width = ClampInt32(width);
    Height = ClampInt32(height);
    SyncOutline();
}

void TChart1D::SetPen(uint8_t style, int32_t width)
{
    TChartElement::SetPen(style, width);
    // A wider pen widens the bounding box, so the bounds are rebuilt after the pen changes.
    UpdateBounds();
}

namespace {
int SideOf(double x1, double y1, double x2, double y2, double px, double py)
{
    // A vertical line takes its side from the sign of px - x1, so the result does not depend on
    // which end comes first; this also covers two equal points.
    if (x1 == x2) {
        const double d = px - x1;
        return (d > 0) - (d < 0);
    }
    const double cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    // Gives +1 or -1 for either side and 0 for a point on the line.
    return (cross > 0) - (cross < 0);
}
} // namespace

bool LineCrossesRect(double x1, double y1, double x2, double y2, const TRectI &r)
{
    // A corner lying on the line gives 0, which differs from either side, so a line through a
    // corner counts as crossing.
    return SideOf(x1, y1, x2, y2, r.left, r.top) != SideOf(x1, y1, x2, y2, r.right, r.bottom) ||
           SideOf(x1, y1, x2, y2, r.left, r.bottom) != SideOf(x1, y1, x2, y2, r.right, r.top);
}

void MergeStyleRecord(TFormatState &state, const TPenSpec &pen, const TBrushSpec *fill)
{
    if (!state.Seen) {
        state.Seen = true;
        // Without a fill the first element leaves FillColour and FillStyle as they were, and later
        // fills are compared with those values.
        if (fill) {
            state.FillColour = fill->Colour;
            state.FillStyle = fill->Style;
        }
        state.PenColour = pen.Colour;
        state.PenWidth = pen.Width;
        state.PenStyle = pen.Style;
        state.PenDiffers = false;
        state.FillStyleDiffers = false;
        return;
    }
    if (state.PenColour != pen.Colour)
        state.PenColour = MixedColour;
    if (state.PenStyle != pen.Style || state.PenWidth != pen.Width)
        state.PenDiffers = true;
    if (fill) {
        if (state.FillColour != fill->Colour)
            state.FillColour = MixedColour;
        if (state.FillStyle != fill->Style)
            state.FillStyleDiffers = true;
    }
}

bool TChart1D::IntersectsRect(const TRectI &rect, bool exact)
{
    if (!TChartElement::IntersectsRect(rect, exact))
        return false;
    // The cheap box test runs first; the exact crossing test runs only when it passes and exact is
    // set.
    return !exact || LineCrossesRect(X1, Y1, X2, Y2, rect);
}

double DistanceToLine(double px, double py, double x1, double y1, double x2, double y2)
{
    if (x1 == x2)
        return std::abs(px - x1);
    if (y1 == y2)
        return std::abs(py - y1);
    const double dx = x2 - x1, dy = y2 - y1;
    // For the line (0,0)-(4,3) and point (4,0): |3*4 - 4*0 + 4*0 - 3*0| / 5 = 2.4.
    return std::abs(dy * px - dx * py + x2 * y1 - y2 * x1) / std::sqrt(dx * dx + dy * dy);
}

bool TChart1D::HitTest(TPointI point, TChartText *&textHit)
{
    if (!TChartElement::HitTest(point, textHit))
        return false;
    const double S = Editor().Draw.S;
    // The distance is to the infinite line; the bounding-box test above limits hits to the area
    // around the segment.
    return DistanceToLine(point.x, point.y, X1, Y1, X2, Y2) < 4 * S;
}

void TChart1D::PlaceHandles()
{
    TChartEditor &ed = Editor();
    if (Group) {
        TChartElement::PlaceHandles();
        return;
    }
    // The last argument tells whether that end is joined to a box.
    ed.PlaceHandleOn(htLnS, X1, Y1, StartBox != nullptr);
    ed.PlaceHandleOn(htLnE, X2, Y2, EndBox != nullptr);
    Invalidate();
}

QPoint TChart1D::HandleHotSpot(int handleTag) const
{
    if (handleTag == htLnS || handleTag == htLnE) {
        const THandleControl &h = Editor().Handle(handleTag);
        // The hot spot of a line-end handle is its centre pixel.
        return QPoint(h.Width / 2, h.Height / 2);
    }
    return QPoint(0, 0);
}

void TChart1D::Draw()
{
    DrawEndMarks();
}

void TChart1D::DrawEndMarks()
{
    TChartEditor &ed = Editor();
    const TDrawContext &d = ed.Draw;
    if (!Outline || d.OutputCanvas || !d.ViewCanvas)
        return;
    const bool follower = Outline->Follower;
    // A follower always gets its marks; a selected line gets them only in a multiple selection.
    if (!follower && ed.SelectionList.size() <= 1)
        return;
    QPainter &p = *d.ViewCanvas;
    const int half = ed.HandleWidth() / 2;
    const QColor colour = ToQColor(MarkColour());
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, colour));
    p.setBrush(Group ? QBrush(Qt::NoBrush) : QBrush(colour));
    auto mark = [&](int32_t x, int32_t y, bool joined) {
        const int px = d.sx(x), py = d.sy(y);
        // On a follower a joined end is drawn as a circle and a free end as a square; both span 2
        // * half pixels.
        if (follower && joined)
            gdi::Ellipse(p, px - half, py - half, px + half, py + half);
        else
            gdi::Rectangle(p, px - half, py - half, px + half, py + half);
    };
    mark(X1, Y1, StartBox != nullptr);
    mark(X2, Y2, EndBox != nullptr);
    p.restore();
}
