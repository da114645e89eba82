#pragma once
// Windows-1252, the character set of chart files, the family database and settings brought
// over from Windows.
// Built in, because 0x80..0x9F are not Latin-1 and the system codecs may lack the code page.
#include "platform/Windows1252Table.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace cp1252 {

QString Decode(const char *data, qsizetype length);
inline QString Decode(const QByteArray &bytes) { return Decode(bytes.constData(), bytes.size()); }
// A character outside the code page (a surrogate pair counts as one) becomes "?".
QByteArray Encode(QStringView text);

} // namespace cp1252

inline QString FromWindows1252(const char *data, qsizetype size) { return cp1252::Decode(data, size); }
inline QString FromWindows1252(const QByteArray &bytes) { return cp1252::Decode(bytes); }
inline QByteArray ToWindows1252(const QString &text) { return cp1252::Encode(text); }
