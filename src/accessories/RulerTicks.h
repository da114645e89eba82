#pragma once
// The ruler's scales: where its ticks fall along a band at the view's zoom, and how far a point
// lies from the ruler's origin. A tick is 0.1 inch or 1 millimetre of chart at 100 %, made a
// power of ten longer until ticks are far enough apart to tell apart.
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

struct TRulerScale
{
    double Step = 0;        // pixels between ticks; 0 when the view gives no scale
    double LabelFactor = 0; // inches or millimetres of chart per tick
    bool Valid() const { return Step > 0; }
};

// `scale` is the view's chart units per pixel, `dpi` the screen's pixels per inch on the axis.
TRulerScale RulerScale(double scale, int dpi, bool inches);

struct TRulerTick
{
    int Pos = 0;    // pixels along the band
    int Length = 3; // 6 on every fifth tick
    bool Labelled = false;
    int64_t Label = 0;
};

// The ticks of a band `extent` pixels long whose origin lies at `origin`, counted outwards from
// it both ways.
std::vector<TRulerTick> RulerTicks(const TRulerScale &scale, int origin, int extent);

// The distance from `origin` to `pos` (pixels) as chart length in tenths of a millimetre.
int32_t RulerDistance(int pos, int origin, double scale, int dpi);

// The status-bar text for a point measured from the ruler's origin, in inches or millimetres.
QString RulerDistanceText(QPoint pos, QPoint origin, double scale, int dpiX, int dpiY, bool inches);
