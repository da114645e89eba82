#include "chart/LineClipping.h"

#include <cmath>

namespace {

// Rounds halves away from zero, in 64 bits.
int64_t R64(double v)
{
    return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

} // namespace

int ClipOutcode(int64_t x, int64_t y, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    int code = 0;
    if (x < left)
        code = 1;
    else if (x > right)
        code = 2;
    if (y < top)
        code += 8;
    else if (y > bottom)
        code += 4;
    return code;
}

bool ClipLine(int64_t &x1, int64_t &y1, int64_t &x2, int64_t &y2, int64_t left, int64_t top,
              int64_t right, int64_t bottom)
{
    if (right < left || bottom < top)
        return false;
    int code1 = ClipOutcode(x1, y1, left, top, right, bottom);
    int code2 = ClipOutcode(x2, y2, left, top, right, bottom);
    // Every pass puts one end on an edge, and the crossing always lies between the two current
    // ends, so four passes per end suffice; the bound only guards against the unforeseen.
    for (int pass = 0; pass < 16 && (code1 | code2); ++pass) {
        if (code1 & code2)
            return false;
        const int code = code1 ? code1 : code2;
        int64_t x, y;
        if (code & 3) {
            // The two ends lie on different sides of this edge, so x2 - x1 is not zero.
            const int64_t edge = (code & 1) ? left : right;
            x = edge;
            y = y1 + R64(double(edge - x1) / double(x2 - x1) * double(y2 - y1));
        } else {
            const int64_t edge = (code & 8) ? top : bottom;
            y = edge;
            x = x1 + R64(double(x2 - x1) * (double(edge - y1) / double(y2 - y1)));
        }
        if (code == code1) {
            x1 = x;
            y1 = y;
            code1 = ClipOutcode(x1, y1, left, top, right, bottom);
        } else {
            x2 = x;
            y2 = y;
            code2 = ClipOutcode(x2, y2, left, top, right, bottom);
        }
    }
    return (code1 | code2) == 0;
}
