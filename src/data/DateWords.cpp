/*
 * Keeps one set of user date tables, filled from the loaded language's month, day and qualifier
 * names on first use. The set is refilled, together with the two calendar-change settings,
 * whenever a language loads. The accessors return references to this single set, so changes made
 * through them last until the next language load.
 */
#include "data/DateWords.h"

#include "messages/MessageCatalogue.h"

namespace {

struct TUserDateWords
{
    TMonthTable Months;
    TDayNameTable Days;
    TQualifierWords Qualifiers;
};

TUserDateWords &Words()
{
    // A function-local static, initialised once on the first call to Words.
    static TUserDateWords words = [] {
        TUserDateWords w;
        // The tables are numbered from 1 while the language arrays are indexed from 0.
        for (int m = 0; m < MonthCount; ++m)
            w.Months.SetName(m + 1, MonthName[m]);
        for (int d = 0; d < DayCount; ++d)
            w.Days.SetName(d + 1, DayName[d]);
        for (int q = 0; q < DateQualifierCount; ++q)
            w.Qualifiers.SetWord(q, DateQualifier[q]);
        return w;
    }();
    return words;
}

// Every language change resets the words and the calendar change to that language's; the
// handler is in place before main, so no change is missed.
const int LanguageHandler = AddLanguageLoadedHandler([](int) { LoadDateWordsFromLanguage(); });

} // namespace

TMonthTable &UserMonthTable() { return Words().Months; }
TDayNameTable &UserDayNames() { return Words().Days; }
TQualifierWords &UserQualifierWords() { return Words().Qualifiers; }

void LoadDateWordsFromLanguage()
{
    TUserDateWords &w = Words();
    for (int m = 0; m < MonthCount; ++m)
        w.Months.SetName(m + 1, MonthName[m]);
    for (int d = 0; d < DayCount; ++d)
        w.Days.SetName(d + 1, DayName[d]);
    for (int q = 0; q < DateQualifierCount; ++q)
        w.Qualifiers.SetWord(q, DateQualifier[q]);
    FirstGregorianDay = LanguageFirstGregorianDay;
    LastJulianDay = LanguageLastJulianDay;
}
