#pragma once
// Turns the fonts held by text elements (Windows-style records: a height in chart units where a
// negative value is the character height and a positive one the cell height, plus a point
// size) into Qt fonts, and keeps height and point size in step the way the Windows font object
// does.
#include "chart/ChartTypes.h"

#include <QFont>
#include <utility>
#include <vector>

class QPaintDevice;

namespace fonts {

// The screen resolution chart fonts are held at (the drawing area's logical DPI).
constexpr int ScreenDpi = 96;

// The installed family that stands in for a Windows font name: Arial, Times New Roman and
// Courier New map to their metric-compatible Liberation fonts; any other name is kept.
QString FamilyFor(const QString &windowsName);

// Em size in pixels for a Windows font height: -h is a character (em) height of h pixels, +h
// a cell height (ascent + descent) of h pixels. 0 means the default height.
int PixelSizeForHeight(const QString &windowsName, uint8_t style, int32_t height);

// A Qt font for the record at the given Windows height (pixels of the device it is used on).
QFont MakeFont(const TFontSpec &font, int32_t height);
inline QFont MakeFont(const TFontSpec &font) { return MakeFont(font, font.Height); }
// A Qt font that keeps the record's point size: the device turns points into its own pixels
// (printing).
QFont MakePointFont(const TFontSpec &font);

// The height of a font shown at view scale s (chart units per pixel): truncated toward zero,
// never rounded; a result of 0 becomes -1 so the font stays visible.
int32_t ScaledHeight(int32_t height, double s);

// Setting a height recomputes the point size and setting a point size recomputes the height,
// as the Windows font object does (the one set last wins).
void SetHeight(TFontSpec &font, int32_t height, int dpi = ScreenDpi);
void SetSize(TFontSpec &font, int32_t size, int dpi = ScreenDpi);

// Text metrics of a font on a device (nullptr: the screen), in whole pixels.
struct TTextMetrics
{
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;          // ascent + descent
    int ExternalLeading = 0;
    int MaxCharWidth = 0;
    int AveCharWidth = 0;
    int LineHeight() const { return Height + ExternalLeading; }
};
TTextMetrics Metrics(const QFont &font, QPaintDevice *device = nullptr);

// Values worked out from a font, kept for the last few fonts asked for: measuring asks for
// the same handful of fonts over and over. Fonts differing only in kerning are told apart.
template <class T> class TFontMemo
{
public:
    template <class Make> T Get(const QFont &font, Make make)
    {
        for (const auto &[f, value] : Entries)
            if (f == font && f.kerning() == font.kerning())
                return value;
        if (Entries.size() == Kept)
            Entries.erase(Entries.begin());
        Entries.emplace_back(font, make());
        return Entries.back().second;
    }

private:
    static constexpr size_t Kept = 16;
    std::vector<std::pair<QFont, T>> Entries;
};

} // namespace fonts
