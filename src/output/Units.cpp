/*
 * Converts typed lengths to tenths of a millimetre and formats such values back for display, in
 * inches or in millimetres and metres.
 */
#include "output/Units.h"

#include "chart/ChartTypes.h"

#include <QLocale>
#include <cmath>

bool ToUnits(const QString &text, bool inches, int32_t &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The C locale is tried first, so "12.5" is read in any locale. The user's locale is tried
    // next, so "12,5" is also accepted.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    // Example: "2.5" in inches gives 635, and "210.5" in millimetres gives 2105.
    const double units = v * (inches ? 254.0 : 10.0);
    if (units > 2147483647.0 || units < -2147483648.0)
        return false;
    value = R(units);
    return true;
}

QString ToUnitsStr(int32_t value, bool inches, bool withSuffix)
{
    if (inches) {
        QString s = QString::number(value / 254.0, 'f', 2);
        if (withSuffix)
            s += QLatin1Char('"');
        return s;
    }
    // Metres appear only when a suffix is asked for. Without a suffix, large values stay in plain
    // millimetres. Example: 25000 shows as "2.500m".
    if (withSuffix && value > 9999)
        return QString::number(value / 10000.0, 'f', 3) + QLatin1Char('m');
    // 'g' with 15 digits drops trailing zeros. Example: 2105 shows as "210.5" and 2100 as "210".
    QString s = QString::number(value / 10.0, 'g', 15);
    if (withSuffix && value < 10000)
        s += QStringLiteral("mm");
    return s;
}
