#pragma once
// The outlines of a drag: shown when it starts, moved with the pointer, erased when it ends,
// and applied to their elements (CommitOutlines) when it is committed.
#include "chart/Outline.h"

#include <cstdint>
#include <vector>

class TChartEditor;
class TEditHost;

// Moves an outline's next geometry by (dx, dy), a curved line's circle with it.
void ShiftOutline(TOutline &outline, int32_t dx, int32_t dy);
// The same from a geometry kept at the start of a drag.
void PlaceOutline(TOutline &outline, const TOutlineGeometry &base, int32_t dx, int32_t dy);

// The outlines a drag moves, with their geometry at its start. Follow places them all moved by
// `offset` (the grid, when on, catches `corner` moved by it) and draws them again; it answers
// whether they moved since the last call.
struct TDraggedOutlines
{
    struct TBase
    {
        TOutline *Outline;
        TOutlineGeometry Geometry;
    };
    std::vector<TBase> Bases;
    TPointI Corner{0, 0};
    TPointI Offset{0, 0};

    bool Follow(TEditHost &host, TPointI offset);
};

// Hides the handles and shows the outline of every element of the selection and follower
// lists as it is now.
void StartOutlineDrag(TEditHost &host);
// Draws every listed outline again at its next geometry.
void RedrawOutlines(TChartEditor &editor);
// Takes every listed outline off the screen.
void EraseOutlines(TChartEditor &editor);
// Applies the outlines of the selection and follower lists to their elements when `moved`:
// a straight line keeps its length and direction and its start goes to the outline's corner
// (a follower moves only its joined ends), a curved line takes the outline's end point, circle
// and straightness and its start moves as far, any other element takes the outline's corner.
// Then the handles of a single selected element are placed again and the chart is modified.
void CommitOutlines(TEditHost &host, bool moved);
