#pragma once
// Genealogical dates: a record that holds partial, qualified, BC and phrase dates, the parser
// for typed and imported text, the thirteen output layouts and the continuous day count across
// the Julian-Gregorian change.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// The day number of a phrase date; phrases sort after every real date.
constexpr int32_t NoDateValue = 2147483647;
// Makes every date count as Gregorian while the calendar-change dates are parsed.
constexpr int32_t LowestDayNumber = -2147483647;
// Day number of 1 January AD 1 (Julian).
constexpr int32_t FirstDayNumber = 4383001;
// Size of the stored form of a GenDate.
constexpr int GenDateStorageSize = 70;
constexpr int MaxPhraseLength = 60;
constexpr int MaxDateTextLength = 60;

enum TDateQualifier : uint8_t { QualAbout = 0, QualAfter = 1, QualBefore = 2, QualEstimated = 3, QualNone = 4 };

struct GenDate
{
    int32_t DayNumber = FirstDayNumber;
    QString Phrase;                 // at most 60 characters; empty for a calendar date
    uint8_t Qualifier = QualNone;
    uint8_t DayUnknown = 1;
    uint8_t MonthUnknown = 1;
    uint8_t YearUnknown = 1;

    bool IsPhrase() const { return !Phrase.isEmpty(); }
    bool operator==(const GenDate &) const = default;
};

// The first day of the Gregorian calendar, and the last Julian day expressed as the day number
// the same day, month and year would have in the Gregorian calendar. Process-wide.
extern int32_t FirstGregorianDay;
extern int32_t LastJulianDay;

// Holds both calendar-change settings for a scope and restores them afterwards.
class TCalendarChangeScope
{
public:
    TCalendarChangeScope(int32_t firstGregorian, int32_t lastJulian)
        : SavedFirst(FirstGregorianDay), SavedLast(LastJulianDay)
    {
        FirstGregorianDay = firstGregorian;
        LastJulianDay = lastJulian;
    }
    ~TCalendarChangeScope()
    {
        FirstGregorianDay = SavedFirst;
        LastJulianDay = SavedLast;
    }
    TCalendarChangeScope(const TCalendarChangeScope &) = delete;
    TCalendarChangeScope &operator=(const TCalendarChangeScope &) = delete;

private:
    int32_t SavedFirst, SavedLast;
};

// Twelve months, January first: the days in a common year and the name (at most 20 characters).
class TMonthTable
{
public:
    static constexpr int MaxNameLength = 20;
    TMonthTable();
    explicit TMonthTable(const std::array<QString, 12> &names);

    int Days(int month) const { return DaysInMonth[month - 1]; }      // month 1..12
    const QString &Name(int month) const { return Names[month - 1]; } // month 1..12
    void SetName(int month, const QString &name);
    // Month 1..12 whose name's first three characters match those of text, or -1.
    int MatchName(QStringView text) const;

private:
    static const uint8_t DaysInMonth[12];
    std::array<QString, 12> Names;
    std::array<std::array<char16_t, 3>, 12> Keys{}; // case-folded first three characters
    std::array<uint8_t, 12> KeyLength{};
};

// Seven day names, Sunday first (weekday index 1 to 7).
class TDayNameTable
{
public:
    static constexpr int MaxNameLength = 20;
    TDayNameTable();
    explicit TDayNameTable(const std::array<QString, 7> &names);
    const QString &Name(int weekday) const { return Names[weekday - 1]; } // 1..7
    void SetName(int weekday, const QString &name);

private:
    std::array<QString, 7> Names;
};

// The words for about, after, before and estimated; entry 4 (no qualifier) is always empty.
class TQualifierWords
{
public:
    TQualifierWords();
    TQualifierWords(const QString &about, const QString &after, const QString &before, const QString &estimated);
    const QString &Word(int qualifier) const { return Words[qualifier]; }
    void SetWord(int qualifier, const QString &word); // 0..3
    // Qualifier 0..3 whose word begins text (case-insensitive), QualNone when none does;
    // length receives the length of the matched word.
    int MatchPrefix(QStringView text, int &length) const;

private:
    std::array<QString, 5> Words;
    std::array<QString, 4> Folded;
};

struct DateFormat
{
    uint8_t FormatIndex = 1; // 0..12
    QChar Separator = u' ';
    uint8_t LeadingZeros = 0;
    bool operator==(const DateFormat &) const = default;
};
constexpr int DateFormatCount = 13;
constexpr int InputDateFormatCount = 6;

// Why a parse failed; DateErrorText gives the message.
enum class TDateError {
    None,
    EntryRequired,
    PhraseEmpty,
    TooManySeparators,
    NothingBetweenSeparators,
    InvalidDate,
    FormatInvalid,
    YearMissing,
    YearInvalid,
    MonthInvalid,
    DayInvalid,
    BetweenCalendars,
};
QString DateErrorText(TDateError error, QChar separator);

// The fixed GEDCOM tables ("JAN".."DEC"; "ABT", "AFT", "BEF", "EST") and the English day names.
const TMonthTable &GedcomMonthTable();
const TQualifierWords &GedcomQualifierWords();
const TDayNameTable &GedcomDayNames();
// The GEDCOM reader's input format: layout 1, a space, no leading zeros.
inline DateFormat GedcomDateFormat() { return DateFormat{1, u' ', 0}; }

void ClearDate(GenDate &date);

// Parses text into date. On failure returns false, sets errorText and error (when given).
// The day names are accepted for symmetry with FormatDate and not used.
bool ParseDate(GenDate &date, QStringView text, QString &errorText, const TQualifierWords &qualifiers,
               const TDayNameTable &dayNames, const TMonthTable &months, bool required,
               const DateFormat &inputFormat, TDateError *error = nullptr);

// Text of a date in the given layout; at most min(maxLength, 60) characters. With editable set,
// a phrase date gets a leading apostrophe so that it parses back to the same phrase.
QString FormatDate(const GenDate &date, int maxLength, const TMonthTable &months, bool editable,
                   const TQualifierWords &qualifiers, const TDayNameTable &dayNames, const DateFormat &format);

// Day number of a plain (unqualified) date, or false when the date does not exist in the
// calendar in force for it (error tells why).
bool EncodeDayNumber(int day, int month, int year, bool ad, int32_t &dayNumber, TDateError *error = nullptr);
// Day, month, year and era of a plain day number (no qualifier shift); false when out of range.
bool DecodePlainDayNumber(int32_t dayNumber, int &day, int &month, int &year, bool &ad);
// The same for a date record: undoes the AFT/BEF shift first; false for a phrase date.
bool DecodeDayNumber(const GenDate &date, int &day, int &month, int &year, bool &ad);
// 1 = Sunday ... 7 = Saturday.
int WeekdayOf(const GenDate &date);
int WeekdayOfDayNumber(int32_t plainDayNumber);
bool IsLeapYear(int year, bool ad, bool gregorian);

QString DateFormatPattern(int formatIndex, QChar separator);
bool MatchDateFormatPattern(QStringView text, int &formatIndex, QChar &separator);

// The stored 70-byte form, written and read byte by byte.
void StoreGenDate(const GenDate &date, uint8_t *out70);
QByteArray GenDateToBytes(const GenDate &date);
// False (and a cleared date) when the bytes are not a well-formed record.
bool LoadGenDate(GenDate &date, const uint8_t *data, qsizetype length);
bool GenDateFromBytes(GenDate &date, const QByteArray &bytes);

// Checks the calendar-change dates as the preferences dialog does: both parsed with layout 1,
// each a plain exact day, the last Julian day before the first Gregorian day and at most 20
// days before it.
enum class TCalendarChangeError {
    None,
    LastJulianUnparsable,   // errorText holds the parser's message
    FirstGregorianUnparsable,
    LastJulianNotExact,
    FirstGregorianNotExact,
    NotInOrder,
    GapTooLarge,
};
TCalendarChangeError ValidateCalendarChange(QStringView lastJulianText, QStringView firstGregorianText,
                                            const TQualifierWords &qualifiers, const TMonthTable &months,
                                            int32_t &lastJulian, int32_t &firstGregorian, QString &errorText);
// LastJulianDay shown as a date: decoded with every day counted as Gregorian.
QString CalendarChangeDateText(int32_t gregorianDayNumber, const TMonthTable &months);
