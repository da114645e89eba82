#pragma once
// The basic style values that settings, pictures and chart elements share: Windows colour
// values, and the pen, brush and font records as chart files and the settings file hold them.
#include <QColor>
#include <QString>
#include <cstdint>

// Colours are kept as Windows colour values (0x00BBGGRR), as they are stored in chart files.
using TColour = int32_t;
constexpr TColour clBlack = 0x000000;
constexpr TColour clWhite = 0xFFFFFF;
constexpr TColour clSilver = 0xC0C0C0;
constexpr TColour clGrey = 0x808080;
constexpr TColour clBlue = 0xFF0000;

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
