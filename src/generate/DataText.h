#pragma once
// Placing one data text on a generated chart: the text of a format for a person or family,
// styled as the import options say, snapped to the grid and stacked below (or above) the
// texts placed before it.
#include "platform/StyleTypes.h"

#include <QString>
#include <cstdint>

class TChartEditor;
class TChartGroup;
class TLinkExpander;

inline constexpr int64_t MaxDataTextCoordinate = 2147470000;
inline constexpr int64_t MinDataTextCoordinate = -2147483647;

// The snap grid of the preferences.
struct TSnapGrid
{
    bool On = false;
    int32_t X = 10, Y = 10;
};

// A point on the grid: each coordinate rounded to the nearest multiple of its spacing, halves
// away from zero; unchanged when the grid is off (or a spacing is not positive).
void SnapPoint(const TSnapGrid &grid, int32_t &x, int32_t &y);

// What every generated text looks like (the import options).
struct TDataTextStyle
{
    TBrushSpec Brush;                 // fill of the text box; its colour is the fill colour too
    TPenSpec Pen;                     // the normal line style
    uint8_t Alignment = 0;            // 0 left, 1 right, 2 centre
    bool WordWrap = true;
    int32_t WrapWidth = 200;
    TSnapGrid Grid;
};

// Where a data text goes and what it shows.
struct TDataTextRequest
{
    TChartGroup *Group = nullptr;
    int64_t X = 0;
    int64_t Y = 0;          // in: where the text starts; out: where the next one starts
    bool Downward = true;   // stack downward from Y, or upward from it
    int64_t RightExtent = 0; // in/out: the rightmost edge of the texts placed so far
    TFontSpec Font;
    int32_t Code = 0;       // the record; 0 or less: the format is shown as it is, unlinked
    QString Format;         // lines joined with CR LF
    QString TableName;      // "People" or "Families"
    int32_t DbIndex = -1;   // the linked database of this generation; -1: the GEDCOM database
};

// Creates the text, adds it to the request's group (recomputing the group's bounds) and moves
// the request's Y and RightExtent on. A text with a record is linked to it, and the record's
// database entry counts one use more. False, creating nothing, when a coordinate is out of
// range, the format is empty, the record cannot be read or the text comes out empty.
bool AddDataText(TChartEditor &editor, TLinkExpander &expander, const TDataTextStyle &style, TDataTextRequest &request);
