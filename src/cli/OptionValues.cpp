/*
 * Turns option text into a whole number within a range or into a yes/no flag. Each answers an
 * empty text on success, or a description of what was expected, which the caller puts into its
 * error message.
 */
#include "cli/OptionValues.h"

#include <limits>

QString IntValue(const QString &value, int min, int max, int &out)
{
    bool ok = false;
    // Reading a 64-bit number means a value beyond int range fails the range check instead of
    // wrapping. For example, "3000000000" against a max of INT_MAX is rejected.
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max)
        return max == std::numeric_limits<int>::max() ? QStringLiteral("a whole number from %1").arg(min)
                                                      : QStringLiteral("a whole number from %1 to %2").arg(min).arg(max);
    out = int(v);
    return {};
}

QString FlagValue(const QString &value, bool &out)
{
    const QString s = value.trimmed().toUpper();
    if (s == QLatin1String("Y") || s == QLatin1String("YES") || s == QLatin1String("TRUE") || s == QLatin1String("1"))
        out = true;
    else if (s == QLatin1String("N") || s == QLatin1String("NO") || s == QLatin1String("FALSE") || s == QLatin1String("0"))
        out = false;
    else
        return QStringLiteral("Y or N");
    return {};
}
