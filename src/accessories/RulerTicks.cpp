/*
 * Turns a view scale and screen resolution into tick spacing and labels for one ruler band, lays
 * out that band's ticks, and converts pixel offsets from the ruler's origin into chart lengths for
 * the status bar. RulerTicks returns nothing for the empty scale RulerScale gives on bad input.
 */
#include "accessories/RulerTicks.h"

#include "chart/ChartTypes.h"
#include "output/Units.h"

#include <cmath>

TRulerScale RulerScale(double scale, int dpi, bool inches)
{
    TRulerScale r;
    if (!(scale > 0) || dpi <= 0 || !std::isfinite(scale))
        return r;
    const double perTick = inches ? 10.0 : 25.4;  // ticks per inch at m = 1
    const double minimum = inches ? 1.6 : 2.0;    // closest ticks, in pixels
    // Example: dpi 96, scale 1, millimetres: base is 96/25.4 ≈ 3.78, already at least the 2-pixel
    // minimum, so Step is 3.78, m ends at 10 and LabelFactor is 1; every tenth tick is labelled
    // 10, 20 and so on.
    const double base = double(dpi) / scale / perTick;
    double m = 1;
    double step = 0;
    // The power of ten is bounded: a scale too fine to tick at all gives no ticks.
    for (int i = 0; i < 30; ++i) {
        step = base * m;
        // m runs one power of ten ahead of the multiplier used in step, which is why LabelFactor
        // divides it back.
        m *= 10;
        if (step >= minimum)
            break;
    }
    if (!(step >= minimum) || !std::isfinite(step))
        return r;
    r.Step = step;
    r.LabelFactor = inches ? m / 100 : m / 10;
    return r;
}

std::vector<TRulerTick> RulerTicks(const TRulerScale &scale, int origin, int extent)
{
    std::vector<TRulerTick> ticks;
    if (!scale.Valid() || extent <= 0)
        return ticks;
    const double step = scale.Step;
    auto add = [&](int64_t i) {
        TRulerTick t;
        t.Pos = int(R(double(i) * step + origin));
        t.Length = i % 5 == 0 ? 6 : 3;
        t.Labelled = i % 10 == 0;
        t.Label = R(double(i) * scale.LabelFactor);
        ticks.push_back(t);
    };
    // Indices start at 1 on each side, so the origin itself gets no tick; the +1 lets the last
    // index fall a tick past the band's end.
    const int64_t last = R(double(extent - origin) / step + 1);
    for (int64_t i = 1; i <= last; ++i)
        add(i);
    const int64_t first = R(-double(origin) / step - 1) + 1;
    for (int64_t i = -1; i >= first; --i)
        add(i);
    return ticks;
}

int32_t RulerDistance(int pos, int origin, double scale, int dpi)
{
    if (dpi <= 0 || !std::isfinite(scale))
        return 0;
    // The 64-bit difference cannot overflow. Example: 96 pixels at scale 1 and dpi 96 gives 254,
    // that is 25.4 mm.
    return R(double(int64_t(pos) - origin) * scale / dpi * 254);
}

QString RulerDistanceText(QPoint pos, QPoint origin, double scale, int dpiX, int dpiY, bool inches)
{
    return QLatin1Char(' ') + ToUnitsStr(RulerDistance(pos.x(), origin.x(), scale, dpiX), inches, true) +
           QStringLiteral(" x ") + ToUnitsStr(RulerDistance(pos.y(), origin.y(), scale, dpiY), inches, true);
}
