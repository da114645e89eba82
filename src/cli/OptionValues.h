#pragma once
// Values of the companion's `--option KEY=VALUE`: each answers an empty text when the value
// was taken, else what was expected, and leaves `out` alone then.
#include <QString>

QString IntValue(const QString &value, int min, int max, int &out);
// Y/N, yes/no, true/false or 1/0, in any case.
QString FlagValue(const QString &value, bool &out);
