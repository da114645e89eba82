#pragma once
// The Windows-1252 code page as plain tables, without Qt, so that code outside the programs
// (the SQLite shell's text order) uses the very same mapping.
#include <cstdint>

namespace cp1252 {

// Unicode of one Windows-1252 byte (the five unassigned bytes map to themselves).
char16_t ToUnicode(uint8_t byte);
// The byte of a character, or '?' when the code page cannot hold it.
uint8_t FromUnicode(char16_t ch);
// Case folding of a Windows-1252 byte: upper-case letters (A-Z, the accented capitals,
// S/Z/OE with caron or ligature, Y diaeresis) become their lower-case forms.
uint8_t FoldCase(uint8_t byte);

} // namespace cp1252
