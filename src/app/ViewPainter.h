#pragma once
// Composing the chart view on its image: white background, the snap grid, the elements that
// overlap the visible chart rectangle, the page breaks and the selected-page block. Used by
// the main window for every full redraw; works on any editor, so it can be measured alone.
#include "chart/ChartTypes.h"

#include <QImage>

class QPainter;
class TChartEditor;
class TChartElement;

struct TViewOverlay
{
    // Grid (already decided to be shown at this zoom).
    bool Grid = false;
    bool GridLines = false;  // dotted lines; otherwise one dot per intersection
    bool GridSnap = true;    // the first line is snapped to the grid
    int32_t GridX = 20, GridY = 20;
    TColour GridColour = RGBColour(192, 192, 192);
    // Page breaks (already decided to be shown at this zoom) and the selected block.
    bool PageBreaks = false;
    int32_t CellWidth = 700, CellHeight = 700;
    int32_t SelFirstCol = -1, SelFirstRow = 0, SelLastCol = 0, SelLastRow = 0;
};

// Texts whose line height on screen is below this many pixels are drawn as grey strokes.
inline constexpr double TinyTextPixels = 2.0;

// How far beyond a rectangle the view's index looks: line boxes make room for their handles,
// which grows with the scale, and the index knows them as they were when it took them.
int32_t ViewIndexRoom(const TChartEditor &editor);

// Computes again the element boxes that depend on the zoom (a line's box makes room for its
// handles), over the whole chart, as a change of zoom or a scroll needs.
void UpdateAllBounds(TChartEditor &editor);

// Paints the whole image (logical size `width` x `height`) from the editor's view transform.
void PaintViewImage(TChartEditor &editor, QImage &image, int width, int height,
                    const TViewOverlay &overlay);

// The pieces, for callers that paint part of it themselves.
void PaintElements(TChartEditor &editor, QPainter &painter, const TRectI &visible);
void PaintGrid(TChartEditor &editor, QPainter &painter, int width, int height,
               const TViewOverlay &overlay);
void PaintPageBreaks(TChartEditor &editor, QPainter &painter, int width, int height,
                     const TViewOverlay &overlay);
