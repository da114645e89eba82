#pragma once
// Small value types shared by every chart element: chart-unit points and rectangles and the
// rounding used throughout the chart model; the style values come from the platform layer.
#include "platform/StyleTypes.h"

#include <cmath>
#include <cstdint>

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3), as every chart computation does.
// Values beyond the 32-bit range (a far zoom of a far point) stop at its ends.
inline int32_t R(double v)
{
    const double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0 || r != r)
        return r != r ? 0 : -2147483647 - 1;
    return static_cast<int32_t>(r);
}

// A 64-bit result brought back into the 32-bit range chart geometry is held in.
inline int32_t ClampInt32(int64_t v)
{
    return v > 2147483647 ? 2147483647 : v < -2147483647 - 1 ? -2147483647 - 1 : int32_t(v);
}

// Marks a colour that differs across a multiple selection.
constexpr TColour MixedColour = 536870911;

struct TPointI
{
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPointI &, const TPointI &) = default;
};

// A rectangle given by its edges, in chart units or pixels as the caller says.
struct TRectI
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TRectI &, const TRectI &) = default;
};
