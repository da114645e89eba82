#pragma once
// The message catalogue: every text the program composes at run time comes from here.
//
// The arrays are filled by LoadLanguageTable. English is loaded when the program starts
// (before main, so core code and the companion always see English texts); loading another
// language overwrites the entries its table assigns and leaves the rest as they were.
//
// Message number n is the triple MsgText[n], MsgInfo[n], MsgDo[n]. Texts use "\r\n" as the
// line break, as they are written into files and stored texts unchanged.

#include <QString>
#include <QStringList>

#include <functional>

// Sizes of the catalogue arrays.
inline constexpr int MsgCount = 66;
inline constexpr int MiscCount = 204;
inline constexpr int DateQualifierCount = 4;  // about, after, before, estimated
inline constexpr int MonthCount = 12;
inline constexpr int DayCount = 7;            // Sunday first
inline constexpr int MaxDateWordLength = 20;  // month and day names are cut to this

// Language codes. Only English and German are offered to the user.
inline constexpr int LangEnglish = 1;
inline constexpr int LangGerman = 2;
inline constexpr int LangDanish = 3;
inline constexpr int LangNorwegian = 4;
inline constexpr int LangSwedish = 5;

extern QString MsgText[MsgCount];
extern QString MsgInfo[MsgCount];
extern QString MsgDo[MsgCount];
extern QString MiscText[MiscCount];

// Qualifier words in this order: about, after, before, estimated.
extern QString DateQualifier[DateQualifierCount];
extern QString MonthName[MonthCount];  // January first
extern QString DayName[DayCount];      // Sunday first

// The calendar-change defaults of the loaded language, as day numbers of the genealogical
// date code: the last day of the Julian calendar and the first day of the Gregorian one.
// The date code keeps its own current settings; it takes these on a language change
// (register a handler below).
extern int LanguageLastJulianDay;
extern int LanguageFirstGregorianDay;

// The product name concatenated into texts when a table is loaded; changing it affects only
// tables loaded afterwards. Starts as "Orrimber Viewer".
extern QString MsgProductName;

// Fills the catalogue from the table of `code` (1 to 5). Any other code loads nothing and
// answers false. After a successful load the language-loaded handlers run in the order they
// were added.
bool LoadLanguageTable(int code);

// Code of the table loaded last (1 after start-up).
int CurrentLanguageTable();

// Handlers called after each successful LoadLanguageTable with the language code; the date
// code and the default text formats use this to follow the language. Answers an id for
// RemoveLanguageLoadedHandler.
int AddLanguageLoadedHandler(std::function<void(int code)> handler);
void RemoveLanguageLoadedHandler(int id);

// The lines of default text format list 0 to 4 as the loaded MiscText gives them:
// 0 person (131), 1 (132), 2 life events (133 to 136), 3 marriage (137), 4 marriage
// indicator (138). Out of range answers an empty list.
QStringList DefaultFormatLines(int list);

// Replaces each "%s" of `text`, left to right, with the next argument, in one pass: "%s" inside
// an argument is left as it is. Placeholders beyond the arguments are left as "%s".
QString FillMessage(const QString &text, const QStringList &args);
QString FillMessage(const QString &text, const QString &arg);
