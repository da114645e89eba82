#pragma once
// Windows-1252, the character set of every string the family database and its files hold.
// Built in, because 0x80..0x9F are not Latin-1 and the system codecs may lack the code page.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace cp1252 {

// Unicode of one Windows-1252 byte (the five unassigned bytes map to themselves).
char16_t ToUnicode(uint8_t byte);
// The byte of a character, or '?' when the code page cannot hold it.
uint8_t FromUnicode(char16_t ch);

QString Decode(const char *data, qsizetype length);
inline QString Decode(const QByteArray &bytes) { return Decode(bytes.constData(), bytes.size()); }
QByteArray Encode(QStringView text);

// Case folding of a Windows-1252 byte: upper-case letters (A-Z, the accented capitals,
// S/Z/OE with caron or ligature, Y diaeresis) become their lower-case forms.
uint8_t FoldCase(uint8_t byte);

} // namespace cp1252
