#pragma once
// Small value types shared by every chart element: chart-unit points, the pen, brush and
// font records, Windows colour values and the rounding used throughout the chart model.
#include <QColor>
#include <QString>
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

// Colours are kept as Windows colour values (0x00BBGGRR), as they are stored in chart files.
using TColour = int32_t;
constexpr TColour clBlack = 0x000000;
constexpr TColour clWhite = 0xFFFFFF;
constexpr TColour clSilver = 0xC0C0C0;
constexpr TColour clGrey = 0x808080;
constexpr TColour clBlue = 0xFF0000;
// Marks a colour that differs across a multiple selection.
constexpr TColour MixedColour = 536870911;

inline TColour RGBColour(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline QColor ToQColor(TColour c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline TColour FromQColor(const QColor &c)
{
    return RGBColour(c.red(), c.green(), c.blue());
}

struct TPointI
{
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TPointI &, const TPointI &) = default;
};

// Pen style codes.
enum TPenStyleCode : uint8_t {
    psSolidCode = 0,
    psDashCode = 1,
    psDotCode = 2,
    psDashDotCode = 3,
    psDashDotDotCode = 4,
    psNoneCode = 5,
    psDoubleCode = 6,
    psBulletCode = 7,
    psSquareCode = 8,
};

struct TPenSpec
{
    uint8_t Style = psSolidCode;
    uint8_t Filler[3] = {0, 0, 0}; // kept as read, so a file round-trips byte for byte
    int32_t Width = 0;             // chart units
    TColour Colour = clBlack;
    friend bool operator==(const TPenSpec &, const TPenSpec &) = default;
};

// Brush style codes.
enum TBrushStyleCode : uint8_t {
    bsSolidCode = 0,
    bsClearCode = 1,
    bsHorizontalCode = 2,
    bsVerticalCode = 3,
    bsFDiagonalCode = 4,
    bsBDiagonalCode = 5,
    bsCrossCode = 6,
    bsDiagCrossCode = 7,
};

struct TBrushSpec
{
    uint8_t Style = bsSolidCode;
    TColour Colour = clWhite;
    friend bool operator==(const TBrushSpec &, const TBrushSpec &) = default;
};

// Font style bits.
enum TFontStyleBits : uint8_t { fsBoldBit = 1, fsItalicBit = 2, fsUnderlineBit = 4, fsStrikeOutBit = 8 };

// A text element's font, held at its 100 % size in chart units. A negative Height is the
// character height (the cell height less internal leading), a positive one the cell height.
struct TFontSpec
{
    QString Name = QStringLiteral("Arial");
    int32_t Height = -13;
    int32_t Size = 10; // points
    TColour Colour = clBlack;
    uint8_t Style = 0;   // TFontStyleBits
    uint8_t Charset = 0; // ANSI
    uint8_t Pitch = 0;   // default
    friend bool operator==(const TFontSpec &, const TFontSpec &) = default;
};

// A rectangle given by its edges, in chart units or pixels as the caller says.
struct TRectI
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TRectI &, const TRectI &) = default;
};
