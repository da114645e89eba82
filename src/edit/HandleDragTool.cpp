/*
 * Drags a handle of the one selected element. The drag can resize a box, resize or turn a text,
 * move a line end (carrying the lines joined there), join a line end to another element, or bend a
 * curved line or move one of its ends. Press picks a mode from the element kind, the handle tag
 * and the button, records the starting geometry and starts the outline drag. Move writes new
 * geometry only into the outline's Next geometry and redraws the outlines. Release with the
 * starting button either rewrites a join or takes one undo snapshot, applies carried lines,
 * commits the outline to the element and tidies up through Finish. Cancel and the destructor only
 * tidy up, so element geometry changes only on Release.
 */
#include "edit/HandleDragTool.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartImage.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/OutlineDrawing.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"
#include "edit/commands/FormatCommands.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The sums are made in 64 bits and passed through ClampInt32 before they become 32-bit
// coordinates.
TPointI Offset(TPointI from, int64_t dx, int64_t dy)
{
    return TPointI{ClampInt32(from.x + dx), ClampInt32(from.y + dy)};
}

// A curved line's outline holds its end point and its start point relative to the end.
void SetArcOutline(TOutline *o, TPointI start, TPointI end)
{
    // Example: start (10,20), end (40,5) gives Left 40, Top 5, Width -30, Height 15. Commit
    // rebuilds the start with EdgeSum of Left and Width, and of Top and Height.
    o->Next.Left = end.x;
    o->Next.Top = end.y;
    o->Next.Width = ClampInt32(int64_t(start.x) - end.x);
    o->Next.Height = ClampInt32(int64_t(start.y) - end.y);
}

// The end of a straight or straightened line kept horizontal or vertical: the larger extent
// wins, equal extents give a vertical line.
void KeepLevel(int32_t &width, int32_t &height)
{
    // Example: width 30, height -40 gives width 0 (vertical). Width 30, height 30 also gives width
    // 0. Width 30, height 10 gives height 0.
    if (std::abs(int64_t(height)) < std::abs(int64_t(width)))
        height = 0;
    else
        width = 0;
}

} // namespace

THandleDragTool::THandleDragTool(TEditHost &host, int handleTag)
    : TEditTool(host), Ed(host.ChartEditor()), Tag(handleTag)
{
}

THandleDragTool::~THandleDragTool()
{
    // A tool destroyed mid-drag cancels. Outlines are then cleared, and lines or a candidate it
    // selected itself are deselected.
    if (Running())
        Cancel();
}

void THandleDragTool::Press(const TPointerEvent &event)
{
    // A second press during a drag is ignored, as is a press with the middle button or no button.
    if (Mode != TMode::None)
        return;
    if (event.Button != TPointerButton::Left && event.Button != TPointerButton::Right)
        return;
    // The drag needs exactly one selected outline, a tag from htTL to htLnE, an element whose own
    // outline that is, and no Group set on it.
    if (Ed.SelectionList.size() != 1 || Tag < htTL || Tag > htLnE)
        return;
    TOutline *o = Ed.SelectionList.front();
    TChartElement *e = o ? o->Element : nullptr;
    if (!e || e->Group || e->Outline != o)
        return;
    RightButton = event.Button == TPointerButton::Right;
    // Tags up to htBR are the box corners; the rest are the end handles.
    const bool corner = Tag <= htBR;

    // Text corners size with the left button and turn with the right. Line ends move, or with Ctrl
    // look for a join. A curved line bends by htTL and moves by its end handles. Shapes and images
    // resize by their corners. Any other pair leaves the press unused and Mode None.
    TMode mode = TMode::None;
    switch (e->Kind) {
    case ekText:
        if (corner)
            mode = RightButton ? TMode::TextTurn : TMode::TextSize;
        break;
    case ekLine:
        if (!corner)
            mode = event.Ctrl ? TMode::Join : TMode::LineEnd;
        break;
    case ekArc:
        if (Tag == htTL)
            mode = TMode::ArcBend;
        else if (!corner)
            mode = TMode::ArcEnd;
        break;
    case ekShape:
    case ekImage:
        if (corner)
            mode = TMode::Box;
        break;
    default:
        // A group's box is its children's: its corners resize nothing.
        break;
    }
    if (mode == TMode::None)
        return;

    Element = e;
    Outline = o;
    // The outline is synced before anything below reads its Next geometry.
    e->SyncOutline();
    Moved = false;

    // Unless handles snap to the cursor, GrabOffset keeps how far the press landed from the
    // handle's hot spot, and PointerOf subtracts it so the handle does not jump. Example: handle
    // at drawing-area (100,50), hot spot (3,3), press at (105,52): inside (5,2), offset (2,-1). A
    // zero offset means the raw chart point is used.
    GrabOffset = QPoint(0, 0);
    if (!Host.SnapHandlesToCursor()) {
        const THandleControl &h = Ed.Handle(Tag);
        const QRect area = Ed.DrawingArea();
        const QPoint inside = event.Pixel - QPoint(h.Left - area.left(), h.Top - area.top());
        GrabOffset = inside - e->HandleHotSpot(Tag);
    }

    if (mode == TMode::TextTurn)
        Shape = TCursorShape::Rotate;
    else if (mode == TMode::Join)
        Shape = TCursorShape::Join;
    else if (Tag == htTR || Tag == htBL)
        Shape = TCursorShape::SizeNESW;
    else if (Tag == htLnS || Tag == htLnE)
        Shape = TCursorShape::SizeAll;
    else if (mode == TMode::ArcBend)
        Shape = TCursorShape::Curve;
    else
        Shape = TCursorShape::SizeNWSE;

    switch (mode) {
    case TMode::TextSize:
    case TMode::TextTurn: {
        auto *text = static_cast<TChartText *>(e);
        std::copy(std::begin(o->Next.Corners), std::end(o->Next.Corners), PressCorners);
        if (mode == TMode::TextTurn) {
            // The pressed corner is Tag - 1 and the pivot is the opposite one, 3 - pressed, so
            // pressing corner 0 turns about corner 3. StartAngle is the way from the pivot to the
            // pressed corner, and TurnText turns by the change from it.
            const int pressed = Tag - 1, pivot = 3 - pressed;
            StartAngle = WayAngle(PressCorners[pivot].x, PressCorners[pivot].y, PressCorners[pressed].x,
                                  PressCorners[pressed].y);
            Host.ShowStatus(RotationStatusText(text->Rotation));
        }
        break;
    }
    case TMode::LineEnd:
    case TMode::Join: {
        auto *line = static_cast<TChart1D *>(e);
        DraggingStart = Tag == htLnS;
        DragAnchor = DraggingStart ? TPointI{line->X2, line->Y2} : TPointI{line->X1, line->Y1};
        // A join drag carries no other lines.
        if (mode == TMode::Join)
            break;
        // Lines joined to this one whose joined end lies on the dragged end go with it.
        const TPointI dragged = DraggingStart ? TPointI{line->X1, line->Y1} : TPointI{line->X2, line->Y2};
        for (TJoin *join : line->Joins) {
            TChart1D *other = join->Line;
            if (!other || other == line)
                continue;
            const TPointI p = join->AtStart ? TPointI{other->X1, other->Y1} : TPointI{other->X2, other->Y2};
            if (p.x != dragged.x || p.y != dragged.y)
                continue;
            TCarried c;
            c.Line = other;
            c.AtStart = join->AtStart != 0;
            // Only lines given an outline here are marked SelectedHere, so Finish deselects those
            // alone.
            if (!other->Outline) {
                other->Select(true, false);
                c.SelectedHere = true;
            }
            Carried.push_back(c);
        }
        break;
    }
    case TMode::ArcBend:
    case TMode::ArcEnd: {
        auto *arc = static_cast<TChartArc *>(e);
        ArcFrom = TPointI{arc->X1, arc->Y1};
        ArcTo = TPointI{arc->X2, arc->Y2};
        if (mode == TMode::ArcEnd) {
            const int32_t rect[4] = {arc->ArcLeft, arc->ArcTop, arc->ArcRight, arc->ArcBottom};
            // Height is taken once from the curve at the press and kept for every move of its end.
            Height = ArcHeight(rect, ArcFrom, ArcTo);
            // Handle 5 sits on the end point: the start stays.
            ArcAnchorIsStart = Tag == htLnS;
            DragAnchor = ArcAnchorIsStart ? ArcFrom : ArcTo;
        }
        break;
    }
    default:
        break;
    }

    Mode = mode;
    // A join drag starts no outline drag; Move only tracks the element under the pointer.
    if (mode == TMode::Join) {
        Candidate = nullptr;
        return;
    }
    StartOutlineDrag(Host);
}

TPointI THandleDragTool::PointerOf(const TPointerEvent &event) const
{
    // Example: offset (2,-1) and a pointer at pixel (105,52) read the chart point under pixel
    // (103,53).
    if (GrabOffset.isNull())
        return event.Chart;
    const QPoint p = event.Pixel - GrabOffset;
    return TPointI{Ed.Draw.cx(p.x()), Ed.Draw.cy(p.y())};
}

void THandleDragTool::Move(const TPointerEvent &event)
{
    if (Mode == TMode::None)
        return;
    Moved = true;
    // The join search uses the raw chart point, with no grab offset or grid.
    if (Mode == TMode::Join) {
        TrackCandidate(event.Chart);
        return;
    }
    const TPointI p = PointerOf(event);
    // Box, line-end and curve-end moves take the grid-snapped point; text sizing, turning and
    // bending take the unsnapped one.
    const TPointI ps = Host.Grid().Snap(p);
    switch (Mode) {
    case TMode::Box:
        MoveBox(ps);
        break;
    case TMode::TextSize:
        MoveText(p);
        break;
    case TMode::TextTurn:
        TurnText(p);
        break;
    case TMode::LineEnd:
        MoveLineEnd(ps);
        break;
    case TMode::ArcBend:
        BendCurve(p);
        break;
    case TMode::ArcEnd:
        MoveCurveEnd(ps);
        break;
    default:
        break;
    }
    Element->DrawOutline(Outline, true, true, false);
    for (const TCarried &c : Carried)
        if (c.Line && c.Line->Outline)
            c.Line->DrawOutline(c.Line->Outline, true, true, false);
    Host.OverlayChanged();
}

void THandleDragTool::MoveBox(TPointI snapped)
{
    TOutlineGeometry &g = Outline->Next;
    THandleBox box{g.Left, g.Top, g.Width, g.Height};
    // With the right button the box keeps a ratio passed to ConstrainBoxWidth. An image uses its
    // picture's width over height, and a shape uses 1 (square). A picture with a zero side leaves
    // the box free.
    DragBoxCorner(box, Tag, snapped);
    if (RightButton) {
        if (Element->Kind == ekImage) {
            const QImage &picture = static_cast<TChartImage *>(Element)->Picture;
            if (picture.height() > 0 && picture.width() > 0)
                ConstrainBoxWidth(box, Tag, double(picture.width()) / picture.height());
        } else if (Element->Kind == ekShape) {
            ConstrainBoxWidth(box, Tag, 1.0);
        }
    }
    g.Left = box.Left;
    g.Top = box.Top;
    g.Width = box.Width;
    g.Height = box.Height;
}

void THandleDragTool::MoveText(TPointI point)
{
    TOutlineGeometry &g = Outline->Next;
    // The corners are relative to the outline's Left and Top, so the pointer is made relative the
    // same way before corner Tag - 1 is moved.
    const TPointI relative = Offset(point, -int64_t(g.Left), -int64_t(g.Top));
    ResizeTextCorners(g.Corners, Tag - 1, relative, g.Rotation);
}

void THandleDragTool::TurnText(TPointI point)
{
    TOutlineGeometry &g = Outline->Next;
    const int pivot = 3 - (Tag - 1);
    const TPointI relative = Offset(point, -int64_t(g.Left), -int64_t(g.Top));
    // Each move turns the corners recorded at the press, not the last drawn ones, by the angle
    // from StartAngle. The rotation shown is worked from the text's rotation at the press.
    const double a = WayAngle(PressCorners[pivot].x, PressCorners[pivot].y, relative.x, relative.y);
    TurnCorners(PressCorners, g.Corners, pivot, a - StartAngle);
    g.Rotation = int16_t(TurnedRotation(StartAngle, a, static_cast<TChartText *>(Element)->Rotation));
    Host.ShowStatus(RotationStatusText(g.Rotation));
}

void THandleDragTool::MoveLineEnd(TPointI snapped)
{
    TOutlineGeometry &g = Outline->Next;
    // Next keeps the anchor as Left/Top and the way to the dragged end as Width/Height. Example:
    // anchor (100,100), pointer (130,90) with the right button gives width 30, height 0.
    int32_t width = ClampInt32(int64_t(snapped.x) - DragAnchor.x);
    int32_t height = ClampInt32(int64_t(snapped.y) - DragAnchor.y);
    if (RightButton)
        KeepLevel(width, height);
    g.Left = DragAnchor.x;
    g.Top = DragAnchor.y;
    g.Width = width;
    g.Height = height;
    // The carried ends go where the line's end is, after the level constraint.
    const TPointI end = Offset(DragAnchor, width, height);
    for (const TCarried &c : Carried) {
        if (!c.Line || !c.Line->Outline)
            continue;
        TOutlineGeometry &cg = c.Line->Outline->Next;
        // A carried start moves its Left/Top. A carried end keeps its Left/Top and gets
        // Width/Height reaching to the new end.
        if (c.AtStart) {
            cg.Left = end.x;
            cg.Top = end.y;
        } else {
            cg.Width = ClampInt32(int64_t(end.x) - cg.Left);
            cg.Height = ClampInt32(int64_t(end.y) - cg.Top);
        }
    }
}

void THandleDragTool::BendCurve(TPointI point)
{
    TArcShape shape;
    // Unchanged leaves the outline alone. Straight only sets the flag and keeps the ends and
    // circle box. Curved writes the new ends and circle box and clears the flag.
    switch (BendArc(ArcFrom, ArcTo, point, shape)) {
    case TArcDrag::Unchanged:
        return;
    case TArcDrag::Straight:
        Outline->Next.Straight = 1;
        return;
    case TArcDrag::Curved:
        SetArcOutline(Outline, shape.Start, shape.End);
        std::copy(std::begin(shape.ArcRect), std::end(shape.ArcRect), Outline->Next.ArcRect);
        Outline->Next.Straight = 0;
        return;
    }
}

void THandleDragTool::MoveCurveEnd(TPointI snapped)
{
    const bool straight = static_cast<TChartArc *>(Element)->Straight != 0;
    // The element's Straight flag, not the outline's, decides this branch, so a curve straightened
    // during this drag still moves as a curve.
    if (straight) {
        // A straightened curved line moves its end like a straight line.
        int32_t width = ClampInt32(int64_t(snapped.x) - DragAnchor.x);
        int32_t height = ClampInt32(int64_t(snapped.y) - DragAnchor.y);
        if (RightButton)
            KeepLevel(width, height);
        const TPointI moving = Offset(DragAnchor, width, height);
        SetArcOutline(Outline, ArcAnchorIsStart ? DragAnchor : moving, ArcAnchorIsStart ? moving : DragAnchor);
        return;
    }
    TArcShape shape;
    // A Straight result writes the new ends but keeps the previous circle box.
    const TArcDrag result = DragArcEnd(DragAnchor, snapped, Height, ArcAnchorIsStart, shape);
    if (result == TArcDrag::Unchanged)
        return;
    SetArcOutline(Outline, shape.Start, shape.End);
    if (result == TArcDrag::Curved)
        std::copy(std::begin(shape.ArcRect), std::end(shape.ArcRect), Outline->Next.ArcRect);
    Outline->Next.Straight = result == TArcDrag::Straight ? 1 : 0;
}

void THandleDragTool::TrackCandidate(TPointI point)
{
    TChartElement *found = nullptr;
    const std::vector<TChartElement *> &elements = Ed.Elements();
    // The element list is searched from the back, so where elements overlap the last one in the
    // list wins. The dragged line itself and curved lines are skipped.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TChartElement *e = *it;
        // A curved line takes no joins (a chart file could not hold one).
        if (e == Element || e->Kind == ekArc)
            continue;
        TChartText *textHit = nullptr;
        if (e->HitTest(point, textHit)) {
            found = e;
            break;
        }
    }
    // The same candidate as before needs no redraw.
    if (found == Candidate)
        return;
    DropCandidate();
    Candidate = found;
    // An element not yet selected is selected and outlined for display and marked
    // CandidateSelectedHere, so DropCandidate undoes only that. An element that was already
    // selected is just remembered.
    if (found && !found->Outline) {
        found->Select(false, false);
        found->DetachOutline();
        CandidateSelectedHere = true;
        found->DrawOutlineDeep(found->Outline, false, true);
    }
    Host.OverlayChanged();
}

void THandleDragTool::DropCandidate()
{
    // Only a candidate this tool selected is drawn off and deselected. Any candidate still asks
    // for a repaint.
    if (Candidate && CandidateSelectedHere && Candidate->Outline) {
        Candidate->DrawOutlineDeep(Candidate->Outline, true, false);
        Candidate->Deselect(false);
    }
    if (Candidate)
        Host.OverlayChanged();
    Candidate = nullptr;
    CandidateSelectedHere = false;
}

void THandleDragTool::ReleaseJoin()
{
    auto *line = static_cast<TChart1D *>(Element);
    TChartElement *target = Candidate;
    DropCandidate();
    // A Ctrl press released without moving changes no join.
    if (!Moved)
        return;
    const bool atStart = DraggingStart;
    TChartElement *oldBox = atStart ? line->StartBox : line->EndBox;
    // The join of this end: a line may be joined to one box at both ends.
    std::vector<TJoin *>::iterator existing;
    bool found = false;
    if (oldBox) {
        // The join record is matched by both line and end, since one box may hold this line's
        // joins at both ends.
        existing = std::find_if(oldBox->Joins.begin(), oldBox->Joins.end(), [&](const TJoin *j) {
            return j->Line == line && (j->AtStart != 0) == atStart;
        });
        found = existing != oldBox->Joins.end();
    }
    // A target moves the existing join record to it, or makes a new one, in the "join" undo step.
    // No target with an existing join deletes it in the "unjoin" step. Otherwise nothing changes
    // and no undo step is taken.
    if (target) {
        if (target == oldBox && found)
            return; // joined there already
        Ed.TakeUndoSnapshot(QStringLiteral("join"));
        TJoin *join = nullptr;
        if (found) {
            join = *existing;
            oldBox->Joins.erase(existing);
        } else {
            join = new TJoin;
            join->Line = line;
            join->AtStart = atStart ? 1 : 0;
        }
        // LineId is set again whether the record is moved or new.
        join->LineId = line->Id;
        target->Joins.push_back(join);
        if (atStart)
            line->StartBox = target;
        else
            line->EndBox = target;
    } else if (found) {
        Ed.TakeUndoSnapshot(QStringLiteral("unjoin"));
        delete *existing;
        oldBox->Joins.erase(existing);
        if (atStart)
            line->StartBox = nullptr;
        else
            line->EndBox = nullptr;
    } else {
        return;
    }
    line->PlaceHandles(); // the end's handle turns round or square
    Ed.UpdateCommandStates();
    Ed.MarkModified();
}

void THandleDragTool::ApplyCarried()
{
    for (TCarried &c : Carried) {
        TChart1D *line = c.Line;
        if (!line || !line->Outline)
            continue;
        // A carried start takes the outline's Left/Top. A carried end takes EdgeSum of Left and
        // Width and of Top and Height, as MoveLineEnd wrote them.
        const TOutlineGeometry g = line->Outline->Next;
        line->DrawOutline(line->Outline, true, false, false);
        line->Invalidate();
        if (c.AtStart) {
            line->X1 = g.Left;
            line->Y1 = g.Top;
        } else {
            line->X2 = EdgeSum(g.Left, g.Width);
            line->Y2 = EdgeSum(g.Top, g.Height);
        }
        line->UpdateBounds();
        line->Invalidate();
    }
}

void THandleDragTool::Commit()
{
    TChartElement *e = Element;
    const TOutlineGeometry g = Outline->Next;
    e->Invalidate();
    switch (e->Kind) {
    case ekLine: {
        auto *line = static_cast<TChart1D *>(e);
        // The dragged end is the anchor plus the outline's extent, and DraggingStart decides
        // whether it fills X1/Y1 or X2/Y2. Example: anchor (100,100), extent (30,0), dragging the
        // end gives X2,Y2 = (130,100).
        const TPointI end = Offset(DragAnchor, g.Width, g.Height);
        const TPointI start = DraggingStart ? end : DragAnchor;
        const TPointI stop = DraggingStart ? DragAnchor : end;
        line->X1 = start.x;
        line->Y1 = start.y;
        line->X2 = stop.x;
        line->Y2 = stop.y;
        line->UpdateBounds();
        break;
    }
    case ekArc: {
        // This reverses SetArcOutline: Left/Top is the end and the start is EdgeSum of Left and
        // Width, and of Top and Height.
        auto *arc = static_cast<TChartArc *>(e);
        arc->X2 = g.Left;
        arc->Y2 = g.Top;
        arc->X1 = EdgeSum(g.Left, g.Width);
        arc->Y1 = EdgeSum(g.Top, g.Height);
        arc->ArcLeft = g.ArcRect[0];
        arc->ArcTop = g.ArcRect[1];
        arc->ArcRight = g.ArcRect[2];
        arc->ArcBottom = g.ArcRect[3];
        arc->Straight = g.Straight;
        arc->UpdateBounds();
        break;
    }
    case ekText: {
        auto *text = static_cast<TChartText *>(e);
        // Left/Top become the outline origin plus the smallest corner coordinates. A turn stores
        // the new rotation and keeps the width; a resize keeps the rotation and stores R of the
        // top edge length as TextWidth.
        int32_t minX = g.Corners[0].x, minY = g.Corners[0].y;
        for (const TPointI &c : g.Corners) {
            minX = std::min(minX, c.x);
            minY = std::min(minY, c.y);
        }
        text->Left = EdgeSum(g.Left, minX);
        text->Top = EdgeSum(g.Top, minY);
        if (Mode == TMode::TextTurn)
            text->Rotation = g.Rotation;
        else
            text->TextWidth = R(TopEdgeLength(g.Corners, g.Rotation));
        text->Measure();
        text->UpdateBounds();
        break;
    }
    default: {
        // Shapes and images take their box from NormalisedBox of the outline geometry, then are
        // measured again.
        const THandleBox box = NormalisedBox(THandleBox{g.Left, g.Top, g.Width, g.Height});
        e->Left = box.Left;
        e->Top = box.Top;
        e->Width = box.Width;
        e->Height = box.Height;
        e->Measure();
        e->UpdateBounds();
        break;
    }
    }
    e->SyncOutline();
    e->Invalidate();
}

void THandleDragTool::Finish()
{
    // Finish serves a drag without movement, a cancel and a commit. Outlines are synced, which
    // after Commit means to the new geometry, then erased, and lines selected here are deselected.
    // Handles are placed again only while the element is still the sole selection.
    if (Element && Element->Outline == Outline)
        Element->SyncOutline();
    for (TCarried &c : Carried)
        if (c.Line && c.Line->Outline)
            c.Line->SyncOutline();
    EraseOutlines(Ed);
    for (TCarried &c : Carried)
        if (c.Line && c.SelectedHere)
            c.Line->Deselect(false);
    Carried.clear();
    if (Element && Ed.SelectionList.size() == 1 && Ed.SelectionList.front() == Element->Outline)
        Element->PlaceHandles();
    Host.OverlayChanged();
}

void THandleDragTool::Release(const TPointerEvent &event)
{
    if (Mode == TMode::None)
        return;
    // Only the button that started the drag ends it.
    if (event.Button != (RightButton ? TPointerButton::Right : TPointerButton::Left))
        return;
    if (Mode == TMode::Join) {
        ReleaseJoin();
        Host.OverlayChanged();
    } else if (!Moved) {
        Finish();
    } else {
        // The snapshot comes before any change, and the carried lines are written before the
        // outlines are erased and the element is committed.
        Ed.TakeUndoSnapshot(Mode == TMode::TextTurn ? QStringLiteral("rotate") : QStringLiteral("size"));
        ApplyCarried();
        EraseOutlines(Ed);
        Commit();
        Finish();
        Ed.MarkModified();
        // A turn by the handle can be repeated on other texts, as the rotation dialog's can.
        if (TFormatPort *port = Host.FormatPort(); port && Mode == TMode::TextTurn && Element->Kind == ekText) {
            port->LastFormat().Kind = fkRotation;
            port->LastFormat().Rotation = static_cast<TChartText *>(Element)->Rotation;
            port->EnableLastFormat(fkRotation);
        }
    }
    // The status panel goes back to the release's chart coordinates, replacing any rotation text.
    Host.ShowStatus(QStringLiteral(" X:%1  Y:%2").arg(event.Chart.x).arg(event.Chart.y));
    // Clearing Mode lets this tool take another press, since Press ignores one while Mode is set;
    // Cursor falls back to Default.
    Mode = TMode::None;
    Moved = false;
    Shape = TCursorShape::Default;
}

void THandleDragTool::Cancel()
{
    if (Mode == TMode::None)
        return;
    // A join drag has only a candidate to drop; the other modes erase their outlines through
    // Finish.
    if (Mode == TMode::Join)
        DropCandidate();
    else
        Finish();
    Mode = TMode::None;
    Moved = false;
    Shape = TCursorShape::Default;
}

TCursorShape THandleDragTool::Cursor() const
{
    return Mode == TMode::None ? TCursorShape::Default : Shape;
}

void THandleDragTool::PaintOverlay(QPainter &painter) const
{
    // Only a candidate this tool selected is painted, as its deep outline.
    if (Candidate && CandidateSelectedHere)
        PaintOutlineDeep(painter, Candidate);
}

int HandleAt(const TChartEditor &editor, QPoint drawingAreaPixel)
{
    // The drawing-area pixel is shifted by the area's top-left into handle coordinates, the
    // reverse of the shift in Press. Tags are tested from htLnE down to htTL, so where visible
    // handles overlap the higher tag wins; a miss answers htNone.
    const QPoint p = drawingAreaPixel + editor.DrawingArea().topLeft();
    for (int tag = htLnE; tag >= htTL; --tag) {
        const THandleControl &h = editor.Handles[tag];
        if (h.Visible && h.Geometry().contains(p))
            return tag;
    }
    return htNone;
}
