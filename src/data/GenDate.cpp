/*
 * Parses typed or imported text into a genealogical date record and formats it back in any of
 * thirteen layouts. A parsed record holds a day number, a qualifier, flags for unknown day, month
 * or year, or else a free-text phrase. Day numbers run on without a break across the
 * Julian-Gregorian change. The two boundary days sit in process-wide variables that
 * EncodeDayNumber and DecodePlainDayNumber read on every call, so TCalendarChangeScope can switch
 * them for a while. The caller passes in the month, day-name and qualifier tables, and the fixed
 * GEDCOM tables are built on demand. A 70-byte little-endian record stores and reloads dates, and
 * ValidateCalendarChange checks candidate boundary dates.
 */
#include "data/GenDate.h"

#include "data/Cp1252.h"

#include <algorithm>

// English defaults: 2 Sep 1752 (Julian) is followed by 14 Sep 1752 (Gregorian).
int32_t FirstGregorianDay = 5022799;
// LastJulianDay is the Gregorian-count value of 2 Sep 1752. Any date whose Gregorian count lies
// strictly between the two values is rejected as falling between calendars.
int32_t LastJulianDay = 5022787;

namespace {

// ASCII letters are lowered directly and other characters go through Qt's case folding. Both sides
// of every comparison must therefore use this same function.
inline char16_t FoldChar(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// Blanks and control characters around typed text do not count.
inline QStringView TrimView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// The suffix must be ASCII, and the caller passes its length as n.
inline bool EndsWithFolded(QStringView s, const char *suffix, qsizetype n)
{
    if (s.size() < n)
        return false;
    const qsizetype off = s.size() - n;
    for (qsizetype i = 0; i < n; ++i)
        if (FoldChar(s[off + i].unicode()) != FoldChar(char16_t(suffix[i])))
            return false;
    return true;
}

// A whole number with an optional sign; false for anything else or beyond 32 bits.
inline bool ParseWholeNumber(QStringView s, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    // The check inside the loop stops a long digit string before int64 can overflow. 2147483648 is
    // let through there only so that "-2147483648" still fits once the sign is applied.
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    value = int(v);
    return true;
}

// Empty text does not count as a run of question marks, so an empty month or day part still goes
// to number parsing.
inline bool AllQuestionMarks(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c != u'?')
            return false;
    return true;
}

// Internal year: astronomical year + 12000, so that every accepted year is positive.
inline int InternalYear(int year, bool ad) { return ad ? year + 12000 : 12001 - year; }

// Because 12000 is a multiple of 400, leap tests on the internal year agree with those on the
// astronomical year. For example, 1 BC (internal 12000) is a leap year in both calendars.
inline bool InternalLeap(int internal, bool gregorian)
{
    if (!gregorian)
        return internal % 4 == 0;
    return (internal % 4 == 0 && internal % 100 != 0) || internal % 400 == 0;
}

struct TDayValues
{
    int32_t Julian;
    int32_t Gregorian;
};

// Counts years from 1 March so that February ends the year: January and February get m 10 and 11
// and shift 1, which moves them into the previous year. For 1 Jan AD 1, c is 12000 and julian is
// 4383000 + 365 + 1 - 365 = 4383001, which is FirstDayNumber. The Gregorian value adds 30 - 120 +
// 92 = 2 to that.
inline TDayValues ComputeDayValues(int day, int month, int year, bool ad)
{
    const int m = (month + 9) % 12;
    const int shift = (m + 1) / 11;
    const int c = ad ? year - shift + 12000 : 12001 - shift - year;
    const int32_t julian = c * 1461 / 4 + (m * 153 + 297) / 5 + day - 365;
    const int32_t gregorian = julian + (c / 400 - c / 100) + 92;
    return {julian, gregorian};
}

// Each space stands for the separator. The index order must match the Layouts table in FormatDate
// and the part roles chosen in ParseDate.
const char *const Patterns[DateFormatCount] = {
    "DD MM YYYY",   "DD MMM YYYY",       "MM DD YYYY",        "MMM DD YYYY", "YYYY MM DD",
    "YYYY MMM DD",  "DD MMMM YYYY",      "MMMM DD YYYY",      "WWWW DD MMMM YYYY",
    "WWWW MMMM DD YYYY", "MMM YYYY",     "YYYY MMM",          "YYYY",
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Tables

const uint8_t TMonthTable::DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

TMonthTable::TMonthTable() = default;

TMonthTable::TMonthTable(const std::array<QString, 12> &names)
{
    for (int i = 0; i < 12; ++i)
        SetName(i + 1, names[i]);
}

// A name longer than MaxNameLength is cut, and the match key is built from the cut name.
void TMonthTable::SetName(int month, const QString &name)
{
    if (month < 1 || month > 12)
        return;
    const int i = month - 1;
    Names[i] = name.left(MaxNameLength);
    // A name under three characters gets a shorter key, which MatchName can only meet with text of
    // that same length.
    KeyLength[i] = uint8_t(std::min<qsizetype>(3, Names[i].size()));
    for (int k = 0; k < KeyLength[i]; ++k)
        Keys[i][k] = FoldChar(Names[i][k].unicode());
}

// Only the first three folded characters count, so "Sept" and "SEP" both match a month named
// "September". Months are tried from January, and the first equal key wins.
int TMonthTable::MatchName(QStringView text) const
{
    const qsizetype n = std::min<qsizetype>(3, text.size());
    char16_t key[3];
    for (qsizetype k = 0; k < n; ++k)
        key[k] = FoldChar(text[k].unicode());
    for (int i = 0; i < 12; ++i) {
        if (KeyLength[i] != n)
            continue;
        bool same = true;
        for (qsizetype k = 0; k < n && same; ++k)
            same = Keys[i][k] == key[k];
        if (same)
            return i + 1;
    }
    return -1;
}

TDayNameTable::TDayNameTable() = default;

TDayNameTable::TDayNameTable(const std::array<QString, 7> &names)
{
    for (int i = 0; i < 7; ++i)
        SetName(i + 1, names[i]);
}

void TDayNameTable::SetName(int weekday, const QString &name)
{
    if (weekday >= 1 && weekday <= 7)
        Names[weekday - 1] = name.left(MaxNameLength);
}

TQualifierWords::TQualifierWords() = default;

TQualifierWords::TQualifierWords(const QString &about, const QString &after, const QString &before,
                                 const QString &estimated)
{
    SetWord(0, about);
    SetWord(1, after);
    SetWord(2, before);
    SetWord(3, estimated);
}

// Keeps the word as given for output and a folded copy for MatchPrefix. Out-of-range qualifiers
// are ignored, so Words[4] stays empty.
void TQualifierWords::SetWord(int qualifier, const QString &word)
{
    if (qualifier < 0 || qualifier > 3)
        return;
    Words[qualifier] = word;
    QString folded(word.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < word.size(); ++i)
        folded[i] = QChar(FoldChar(word[i].unicode()));
    Folded[qualifier] = folded;
}

// Words are tried in the order about, after, before, estimated, and the first match wins. Nothing
// is required after the word; ParseDate trims whatever follows it.
int TQualifierWords::MatchPrefix(QStringView text, int &length) const
{
    for (int q = 0; q < 4; ++q) {
        const QString &w = Folded[q];
        // An empty word would match every text; it means "no word for this qualifier".
        if (w.isEmpty() || w.size() > text.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < w.size() && same; ++i)
            same = FoldChar(text[i].unicode()) == w[i].unicode();
        if (same) {
            length = int(w.size());
            return q;
        }
    }
    length = 0;
    return QualNone;
}

const TMonthTable &GedcomMonthTable()
{
    // Built once, on the first call, and returned by reference afterwards.
    static const TMonthTable table({u"JAN"_qs, u"FEB"_qs, u"MAR"_qs, u"APR"_qs, u"MAY"_qs, u"JUN"_qs,
                                    u"JUL"_qs, u"AUG"_qs, u"SEP"_qs, u"OCT"_qs, u"NOV"_qs, u"DEC"_qs});
    return table;
}

const TQualifierWords &GedcomQualifierWords()
{
    static const TQualifierWords words(u"ABT"_qs, u"AFT"_qs, u"BEF"_qs, u"EST"_qs);
    return words;
}

const TDayNameTable &GedcomDayNames()
{
    static const TDayNameTable names({u"Sunday"_qs, u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                                      u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs});
    return names;
}

// Only the too-many-separators message uses the separator, and it names it.
QString DateErrorText(TDateError error, QChar separator)
{
    switch (error) {
    case TDateError::None: return QString();
    case TDateError::EntryRequired: return QStringLiteral("Date entry required");
    case TDateError::PhraseEmpty: return QStringLiteral("Date phrase empty");
    case TDateError::TooManySeparators:
        return QStringLiteral("Too many \"") + separator + QStringLiteral("\" separators");
    case TDateError::NothingBetweenSeparators: return QStringLiteral("Nothing between separators");
    case TDateError::InvalidDate: return QStringLiteral("Invalid date");
    case TDateError::FormatInvalid: return QStringLiteral("Date format invalid");
    case TDateError::YearMissing: return QStringLiteral("Year missing");
    case TDateError::YearInvalid: return QStringLiteral("Year invalid");
    case TDateError::MonthInvalid: return QStringLiteral("Month invalid");
    case TDateError::DayInvalid: return QStringLiteral("Day invalid");
    case TDateError::BetweenCalendars:
        return QStringLiteral("Date does not exist. It is between the Julian/Gregorian calendar change");
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Day numbers

bool IsLeapYear(int year, bool ad, bool gregorian) { return InternalLeap(InternalYear(year, ad), gregorian); }

// Ranges are checked before any arithmetic. The calendar is chosen by comparing the Gregorian
// value with FirstGregorianDay, and the February length follows that calendar. So 29 Feb 1700 is
// accepted while that date still counts as Julian, since internal 13700 is a Julian leap year but
// not a Gregorian one.
bool EncodeDayNumber(int day, int month, int year, bool ad, int32_t &dayNumber, TDateError *error)
{
    auto fail = [&](TDateError e) {
        if (error)
            *error = e;
        return false;
    };
    if (year < 1 || year > 9999)
        return fail(TDateError::YearInvalid);
    if (month < 1 || month > 12)
        return fail(TDateError::MonthInvalid);
    if (day < 1 || day > 31)
        return fail(TDateError::DayInvalid);
    const TDayValues v = ComputeDayValues(day, month, year, ad);
    const bool julianCalendar = v.Gregorian < FirstGregorianDay;
    int length = GedcomMonthTable().Days(month);
    if (month == 2 && InternalLeap(InternalYear(year, ad), !julianCalendar))
        ++length;
    if (day > length)
        return fail(TDateError::DayInvalid);
    // With the defaults, 3 to 13 Sep 1752 land here. 2 Sep gives Julian 5022798 and 14 Sep gives
    // Gregorian 5022799, so the count runs on without a gap.
    if (v.Gregorian > LastJulianDay && v.Gregorian < FirstGregorianDay)
        return fail(TDateError::BetweenCalendars);
    dayNumber = julianCalendar ? v.Julian : v.Gregorian;
    if (error)
        *error = TDateError::None;
    return true;
}

// Reverses ComputeDayValues by splitting the day number into March-based years and then months.
// Below FirstGregorianDay the number is read as Julian; otherwise it is read as Gregorian, with
// 400-year cycles of 146097 days.
bool DecodePlainDayNumber(int32_t dayNumber, int &day, int &month, int &year, bool &ad)
{
    int64_t c, e;
    if (int64_t(dayNumber) < int64_t(FirstGregorianDay)) {
        const int64_t d0 = int64_t(dayNumber) + 305; // days since 1 March of internal year 0
        if (d0 < 0)
            return false;
        // For 4383001, d0 is 4383306, c is 12000 and e is 306. Then m is 10, which gives 1 January
        // of internal year 12001, that is AD 1.
        c = (4 * d0 + 3) / 1461;
        e = d0 - 1461 * c / 4;
    } else {
        const int64_t d0 = int64_t(dayNumber) + 213;
        if (d0 < 0)
            return false;
        // For 5022799, b is 137, r is 19190, d is 52, e is 197 and c is 13752. Then m is 6, which
        // gives 14 September 1752.
        const int64_t b = (4 * d0 + 3) / 146097;
        const int64_t r = d0 - 146097 * b / 4;
        const int64_t d = (4 * r + 3) / 1461;
        e = r - 1461 * d / 4;
        c = 100 * b + d;
    }
    const int64_t m = (5 * e + 2) / 153; // March = 0
    day = int(e - (153 * m + 2) / 5 + 1);
    month = int((m + 2) % 12 + 1);
    // January and February (m 10 and 11) belong to the next year in the March-based count, hence
    // the added one.
    const int64_t internal = c + (m + 1) / 11;
    if (internal > 12000) {
        ad = true;
        // A year above 9999 in either era makes the decode fail.
        if (internal - 12000 > 9999)
            return false;
        year = int(internal - 12000);
    } else {
        ad = false;
        if (12001 - internal > 9999)
            return false;
        year = int(12001 - internal);
    }
    return true;
}

// ParseDate moves AFT dates one day later and BEF dates one day earlier, and this step undoes that
// shift. The clamp keeps the shift from wrapping at the ends of int32.
static int32_t PlainDayNumber(const GenDate &date)
{
    int64_t n = date.DayNumber;
    if (date.Qualifier == QualAfter)
        n -= 1;
    else if (date.Qualifier == QualBefore)
        n += 1;
    return int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

bool DecodeDayNumber(const GenDate &date, int &day, int &month, int &year, bool &ad)
{
    if (date.IsPhrase())
        return false;
    return DecodePlainDayNumber(PlainDayNumber(date), day, month, year, ad);
}

// Day number 1 counts as a Sunday, so 4383001 (1 Jan AD 1) gives 7, Saturday. In C++ the remainder
// of a negative number is negative, hence the correction.
int WeekdayOfDayNumber(int32_t plainDayNumber)
{
    int64_t r = (int64_t(plainDayNumber) - 1) % 7;
    if (r < 0)
        r += 7;
    return int(r) + 1;
}

int WeekdayOf(const GenDate &date) { return WeekdayOfDayNumber(PlainDayNumber(date)); }

// ---------------------------------------------------------------------------------------------
// Parsing

void ClearDate(GenDate &date)
{
    // A cleared date has its year unknown, and FormatDate shows such a date as its error text.
    date.DayNumber = FirstDayNumber;
    date.Phrase.clear();
    date.Qualifier = QualNone;
    date.DayUnknown = 1;
    date.MonthUnknown = 1;
    date.YearUnknown = 1;
}

// The steps run in a fixed order: trim, phrase, qualifier word, era suffix, separators, layout,
// parts, ranges and then encoding. The first step that fails decides the error, so a text with
// three separators reports that even under an output-only layout.
bool ParseDate(GenDate &date, QStringView text, QString &errorText, const TQualifierWords &qualifiers,
               const TDayNameTable &, const TMonthTable &months, bool required, const DateFormat &inputFormat,
               TDateError *errorOut)
{
    const QChar sep = inputFormat.Separator;
    auto fail = [&](TDateError e) {
        errorText = DateErrorText(e, sep);
        if (errorOut)
            *errorOut = e;
        return false;
    };

    ClearDate(date);
    QStringView s = TrimView(text);
    // Empty text is accepted when it is not required, and the date stays cleared.
    if (s.isEmpty()) {
        if (required)
            return fail(TDateError::EntryRequired);
        if (errorOut)
            *errorOut = TDateError::None;
        return true;
    }

    // A leading apostrophe marks free text. No qualifier or era is read from it, and at most
    // MaxPhraseLength characters after the apostrophe are kept.
    if (s[0] == u'\'') {
        if (s.size() == 1)
            return fail(TDateError::PhraseEmpty);
        date.Phrase = s.mid(1, MaxPhraseLength).toString();
        date.DayNumber = NoDateValue;
        if (errorOut)
            *errorOut = TDateError::None;
        return true;
    }

    int qualifierLength = 0;
    // For example, with the GEDCOM words "abt 5 Jun 1900" yields About and parsing continues with
    // "5 Jun 1900".
    const int qualifier = qualifiers.MatchPrefix(s, qualifierLength);
    if (qualifier != QualNone)
        s = TrimView(s.mid(qualifierLength));

    bool ad = true;
    // The length tests keep a bare suffix such as "BC" from being stripped to nothing. No blank is
    // needed before the suffix, so "44BC" works.
    if (s.size() > 2 && EndsWithFolded(s, "BC", 2)) {
        ad = false;
        s = TrimView(s.left(s.size() - 2));
    } else if (s.size() > 4 && EndsWithFolded(s, "B.C.", 4)) {
        ad = false;
        s = TrimView(s.left(s.size() - 4));
    } else if (s.size() > 2 && EndsWithFolded(s, "AD", 2)) {
        s = TrimView(s.left(s.size() - 2));
    } else if (s.size() > 4 && EndsWithFolded(s, "A.D.", 4)) {
        s = TrimView(s.left(s.size() - 4));
    }

    // Separators: at most two, each with something on both sides.
    qsizetype sepPos[2] = {-1, -1};
    int sepCount = 0;
    // Every separator is counted but only the first two positions are kept, since three or more
    // fail anyway.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == sep) {
            if (sepCount < 2)
                sepPos[sepCount] = i;
            ++sepCount;
        }
    }
    if (sepCount >= 3)
        return fail(TDateError::TooManySeparators);
    if (sepCount > 0) {
        // Nothing may come before the first separator, two separators may not be adjacent, and the
        // second may not end the text.
        if (sepPos[0] == 0 || (sepCount == 2 && (sepPos[1] == sepPos[0] + 1 || sepPos[1] == s.size() - 1)))
            return fail(TDateError::NothingBetweenSeparators);
    }

    const int fmt = inputFormat.FormatIndex;
    // Only layouts 0 to 5 (InputDateFormatCount) can be read; the rest are used only for output.
    if (fmt > 5)
        return fail(TDateError::FormatInvalid);

    QStringView parts[3];
    int partCount = sepCount + 1;
    if (sepCount == 0) {
        parts[0] = s;
    } else if (sepCount == 1) {
        parts[0] = TrimView(s.left(sepPos[0]));
        parts[1] = TrimView(s.mid(sepPos[0] + 1));
    } else {
        parts[0] = TrimView(s.left(sepPos[0]));
        parts[1] = TrimView(s.mid(sepPos[0] + 1, sepPos[1] - sepPos[0] - 1));
        parts[2] = TrimView(s.mid(sepPos[1] + 1));
    }

    // Text holding only a qualifier word, such as "ABT", is empty by now.
    if (s.isEmpty())
        return fail(TDateError::YearMissing);

    // Which part is which, by layout: year, month, day (-1 = absent).
    int yearIdx, monthIdx = -1, dayIdx = -1;
    const bool yearFirst = fmt >= 4;
    // One part is always the year, and two parts are month and year in the layout's order; only
    // three parts place a day. Under layout 1, "Jun 1900" is read as month then year, and under
    // layout 5, "1900 Jun" is read as year then month.
    if (partCount == 1) {
        yearIdx = 0;
    } else if (partCount == 2) {
        yearIdx = yearFirst ? 0 : 1;
        monthIdx = yearFirst ? 1 : 0;
    } else if (fmt == 0 || fmt == 1) {
        dayIdx = 0, monthIdx = 1, yearIdx = 2;
    } else if (fmt == 2 || fmt == 3) {
        monthIdx = 0, dayIdx = 1, yearIdx = 2;
    } else {
        yearIdx = 0, monthIdx = 1, dayIdx = 2;
    }
    // Layouts 1, 3 and 5 spell out the month; the even ones give it as a number.
    const bool monthByName = (fmt % 2) == 1;

    int year = 1, month = 1, day = 1;
    if (!ParseWholeNumber(parts[yearIdx], year))
        return fail(TDateError::InvalidDate);
    date.YearUnknown = 0;
    // A month or day written as question marks stays unknown and keeps the value 1 for encoding.
    // So "? Jun 1900" encodes as 1 June 1900 with DayUnknown set.
    if (monthIdx >= 0 && !AllQuestionMarks(parts[monthIdx])) {
        if (monthByName) {
            // A -1 from an unmatched name is caught by the month range check below.
            month = months.MatchName(parts[monthIdx]);
        } else if (!ParseWholeNumber(parts[monthIdx], month)) {
            return fail(TDateError::InvalidDate);
        }
        date.MonthUnknown = 0;
    }
    if (dayIdx >= 0 && !AllQuestionMarks(parts[dayIdx])) {
        if (!ParseWholeNumber(parts[dayIdx], day))
            return fail(TDateError::InvalidDate);
        date.DayUnknown = 0;
    }

    if (year < 1 || year > 9999)
        return fail(TDateError::YearInvalid);
    if (month < 1 || month > 12)
        return fail(TDateError::MonthInvalid);
    if (day < 1 || day > 31)
        return fail(TDateError::DayInvalid);

    int32_t n = 0;
    TDateError e = TDateError::None;
    if (!EncodeDayNumber(day, month, year, ad, n, &e))
        return fail(e);
    // AFT adds one day and BEF takes one away, so such dates sort just after or just before the
    // plain day; DecodeDayNumber and WeekdayOf undo this. ABT and EST keep the plain day.
    if (qualifier == QualAfter)
        n += 1;
    else if (qualifier == QualBefore)
        n -= 1;
    date.DayNumber = n;
    date.Qualifier = uint8_t(qualifier);
    if (errorOut)
        *errorOut = TDateError::None;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Formatting

namespace {

// Only 0 to 9 get the zero, so with zeros on, day and month always have two digits.
void AppendNumber(QString &out, int value, bool leadingZero)
{
    if (leadingZero && value >= 0 && value < 10)
        out += u'0';
    out += QString::number(value);
}

} // namespace

QString FormatDate(const GenDate &date, int maxLength, const TMonthTable &months, bool editable,
                   const TQualifierWords &qualifiers, const TDayNameTable &dayNames, const DateFormat &format)
{
    // A negative length becomes 0, and anything over MaxDateTextLength is capped.
    const int limit = std::clamp(maxLength, 0, MaxDateTextLength);
    if (date.IsPhrase()) {
        // The apostrophe comes on top of the limit so that an edited phrase keeps every character.
        const QString phrase = date.Phrase.left(limit);
        return editable ? QStringLiteral("'") + phrase : phrase;
    }
    int day = 0, month = 0, year = 0;
    bool ad = true;
    // A date whose year is unknown, a cleared one included, gives the error text, and so does a
    // day number that does not decode.
    if (date.YearUnknown || !DecodeDayNumber(date, day, month, year, ad))
        return QStringLiteral("**Error").left(limit);

    // An out-of-range layout index is clamped rather than rejected.
    const int fmt = std::clamp<int>(format.FormatIndex, 0, DateFormatCount - 1);
    const QChar sep = format.Separator;
    const bool zeros = format.LeadingZeros != 0;
    const bool dayKnown = !date.DayUnknown;
    const bool monthKnown = !date.MonthUnknown;

    QString out;
    out.reserve(40);
    // Qualifier 4 (none) and any qualifier with an empty word add nothing.
    if (date.Qualifier < QualNone && !qualifiers.Word(date.Qualifier).isEmpty()) {
        out += qualifiers.Word(date.Qualifier);
        out += u' ';
    }

    // Components of the layout in order; the year is handled by position.
    enum Comp { W, D, MM, MMM, MMMM, Y };
    // There is one entry per pattern in Patterns, in the same order.
    static const std::vector<Comp> Layouts[DateFormatCount] = {
        {D, MM, Y},   {D, MMM, Y},      {MM, D, Y},      {MMM, D, Y}, {Y, MM, D},
        {Y, MMM, D},  {D, MMMM, Y},     {MMMM, D, Y},    {W, D, MMMM, Y},
        {W, MMMM, D, Y}, {MMM, Y},      {Y, MMM},        {Y},
    };
    // Layouts 10 and 11 show only month and year.
    const bool monthOptional = fmt == 10 || fmt == 11;
    // Returns false when a component is left out, and the layout loop then writes neither that
    // component nor its separator.
    auto componentText = [&](Comp c, QString &text) -> bool {
        switch (c) {
        case W:
            if (!dayKnown || !monthKnown)
                return false;
            text = dayNames.Name(WeekdayOf(date));
            return true;
        case D:
            if (!dayKnown)
                return false;
            AppendNumber(text, day, zeros);
            return true;
        case MM:
        case MMM:
        case MMMM:
            // An unknown month is shown as "?" only next to a known day, as in "5 ? 1900". When
            // the day is also unknown, or in a month-year layout, it is left out.
            if (!monthKnown) {
                if (!dayKnown || monthOptional)
                    return false;
                text = QStringLiteral("?");
                return true;
            }
            if (c == MM)
                AppendNumber(text, month, zeros);
            else if (c == MMM)
                text = months.Name(month).left(3);
            else
                text = months.Name(month);
            return true;
        case Y:
            text = QString::number(year);
            return true;
        }
        return false;
    };

    const std::vector<Comp> &layout = Layouts[fmt];
    const bool yearFirst = layout.front() == Y;
    bool first = true;
    // Year-first layouts put the separator before each later component. The other layouts put it
    // after every component except the year, which comes last in them. With layout 0, '/' and
    // zeros, 5 June 1900 gives "05/06/1900". With layout 1 and the GEDCOM months, an unknown day
    // gives "JUN 1900".
    for (Comp c : layout) {
        QString text;
        if (!componentText(c, text))
            continue;
        if (yearFirst) {
            if (!first)
                out += sep;
            out += text;
        } else {
            out += text;
            if (c != Y)
                out += sep;
        }
        first = false;
    }
    // " BC" follows any layout, and then the whole text, qualifier word included, is cut to the
    // limit.
    if (!ad)
        out += QStringLiteral(" BC");
    if (out.size() > limit)
        out.truncate(limit);
    return out;
}

// Each space in the pattern becomes the separator, so layout 0 with '/' gives "DD/MM/YYYY".
QString DateFormatPattern(int formatIndex, QChar separator)
{
    if (formatIndex < 0 || formatIndex >= DateFormatCount)
        return QString();
    QString p = QString::fromLatin1(Patterns[formatIndex]);
    p.replace(u' ', separator);
    return p;
}

// Reverses DateFormatPattern: lengths must agree and letters must match exactly. Whatever
// character stands at the first separator position becomes the separator, and every later
// separator position must repeat it. For example, "DD/MM/YYYY" gives layout 0 and '/'.
bool MatchDateFormatPattern(QStringView text, int &formatIndex, QChar &separator)
{
    for (int i = 0; i < DateFormatCount; ++i) {
        const QLatin1StringView p(Patterns[i]);
        if (p.size() != text.size())
            continue;
        bool ok = true;
        bool haveSep = false;
        QChar found;
        for (qsizetype k = 0; k < p.size() && ok; ++k) {
            if (p[k] == u' ') {
                if (!haveSep) {
                    found = text[k];
                    haveSep = true;
                } else {
                    ok = text[k] == found;
                }
            } else {
                ok = text[k] == p[k];
            }
        }
        if (ok) {
            formatIndex = i;
            if (haveSep) // a layout without separators keeps the one already chosen
                separator = found;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Storage

void StoreGenDate(const GenDate &date, uint8_t *out)
{
    // The record holds the little-endian day number in bytes 0 to 3 and the phrase length in byte
    // 4. From byte 5 come up to 60 code-page 1252 bytes, padded with zeros. Then follow the
    // qualifier, the three unknown flags and a zero at byte 69. out must hold GenDateStorageSize
    // bytes.
    const uint32_t n = uint32_t(date.DayNumber);
    out[0] = uint8_t(n & 0xFF);
    out[1] = uint8_t((n >> 8) & 0xFF);
    out[2] = uint8_t((n >> 16) & 0xFF);
    out[3] = uint8_t((n >> 24) & 0xFF);
    // A phrase longer than 60 characters is cut when stored.
    const qsizetype len = std::min<qsizetype>(date.Phrase.size(), MaxPhraseLength);
    out[4] = uint8_t(len);
    for (qsizetype i = 0; i < MaxPhraseLength; ++i)
        out[5 + i] = i < len ? cp1252::FromUnicode(date.Phrase[i].unicode()) : 0;
    out[65] = date.Qualifier;
    out[66] = date.DayUnknown ? 1 : 0;
    out[67] = date.MonthUnknown ? 1 : 0;
    out[68] = date.YearUnknown ? 1 : 0;
    out[69] = 0;
}

QByteArray GenDateToBytes(const GenDate &date)
{
    // StoreGenDate writes all 70 bytes, so the array need not be zeroed first.
    QByteArray b(GenDateStorageSize, Qt::Uninitialized);
    StoreGenDate(date, reinterpret_cast<uint8_t *>(b.data()));
    return b;
}

bool LoadGenDate(GenDate &date, const uint8_t *data, qsizetype length)
{
    // Every rejection below returns before any field is set, so a rejected buffer leaves the date
    // cleared.
    ClearDate(date);
    // Bytes beyond the first 70 are ignored.
    if (!data || length < GenDateStorageSize)
        return false;
    const int len = data[4];
    // A length byte over 60 or a qualifier above QualNone makes the record malformed. Any non-zero
    // flag byte reads as 1.
    if (len > MaxPhraseLength || data[65] > QualNone)
        return false;
    date.DayNumber = int32_t(uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) |
                             (uint32_t(data[3]) << 24));
    date.Phrase = cp1252::Decode(reinterpret_cast<const char *>(data + 5), len);
    date.Qualifier = data[65];
    date.DayUnknown = data[66] ? 1 : 0;
    date.MonthUnknown = data[67] ? 1 : 0;
    date.YearUnknown = data[68] ? 1 : 0;
    return true;
}

bool GenDateFromBytes(GenDate &date, const QByteArray &bytes)
{
    return LoadGenDate(date, reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Calendar change

TCalendarChangeError ValidateCalendarChange(QStringView lastJulianText, QStringView firstGregorianText,
                                            const TQualifierWords &qualifiers, const TMonthTable &months,
                                            int32_t &lastJulian, int32_t &firstGregorian, QString &errorText)
{
    // With both bounds at LowestDayNumber, every date counts as Gregorian and none falls between
    // calendars. Both texts therefore get Gregorian-count day numbers, the form LastJulianDay is
    // kept in. The previous settings come back when the scope ends.
    TCalendarChangeScope everyDayGregorian(LowestDayNumber, LowestDayNumber);
    // Layout 1 with a space reads text such as "2 Sep 1752".
    const DateFormat fmt{1, u' ', 0};
    GenDate last, first;
    const TQualifierWords &words = qualifiers;
    if (!ParseDate(last, lastJulianText, errorText, words, GedcomDayNames(), months, true, fmt))
        return TCalendarChangeError::LastJulianUnparsable;
    if (!ParseDate(first, firstGregorianText, errorText, words, GedcomDayNames(), months, true, fmt))
        return TCalendarChangeError::FirstGregorianUnparsable;
    errorText.clear();
    // AFT and BEF shift the day number, so only unqualified, fully known dates are accepted.
    auto exact = [](const GenDate &d) {
        return !d.IsPhrase() && d.Qualifier == QualNone && !d.DayUnknown && !d.MonthUnknown && !d.YearUnknown;
    };
    if (!exact(last))
        return TCalendarChangeError::LastJulianNotExact;
    if (!exact(first))
        return TCalendarChangeError::FirstGregorianNotExact;
    if (int64_t(last.DayNumber) >= int64_t(first.DayNumber))
        return TCalendarChangeError::NotInOrder;
    // With the English defaults the gap is 5022799 - 5022787 = 12 days.
    if (int64_t(first.DayNumber) - int64_t(last.DayNumber) > 20)
        return TCalendarChangeError::GapTooLarge;
    lastJulian = last.DayNumber;
    firstGregorian = first.DayNumber;
    return TCalendarChangeError::None;
}

QString CalendarChangeDateText(int32_t gregorianDayNumber, const TMonthTable &months)
{
    // Setting FirstGregorianDay to 1 sends every day number from 1 upward through the Gregorian
    // decode. So 5022787 shows as "2 SEP 1752" with the GEDCOM months.
    TCalendarChangeScope everyDayGregorian(1, LastJulianDay);
    GenDate d;
    d.DayNumber = gregorianDayNumber;
    d.Qualifier = QualNone;
    d.DayUnknown = d.MonthUnknown = d.YearUnknown = 0;
    return FormatDate(d, MaxDateTextLength, months, false, GedcomQualifierWords(), GedcomDayNames(),
                      DateFormat{1, u' ', 0});
}
