#pragma once
// The line renderer for straight lines in the nine pen styles: either plain (one line with the
// system's pen style, styled pens one pixel wide) or patterned, where dashes, dots and double
// lines are laid out by hand so that they grow with the pen width and print as they look.
// Used by straight line elements, the line-style sample, printing and export.
#include "chart/ChartTypes.h"

class QPainter;
class TDrawContext;

// The patterned form of a pen style: three dash codes, laid in turn, and the gap after each.
struct TDashPattern
{
    uint8_t Codes[3];
    int Gap;
};

// The dash pattern of a style code; codes without a pattern give the all-zero row.
const TDashPattern &DashPatternOfStyle(uint8_t style);
// A dash code's length in pattern units: 0 -> 7, 1 -> 25, 2 -> 15 (strokes), 3 -> 1 (round dot),
// 4 -> 1 (square dot), anything else 0.
int DashCodeLength(uint8_t code);

// Whether straight lines are drawn patterned now: always on printing and PDF output, else as
// "Display thick lines" says (the view, the magnifier, metafile and bitmap export).
bool PatternedLinesWanted(const TDrawContext &context);

// Draws the line between two pixel points with the pen, k being the chart units per pixel of
// the canvas (the pen width is in chart units). Pen style 5 (none) draws nothing.
void DrawPatternedLine(QPainter &p, int x1, int y1, int x2, int y2, const TPenSpec &pen, double k,
                       bool patterned);
