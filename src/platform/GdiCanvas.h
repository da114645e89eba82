#pragma once
// Drawing primitives with the pixel rules of the Windows graphics interface, on a QPainter:
// rectangles, ellipses and rounded rectangles fill up to but not including their right and
// bottom edges, one-pixel lines leave out their last pixel, a pen wider than one pixel draws
// solid whatever its dash style, and one-pixel styled pens use the system's dash lengths.
#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPoint>

class QPainter;

namespace gdi {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// The system pen style that stands for a chart pen style code:
// 0 and 6 solid, 1 dash, 3 dash-dot, 4 dash-dot-dot, 5 clear, anything else dot.
PenStyle PenStyleOfCode(int code);

// A pen as the system would create it: width in pixels (0 and 1 are one pixel).
QPen MakePen(PenStyle style, int width, const QColor &colour);

// A brush by chart brush style code (0 solid, 1 clear, 2..7 hatches).
QBrush MakeBrush(int styleCode, const QColor &colour);

// The figures draw with the painter's current pen and brush, without antialiasing.
void Rectangle(QPainter &p, int left, int top, int right, int bottom);
void RoundRect(QPainter &p, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
void Ellipse(QPainter &p, int left, int top, int right, int bottom);
// A line from (x1, y1) towards (x2, y2); a one-pixel pen leaves out the end pixel.
void Line(QPainter &p, int x1, int y1, int x2, int y2);
// A closed polygon, filled with the brush.
void Polygon(QPainter &p, const QPoint *points, int count);
// The counter-clockwise arc of the ellipse in the box, from the radial through (xs, ys) to the
// radial through (xe, ye); equal radials draw the whole ellipse.
void Arc(QPainter &p, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);

} // namespace gdi
