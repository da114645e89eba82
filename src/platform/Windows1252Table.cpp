/*
 * Converts single Windows-1252 bytes to and from UTF-16 and folds their case. Bytes below 0x80 and
 * from 0xA0 up equal their code points, so only 0x80..0x9F go through the 32-entry High table,
 * indexed by byte minus 0x80. FoldCase reads a 256-byte table that is filled once when the program
 * starts.
 */
#include "platform/Windows1252Table.h"

#include <array>

namespace cp1252 {
namespace {

constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct FoldTable
{
    std::array<uint8_t, 256> Fold{};
    FoldTable()
    {
        for (int i = 0; i < 256; ++i)
            Fold[i] = uint8_t(i);
        for (int c = 'A'; c <= 'Z'; ++c)
            Fold[c] = uint8_t(c + 32);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) // multiplication sign
                Fold[c] = uint8_t(c + 32);
        Fold[0x8A] = 0x9A; // S caron
        Fold[0x8C] = 0x9C; // OE
        Fold[0x8E] = 0x9E; // Z caron
        Fold[0x9F] = 0xFF; // Y diaeresis
    }
};
const FoldTable Folding;

} // namespace

char16_t ToUnicode(uint8_t byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? High[byte - 0x80] : char16_t(byte);
}

uint8_t FromUnicode(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return uint8_t(ch);
    // A character in neither plain range is searched for among the 32 entries, and one found
    // nowhere becomes '?'.
    for (int i = 0; i < 32; ++i)
        if (High[i] == ch)
            return uint8_t(0x80 + i);
    return '?';
}

uint8_t FoldCase(uint8_t byte) { return Folding.Fold[byte]; }

} // namespace cp1252
