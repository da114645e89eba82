#pragma once
// Two texts equal code unit for code unit, compared in line: the hot lookups (field names,
// grammar tags, record keys) make millions of these, and Qt's comparison is a call. Texts
// that share their data are equal without reading it.
#include <QString>

#include <cstring>

inline bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() &&
           (a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}
