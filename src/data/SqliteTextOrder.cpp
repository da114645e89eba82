/*
 * Implements the case-insensitive text order of the family database in two forms: a comparison
 * that SQLite calls as a collation, and a function that rewrites text into folded form. Both walk
 * UTF-8 one code point at a time. They fold ASCII letters directly and other characters through
 * the Windows-1252 tables, and leave characters outside those tables as they are. The registration
 * entry installs both on one connection, and the shell entry has SQLite run it for every
 * connection it opens.
 */
#include "data/SqliteTextOrder.h"

#include "platform/Windows1252Table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace {

// Decodes one UTF-8 code point; malformed bytes stand for themselves.
inline uint32_t NextCodePoint(const unsigned char *s, int len, int &i)
{
    const unsigned char c = s[i];
    if (c < 0x80 || i + 1 >= len) {
        ++i;
        return c;
    }
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return c;
    }
    // Too few bytes are left for the sequence the lead byte announces. For example, 0xE2 with only
    // one byte after it returns 0xE2 and advances one byte, so the next byte is decoded on its
    // own.
    if (i + extra >= len) {
        ++i;
        return c;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = s[i + k];
        // A byte that does not continue the sequence makes only the lead byte stand for itself,
        // and decoding resumes at the byte that broke the sequence.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Letters that Windows-1252 holds fold to lower case; everything else compares as it is.
inline uint32_t FoldCodePoint(uint32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp > 0xFFFF)
        return cp;
    // A result of '?' cannot be a real question mark here, because ASCII returned above, so the
    // code point is kept unchanged.
    const uint8_t b = cp1252::FromUnicode(char16_t(cp));
    if (b == '?')
        return cp;
    return cp1252::ToUnicode(cp1252::FoldCase(b));
}

// Appends one code point in UTF-8.
void AppendUtf8(uint32_t cp, std::string &out)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

void FoldFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Integers, reals, blobs and NULL pass through unchanged; only text is folded.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int len = sqlite3_value_bytes(argv[0]);
    // One buffer per thread, reused from call to call; SQLITE_TRANSIENT below makes SQLite copy
    // the result before the buffer is reused.
    thread_local std::string folded;
    FoldCaseInsensitive(text, len, folded);
    sqlite3_result_text(ctx, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

int CollationCallback(void *, int aLen, const void *a, int bLen, const void *b)
{
    return CompareCaseInsensitive(static_cast<const char *>(a), aLen, static_cast<const char *>(b), bLen);
}

} // namespace

int CompareCaseInsensitive(const char *a, int aLen, const char *b, int bLen)
{
    const auto *sa = reinterpret_cast<const unsigned char *>(a);
    const auto *sb = reinterpret_cast<const unsigned char *>(b);
    // Keys in an index share long beginnings. Equal bytes decode and fold alike, so the
    // comparison starts at the character where the two texts first differ: a position that
    // holds no UTF-8 continuation byte in either text begins a character in both.
    const int common = std::min(aLen, bLen);
    int i = 0;
    while (i + 8 <= common) {
        uint64_t wa, wb;
        std::memcpy(&wa, sa + i, 8);
        std::memcpy(&wb, sb + i, 8);
        if (wa != wb)
            break;
        i += 8;
    }
    while (i < common && sa[i] == sb[i])
        ++i;
    if (i == aLen && aLen == bLen)
        return 0;
    auto continues = [](const unsigned char *t, int len, int at) { return at < len && (t[at] & 0xC0) == 0x80; };
    // Backs up to the start of a character. "Mü" and "MÜ" share the bytes 4D C3 and first differ
    // at offset 2, a continuation byte, so the comparison restarts at offset 1 and decodes both
    // characters whole.
    while (i > 0 && (continues(sa, aLen, i) || continues(sb, bLen, i)))
        --i;
    // The two texts keep separate positions because one character may take a different number of
    // bytes in each: a stray byte 0xE9 decodes to the same code point as the two bytes C3 A9.
    int j = i;
    while (i < aLen && j < bLen) {
        uint32_t ca, cb;
        if (sa[i] < 0x80 && sb[j] < 0x80) {
            ca = sa[i++];
            cb = sb[j++];
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
        } else {
            ca = FoldCodePoint(NextCodePoint(sa, aLen, i));
            cb = FoldCodePoint(NextCodePoint(sb, bLen, j));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < aLen)
        return 1;
    if (j < bLen)
        return -1;
    return 0;
}

void FoldCaseInsensitive(const char *text, int len, std::string &out)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    out.clear();
    out.reserve(size_t(len) + 8);
    int i = 0;
    while (i < len) {
        // A run of ASCII at a time: most names are nothing else.
        const int start = i;
        while (i < len && s[i] < 0x80)
            ++i;
        const size_t at = out.size();
        out.resize(at + size_t(i - start));
        char *d = out.data() + at;
        for (int k = start; k < i; ++k) {
            const unsigned char c = s[k];
            *d++ = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        // A stray byte is taken as the code point of its value, folded, and written back as proper
        // UTF-8, so it matches how the collation reads it.
        if (i < len)
            AppendUtf8(FoldCodePoint(NextCodePoint(s, len, i)), out);
    }
}

extern "C" int orrimber_register_text_order(sqlite3 *db, char **error, const sqlite3_api_routines *)
{
    // SQLITE_DETERMINISTIC lets indexes be built on the function's results, and SQLITE_INNOCUOUS
    // lets triggers and views call it.
    int rc = sqlite3_create_collation_v2(db, CaseInsensitiveCollation, SQLITE_UTF8, nullptr, CollationCallback, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, CaseInsensitiveKey, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, FoldFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("cannot register %s and %s: %s", CaseInsensitiveCollation, CaseInsensitiveKey,
                                 sqlite3_errstr(rc));
    return rc;
}

extern "C" void orrimber_shell_init(void)
{
    // The cast only fits the entry point into the type that sqlite3_auto_extension takes; SQLite
    // calls it with its real arguments on each new connection.
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&orrimber_register_text_order));
    sqlite3_initialize();
}
