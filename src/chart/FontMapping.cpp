#include "chart/FontMapping.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <cmath>
#include <vector>

namespace fonts {

namespace {

// Rounded a * b / c, halves away from zero, as the Windows MulDiv does.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    return R(double(a) * double(b) / double(c));
}

QFont BaseFont(const TFontSpec &font)
{
    QFont f(FamilyFor(font.Name));
    f.setBold(font.Style & fsBoldBit);
    f.setItalic(font.Style & fsItalicBit);
    f.setUnderline(font.Style & fsUnderlineBit);
    f.setStrikeOut(font.Style & fsStrikeOutBit);
    if (font.Pitch == 2)
        f.setFixedPitch(true);
    // Kerning would make the measured widths depend on neighbouring letters in a way the
    // stored line breaks of older charts never did.
    f.setKerning(false);
    return f;
}

// Cell height (ascent + descent) of a font per pixel of em, measured once per face.
double CellPerEm(const QString &name, uint8_t style)
{
    static QHash<QString, double> cache;
    const QString key = name + QLatin1Char('/') + QString::number(style & (fsBoldBit | fsItalicBit));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    TFontSpec spec;
    spec.Name = name;
    spec.Style = style;
    QFont f = BaseFont(spec);
    constexpr int reference = 2048;
    f.setPixelSize(reference);
    const QFontMetricsF m(f);
    double ratio = (m.ascent() + m.descent()) / reference;
    if (!(ratio > 0.5 && ratio < 3.0))
        ratio = 1.15;
    cache.insert(key, ratio);
    return ratio;
}

TTextMetrics MeasureMetrics(const QFontMetrics &m)
{
    TTextMetrics t;
    t.Ascent = m.ascent();
    t.Descent = m.descent();
    t.Height = t.Ascent + t.Descent;
    t.ExternalLeading = std::max(0, m.leading());
    t.MaxCharWidth = m.maxWidth();
    t.AveCharWidth = m.averageCharWidth();
    return t;
}

} // namespace

QString FamilyFor(const QString &windowsName)
{
    const QString n = windowsName.trimmed();
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return n;
}

int PixelSizeForHeight(const QString &windowsName, uint8_t style, int32_t height)
{
    if (height == 0)
        height = -13; // the system's default character height at 96 dpi
    // Font engines refuse sizes beyond this; a chart never needs more.
    constexpr int32_t largest = 32767;
    if (height < 0)
        return int(std::min<int64_t>(-int64_t(height), largest));
    const double em = double(height) / CellPerEm(windowsName, style);
    return std::clamp(R(em), 1, largest);
}

QFont MakeFont(const TFontSpec &font, int32_t height)
{
    // A chart's texts share a handful of fonts: each is made once (in each thread) and copied,
    // which only counts a reference.
    struct TMade
    {
        QString Name;
        uint8_t Style, Pitch;
        int32_t Height;
        QFont Font;
    };
    thread_local std::vector<TMade> made;
    for (const TMade &m : made)
        if (m.Height == height && m.Style == font.Style && m.Pitch == font.Pitch && m.Name == font.Name)
            return m.Font;
    QFont f = BaseFont(font);
    f.setPixelSize(PixelSizeForHeight(font.Name, font.Style, height));
    if (made.size() == 16)
        made.erase(made.begin());
    made.push_back({font.Name, font.Style, font.Pitch, height, f});
    return f;
}

QFont MakePointFont(const TFontSpec &font)
{
    QFont f = BaseFont(font);
    const int size = std::abs(font.Size);
    f.setPointSize(std::max(1, size));
    return f;
}

int32_t ScaledHeight(int32_t height, double s)
{
    if (!(s > 0))
        return height;
    const double v = double(height) / s;
    const int32_t h = std::abs(v) >= 2147483647.0 ? (v < 0 ? -2147483647 : 2147483647) : int32_t(v);
    return h == 0 ? -1 : h;
}

void SetHeight(TFontSpec &font, int32_t height, int dpi)
{
    font.Height = height;
    font.Size = int32_t(-int64_t(MulDiv(height, 72, dpi)));
}

void SetSize(TFontSpec &font, int32_t size, int dpi)
{
    font.Size = size;
    font.Height = int32_t(std::clamp<int64_t>(-int64_t(MulDiv(size, dpi, 72)), INT32_MIN + 1, INT32_MAX));
}

TTextMetrics Metrics(const QFont &font, QPaintDevice *device)
{
    if (!device) {
        thread_local TFontMemo<TTextMetrics> known;
        return known.Get(font, [&] { return MeasureMetrics(QFontMetrics(font)); });
    }
    return MeasureMetrics(QFontMetrics(font, device));
}

} // namespace fonts
