#pragma once
// The geometry of dragging a selection handle, apart from any element or window: resizing a
// box by a corner (with the square and picture-aspect constraints), resizing and turning a
// text's rotated rectangle, bending a curved line by its middle and moving one end of a curved
// line while its arc keeps its height. All points are chart units.
#include "chart/ChartTypes.h"

#include <QString>

// The largest radius bending gives a curved line; a flatter pull keeps this radius.
inline constexpr double MaxBendRadius = 8000.0;

// ---- boxes ----

struct THandleBox
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// Moves the corner of handle `tag` (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right) to
// a point; the opposite corner stays. Width and height may become negative when the corner is
// pulled past the opposite one.
void DragBoxCorner(THandleBox &box, int tag, TPointI point);
// Makes the width follow the height at `aspect` = width / height (a picture's own shape) or
// 1 (a square). Handles 1 and 3 keep the right edge where it is, 2 and 4 the left edge. The
// width keeps the side of the fixed edge it is on. An aspect that is not a positive finite
// number leaves the box as it is.
void ConstrainBoxWidth(THandleBox &box, int tag, double aspect);
// The box with non-negative width and height covering the same area.
THandleBox NormalisedBox(const THandleBox &box);

// ---- texts ----

// The angle of the way from one point to another, atan2 of the screen offsets (y grows
// downwards), in 0 .. 2 pi.
double WayAngle(double fromX, double fromY, double toX, double toY);
// A text's rectangle with the corner `pressed` (0..3, corner labels of the text element) moved to
// `point` and the opposite corner fixed; the two other corners are the projections of the point
// onto the rectangle's sides through the fixed corner, so the four stay a rectangle at the
// text's rotation (tenths of a degree). Corners and point share one origin.
void ResizeTextCorners(TPointI corners[4], int pressed, TPointI point, int rotation);
// The length of a text rectangle's top edge (its own top-left to top-right corner, by the
// labels of its rotation): the wrap width a resize gives.
double TopEdgeLength(const TPointI corners[4], int rotation);
// The corners turned by `angle` radians (the sense of WayAngle) about the corner `pivot`.
void TurnCorners(const TPointI from[4], TPointI to[4], int pivot, double angle);
// The rotation a turn gives: R((startAngle - angle) * 57.296) * 10 tenths added to the text's
// rotation, brought into 0 .. 3599.
int TurnedRotation(double startAngle, double angle, int rotation);
// " Rotation:" and the angle as the status bar shows it: 360 less the rotation in whole
// degrees, 0 for a rotation that rounds to a whole turn.
QString RotationStatusText(int rotation);

// ---- curved lines ----

// A curved line as a drag leaves it: start, end, the square box of its circle, straightness.
struct TArcShape
{
    TPointI Start, End;
    int32_t ArcRect[4] = {0, 0, 0, 0};
    bool Straight = false;
};

enum class TArcDrag : uint8_t {
    Unchanged, // the drag cannot be followed here (a zero chord, no direction): keep the shape
    Straight,  // the line is straight now; its circle stays as it was
    Curved,    // ends and circle are new
};

// Bending by the middle handle. The pointer is projected onto the chord's perpendicular
// bisector. On the chord's midpoint the line becomes straight; otherwise the circle goes
// through both ends with its arc through the projection, of radius at most MaxBendRadius, and
// no more than a half circle. Start and end are exchanged when the counter-clockwise arc from
// start to end would lie on the other side of the chord than the pointer.
TArcDrag BendArc(TPointI start, TPointI end, TPointI pointer, TArcShape &shape);

// The height of an arc at its chord's midpoint: radius less the distance from the circle's
// centre to the midpoint (start + end, halved toward zero).
double ArcHeight(const int32_t arcRect[4], TPointI start, TPointI end);

// One end of a curved line follows the pointer while the other stays at `anchor`; the circle
// goes through both with the arc keeping `height`. When half the chord is no longer than the
// height, the moving end is put at twice the height from the anchor towards the pointer and the
// arc becomes that half circle. A height that is not positive makes the line straight.
TArcDrag DragArcEnd(TPointI anchor, TPointI pointer, double height, bool anchorIsStart, TArcShape &shape);
