#pragma once
// Character sets of GEDCOM files. Text is held as Windows-1252 characters (in QString):
// a byte file keeps one character per byte until its values are translated by the character
// set its header names; UTF-8 and UTF-16 files are decoded as they are read, and a character
// that Windows-1252 cannot hold becomes "¿".
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TGedEncoding { Bytes, Utf8, Utf16LE, Utf16BE };

enum class TGedCharset { Ansi, Ansel, IbmPc, Macintosh, Utf8, Unicode };

// The IBM PC code pages offered for IBMPC and ASCII files, in the order of the dialog's list.
struct TIBMCodePage
{
    const char *Name;       // "437 English"
    const char16_t *Table;  // characters 128 to 255
};
const TIBMCodePage *IBMCodePages(); // five entries
inline constexpr int IBMCodePageCount = 5;
QStringList IBMCodePageItems();     // "437 - English" ...

// The encoding of a file from its first bytes; bomLength receives the bytes to skip. Files
// without a mark whose first character is ASCII followed by a zero byte (or the reverse) are
// UTF-16.
TGedEncoding DetectEncoding(const QByteArray &bytes, int &bomLength);

// Decodes the bytes after the mark: one character per byte for Bytes, otherwise Unicode
// decoded and narrowed to Windows-1252 (others become "¿"). Never reads past the end.
QString DecodeGedcomText(const QByteArray &bytes, TGedEncoding encoding, int bomLength);

// UTF-8 held one byte per character, decoded and narrowed as above. Only the shortest form of
// a code point is decoded: an overlong form, a surrogate or a code point beyond U+10FFFF gives
// one "¿" for the whole sequence; a lead byte without its continuation bytes gives "¿" and
// decoding goes on at the next byte.
QString DecodeUtf8Bytes(QStringView bytes);

// The character set named by a header CHAR value; false for an unknown name.
bool CharsetFromName(const QString &name, TGedCharset &charset);

// Translates a value of a byte file (one character per byte) by the character set; the
// code page applies to IbmPc.
QString TranslateBytes(QStringView text, TGedCharset charset, int codePage);

// One ANSEL value to Windows-1252; combining diacritics come before their base letter.
QString DecodeAnsel(QStringView bytes);

// Whether Windows-1252 has the character.
bool InWindows1252(char16_t ch);
