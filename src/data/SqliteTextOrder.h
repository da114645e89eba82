#pragma once
// The order of case-insensitive text in the family database, as SQLite sees it: the collation
// and the key function that the schema names. Plain C++ without Qt: the programs register it
// on each connection they open, and the SQLite shell built beside them (orrimber-sqlite) on
// every connection it opens, so that other tools read and change a family database through
// the very same code.
#include <string>

struct sqlite3;
struct sqlite3_api_routines;

// The collation of case-insensitive text: Windows-1252 letters fold to lower case.
inline constexpr const char *CaseInsensitiveCollation = "WIN1252_NOCASE";
int CompareCaseInsensitive(const char *a, int aLen, const char *b, int bLen);
// The SQL function that gives text that key in folded form: keys in that form compare byte
// by byte in the order of the collation. Case-insensitive indexes are built on it, which
// makes their searches and sorts much cheaper than calling the collation for each step.
inline constexpr const char *CaseInsensitiveKey = "win1252_fold";
// The folded form of UTF-8 text (malformed bytes stand for themselves, as in the collation).
void FoldCaseInsensitive(const char *text, int len, std::string &out);

extern "C" {
// Registers the collation and the key function on a connection. SQLITE_OK, or SQLite's error
// code with a message in *error (to be freed with sqlite3_free) when error is not null.
// It has the form of an extension's entry point, so that sqlite3_auto_extension can run it
// for every new connection.
int orrimber_register_text_order(sqlite3 *db, char **error, const sqlite3_api_routines *api);
// For the shell: registers the above for every connection, then starts SQLite.
void orrimber_shell_init(void);
}
