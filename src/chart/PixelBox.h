#pragma once
// Boxes mapped to canvas pixels in 64 bits. A far zoom of a large box passes the 32-bit pixel
// range (and the painter's own exact range long before); such a box is cut to the part of the
// canvas that can show, so that part still draws.
#include "chart/DrawContext.h"

#include <QImage>
#include <QRectF>

class QPainter;

struct TPixelBox
{
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom excluded
};

// Rounds halves away from zero, as R does, into 64 bits.
int64_t PixelRound(double v);

// The element box (chart units) on the target's canvas.
TPixelBox PixelBox(const TDrawTarget &t, int32_t left, int32_t top, int32_t width, int32_t height);

// Whether every edge lies within the range the painter draws exactly (a few million pixels).
bool PaintableAsIs(const TPixelBox &b);

// The canvas area that can show anything, in the painter's coordinates, widened by `margin`
// pixels on every side.
QRectF VisibleArea(QPainter &p, int margin);

// Box shapes the GDI way (right and bottom excluded, the pen inside the box), for boxes of any
// size: boxes the painter takes as they are go to the plain calls; larger ones are cut to the
// visible area first (the curved ones as a polygon of their visible rows).
void DrawRectangle(QPainter &p, const TPixelBox &b, int margin);
void DrawRoundRect(QPainter &p, const TPixelBox &b, int64_t cornerWidth, int64_t cornerHeight, int margin);
void DrawEllipse(QPainter &p, const TPixelBox &b, int margin);

// Draws the picture stretched over the box, smoothly scaled, drawing only the visible part of
// a box the painter cannot take as it is.
void DrawPictureInBox(QPainter &p, const QImage &picture, const TPixelBox &b);
