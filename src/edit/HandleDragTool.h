#pragma once
// Dragging one of the six selection handles of the single selected element: resizing a box by
// a corner (the right button keeps a picture's shape or makes a shape square), resizing a text
// by a corner or turning it with the right button, moving a straight line's end (lines joined
// there are carried along; the right button keeps the line horizontal or vertical), bending a
// curved line by its middle or moving one of its ends, and, with Ctrl held at the press on a
// straight line's end, joining that end to the box released over (or unjoining it).
//
// The outline follows the pointer; the release applies it as one undo step ("size", "rotate",
// "join" or "unjoin"). A release without a move changes nothing.
#include "chart/ChartTypes.h"
#include "edit/EditTool.h"
#include "edit/HandleGeometry.h"

#include <QPoint>
#include <vector>

class TChartEditor;
class TChartElement;
class TChart1D;
class TOutline;

class THandleDragTool : public TEditTool
{
public:
    // `handleTag`: the pressed handle, 1 to 6 (THandleTag).
    THandleDragTool(TEditHost &host, int handleTag);
    ~THandleDragTool() override;

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return Mode != TMode::None; }
    TCursorShape Cursor() const override;
    void PaintOverlay(QPainter &painter) const override;

    // Whether the press started a join drag (Ctrl on a straight line's end).
    bool JoinDrag() const { return Mode == TMode::Join; }
    // The box the dragged line end would be joined to now, during a join drag.
    TChartElement *JoinCandidate() const { return Candidate; }

private:
    enum class TMode : uint8_t { None, Box, TextSize, TextTurn, LineEnd, ArcBend, ArcEnd, Join };

    struct TCarried
    {
        TChart1D *Line = nullptr;
        bool AtStart = false;    // its start is carried, else its end
        bool SelectedHere = false; // it had no outline and was made a follower for the drag
    };

    // The chart point the handle's hot spot is dragged to, before the grid.
    TPointI PointerOf(const TPointerEvent &event) const;
    void MoveBox(TPointI snapped);
    void MoveText(TPointI point);
    void TurnText(TPointI point);
    void MoveLineEnd(TPointI snapped);
    void BendCurve(TPointI point);
    void MoveCurveEnd(TPointI snapped);
    void TrackCandidate(TPointI point);
    void DropCandidate();
    void ReleaseJoin();
    void ApplyCarried();
    void Commit();
    // Outlines off the screen, carried lines given back, handles shown again.
    void Finish();

    TChartEditor &Ed;
    int Tag;
    TMode Mode = TMode::None;
    bool RightButton = false;
    bool Moved = false;
    TChartElement *Element = nullptr;
    TOutline *Outline = nullptr;
    QPoint GrabOffset{0, 0};
    TCursorShape Shape = TCursorShape::Default;

    // Line ends: the fixed end, and whether the start end of a straight line is dragged.
    TPointI DragAnchor{0, 0};
    bool DraggingStart = false;
    // Curved lines.
    bool ArcAnchorIsStart = false;
    double Height = 0;
    TPointI ArcFrom{0, 0}, ArcTo{0, 0}; // its start and end at the press
    // Texts: the corners at the press and, for a turn, the angle of the pressed corner.
    TPointI PressCorners[4];
    double StartAngle = 0;

    std::vector<TCarried> Carried;

    // Join drag.
    TChartElement *Candidate = nullptr;
    bool CandidateSelectedHere = false;
};

// The tag (1 to 6) of the visible handle under a drawing-area pixel, 0 when there is none.
// Where handles overlap, the higher tag wins (a line's end over a box corner, the bottom-right
// corner of a collapsed box, which pulls it open).
int HandleAt(const TChartEditor &editor, QPoint drawingAreaPixel);
