#pragma once
// The selection outline an element owns while it is selected (or follows a selected box).
// It holds the geometry last drawn on screen and the geometry to draw next, so that a drag can
// erase with an inverting pen and redraw without repainting the chart.
#include "chart/ChartTypes.h"

#include <climits>

class TChartElement;

constexpr int32_t NotDrawn = -2147483647;

enum TOutlineList : uint8_t { olNone = 0, olSelection = 1, olFollowers = 2 };

struct TOutlineGeometry
{
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int16_t Rotation = 0;
    TPointI Corners[4];
    int32_t ArcRect[4] = {0, 0, 0, 0};
    uint8_t Straight = 0;
};

class TOutline
{
public:
    explicit TOutline(TChartElement *element) : Element(element)
    {
        Drawn.Left = NotDrawn;
        Drawn.Rotation = -1;
    }

    TOutlineGeometry Drawn; // last drawn on screen
    TChartElement *Element = nullptr;
    TOutlineGeometry Next;  // to draw next
    uint8_t Follower = 0;
    // Which of the editor's lists holds it (olNone, olSelection, olFollowers), so that
    // membership is known without searching the lists.
    uint8_t Listed = 0;
    // Whether the last DrawOutline left the figure on screen (the view paints shown outlines
    // over its image; an erase clears it).
    bool Shown = false;
    int32_t LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;

    // Shorthands for the next geometry, named as the editor uses them.
    int32_t &Left() { return Next.Left; }
    int32_t &Top() { return Next.Top; }
    int32_t &Width() { return Next.Width; }
    int32_t &Height() { return Next.Height; }
};

// Temporary record of a selected top-level group, used while ungrouping.
struct TOutlineTag
{
    TChartElement *Element = nullptr;
};
