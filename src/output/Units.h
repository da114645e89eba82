#pragma once
// Page lengths are held in tenths of a millimetre (1 inch = 254) and shown in inches or
// millimetres.
#include <QString>
#include <cstdint>

// The typed text as a length: inches times 254, millimetres times 10, rounded. Answers false
// (and leaves `value` alone) when the text is not a number.
bool ToUnits(const QString &text, bool inches, int32_t &value);

// A length as shown: inches with two decimals (and the inch sign); millimetres in the shortest
// form (with "mm"), or metres with three decimals and "m" from 10000 on when a suffix is asked.
QString ToUnitsStr(int32_t value, bool inches, bool withSuffix);
