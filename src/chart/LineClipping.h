#pragma once
// Integer clipping of a line segment to a rectangle of output pixels (Cohen-Sutherland).
// Lines are clipped before any drawing call, so that a line far outside the view at high zoom
// never reaches the painter's coordinate limits. Coordinates are 64-bit because a chart point
// mapped at high zoom can lie far beyond the 32-bit range.
#include <cstdint>

// Outcode of a point: 1 left of the rectangle, else 2 right of it; plus 8 above it, else 4
// below it. The right and bottom edges belong to the rectangle.
int ClipOutcode(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom);

// Clips the segment (x1, y1)-(x2, y2) to the rectangle in place. Returns false when no part
// of it is inside; the points are then undefined.
bool ClipLine(int64_t &x1, int64_t &y1, int64_t &x2, int64_t &y2, int64_t left, int64_t top,
              int64_t right, int64_t bottom);
