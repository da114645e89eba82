/*
 * Exercises the GenDate record from end to end. Typed text is parsed into a day number with a
 * qualifier, unknown-part flags and a phrase, then formatted back in thirteen layouts. Day numbers
 * are decoded and encoded across a Julian to Gregorian calendar change, and the tests also cover
 * the 70-byte storage record, calendar-change validation, the command-line date command and
 * language reloading. The Parse and Format helpers fix the word tables, so most tests vary only
 * the text and the DateFormat. The calendar-change globals are changed inside TCalendarChangeScope
 * objects, except in the language test, which relies on LoadLanguageTable to put the defaults
 * back.
 */
#include "cli/CliCommand.h"
#include "data/DateWords.h"
#include "data/GenDate.h"
#include "messages/MessageCatalogue.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Formatting uses the user's month table, so months show in the language's spelling, such as "Jan"
// or "March", while Parse reads with the GEDCOM table.
const TMonthTable &Months() { return UserMonthTable(); }

struct Parsed
{
    bool Ok;
    GenDate Date;
    QString Error;
};

// Parses with the GEDCOM qualifier words, day names and month table. The default format is layout
// 1 (day, month name, year) with a blank separator and no leading zeros, and an empty entry is
// allowed unless required is set.
Parsed Parse(const QString &text, DateFormat fmt = {1, u' ', 0}, bool required = false)
{
    Parsed p;
    p.Ok = ParseDate(p.Date, text, p.Error, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), required, fmt);
    return p;
}

// Formats at a width of 60 with the GEDCOM qualifier words but the user's month and day names.
// Editable output is the form ParseDate reads back, such as a phrase with its leading apostrophe.
QString Format(const GenDate &d, DateFormat fmt = {1, u' ', 0}, bool editable = false)
{
    return FormatDate(d, 60, Months(), editable, GedcomQualifierWords(), UserDayNames(), fmt);
}

// A failed parse is reported at the caller's test, but whatever day number the record then holds
// is still returned, so the comparison that follows fails too.
int32_t DayNumberOf(const QString &text)
{
    const Parsed p = Parse(text);
    EXPECT_TRUE(p.Ok) << qPrintable(text) << ": " << qPrintable(p.Error);
    return p.Date.DayNumber;
}

// The English calendar change is the default; tests that change it restore it.
struct DanishCalendar : TCalendarChangeScope
{
    // The two values are the pair that ValidateCalendarChange yields for 3 Mar 1700 as the first
    // Gregorian day and 18 Feb 1700 as the last Julian day, given in the order first, last.
    DanishCalendar() : TCalendarChangeScope(5003611, 5003598) {}
};

// The shared test data lies beside the checkout; a worktree sits one folder deeper.
QString SharedTestDataDir(const QString &sub)
{
    // Looks for sub under the path that testpaths::sharedTestData gives for an empty name, and
    // only when it is not there falls back to shared/testdata three folders above the
    // ORRIMBER_SHARED_TESTDATA path.
    QDir start(testpaths::sharedTestData(QString()));
    if (start.exists(sub))
        return start.filePath(sub);
    QDir up(QDir::cleanPath(QStringLiteral(ORRIMBER_SHARED_TESTDATA "/../../../shared/testdata")));
    return up.filePath(sub);
}

} // namespace

TEST(GenDate, ClearedRecord)
{
    GenDate d;
    d.Qualifier = 1;
    d.Phrase = u"x"_qs;
    d.DayUnknown = 0;
    // ClearDate resets the qualifier and the phrase and marks all three parts unknown, so the
    // flags sum to 3 whatever they held before.
    ClearDate(d);
    EXPECT_EQ(d.Qualifier, QualNone);
    EXPECT_TRUE(d.Phrase.isEmpty());
    EXPECT_EQ(d.DayUnknown + d.MonthUnknown + d.YearUnknown, 3);
}

TEST(GenDate, ParseErrorsAndMessages)
{
    struct Case
    {
        const char *Text;
        char Sep;
        int Layout;
        bool Required;
        // Messages are compared exactly. A day too long for an integer, as in the last case, gives
        // "Invalid date" rather than "Day invalid", and layout 6 is refused for input with "Date
        // format invalid" even though it formats. A blank entry is an error only when required.
        const char *Error;
    } cases[] = {
        {"", ' ', 1, true, "Date entry required"},
        {"   ", ' ', 1, true, "Date entry required"},
        {"'", ' ', 1, false, "Date phrase empty"},
        {"1-2-3-4", '-', 0, false, "Too many \"-\" separators"},
        {"1 2 3 4", ' ', 1, false, "Too many \" \" separators"},
        {"1--1998", '-', 0, false, "Nothing between separators"},
        {"-1998", '-', 0, false, "Nothing between separators"},
        {"1-9-", '-', 0, false, "Nothing between separators"},
        {"9-", '-', 0, false, "Invalid date"},
        {"1 X 1850", ' ', 0, false, "Invalid date"},
        {"x 1850", ' ', 0, false, "Invalid date"},
        {"? JAN ?", ' ', 1, false, "Invalid date"},
        {"1850", ' ', 6, false, "Date format invalid"},
        {"ABT", ' ', 1, false, "Year missing"},
        {"0", ' ', 1, false, "Year invalid"},
        {"10000", ' ', 1, false, "Year invalid"},
        {"1 XYZ 1850", ' ', 1, false, "Month invalid"},
        {"Ma 1850", ' ', 1, false, "Month invalid"},
        {"13-1850", '-', 0, false, "Month invalid"},
        {"32 JAN 1850", ' ', 1, false, "Day invalid"},
        {"0 JAN 1850", ' ', 1, false, "Day invalid"},
        {"31 APR 1850", ' ', 1, false, "Day invalid"},
        {"29 FEB 1900", ' ', 1, false, "Day invalid"},
        {"3 SEP 1752", ' ', 1, false, "Date does not exist. It is between the Julian/Gregorian calendar change"},
        {"99999999999 JAN 1850", ' ', 1, false, "Invalid date"},
    };
    for (const Case &c : cases) {
        const Parsed p = Parse(QString::fromUtf8(c.Text), DateFormat{uint8_t(c.Layout), QChar(c.Sep), 0}, c.Required);
        EXPECT_FALSE(p.Ok) << c.Text;
        EXPECT_EQ(p.Error, QString::fromUtf8(c.Error)) << c.Text;
    }
}

TEST(GenDate, EmptyOptionalDateIsYearless)
{
    // A blank optional entry succeeds with the year flagged unknown and the day number of 1 JAN 1
    // (4383001, as CalendarChangeIsContinuous shows), and such a record formats as "**Error".
    const Parsed p = Parse(u"  "_qs);
    ASSERT_TRUE(p.Ok);
    EXPECT_EQ(p.Date.DayNumber, 4383001);
    EXPECT_TRUE(p.Date.YearUnknown);
    EXPECT_EQ(Format(p.Date), u"**Error"_qs);
}

TEST(GenDate, CalendarChangeIsContinuous)
{
    // Under the default change, 2 SEP and 14 SEP 1752 get adjacent numbers, 5022798 and 5022799,
    // so day numbers run on without a hole while the eleven dates 3 to 13 SEP are refused.
    EXPECT_EQ(DayNumberOf(u"2 SEP 1752"_qs), 5022798);
    EXPECT_EQ(DayNumberOf(u"14 SEP 1752"_qs), 5022799);
    EXPECT_EQ(DayNumberOf(u"1 JAN 1"_qs), 4383001);
    for (int day = 3; day <= 13; ++day) {
        const Parsed p = Parse(QStringLiteral("%1 SEP 1752").arg(day));
        EXPECT_FALSE(p.Ok) << day;
    }
    // Day numbers are Julian Day Numbers plus 2661577.
    EXPECT_EQ(DayNumberOf(u"1 JAN 2000"_qs), 2451545 + 2661577);
}

TEST(GenDate, DanishCalendarLeavesAGap)
{
    DanishCalendar danish;
    // Under this change, 18 FEB 1700 is 5003608 and 3 MAR 1700 is 5003611, which leaves 5003609
    // and 5003610 between them, and every date from 19 FEB to 2 MAR fails.
    EXPECT_EQ(DayNumberOf(u"18 FEB 1700"_qs), 5003608);
    EXPECT_EQ(DayNumberOf(u"3 MAR 1700"_qs), 5003611);
    for (const char *t : {"19 FEB 1700", "28 FEB 1700", "29 FEB 1700", "1 MAR 1700", "2 MAR 1700"})
        EXPECT_FALSE(Parse(QString::fromLatin1(t)).Ok) << t;
    // The gap's day numbers decode to no date that parses back.
    GenDate d;
    // With all parts known, DecodeDayNumber still gives a day, month and year for 5003609, but
    // EncodeDayNumber refuses that date, so a gap number never round-trips.
    d.DayNumber = 5003609;
    d.YearUnknown = d.MonthUnknown = d.DayUnknown = 0;
    int day, month, year;
    bool ad;
    ASSERT_TRUE(DecodeDayNumber(d, day, month, year, ad));
    int32_t n;
    EXPECT_FALSE(EncodeDayNumber(day, month, year, ad, n));
}

TEST(GenDate, LeapYearsInBothCalendars)
{
    EXPECT_TRUE(Parse(u"29 FEB 1700"_qs).Ok);  // Julian
    EXPECT_FALSE(Parse(u"29 FEB 1800"_qs).Ok); // Gregorian
    EXPECT_TRUE(Parse(u"29 FEB 2000"_qs).Ok);
    EXPECT_TRUE(Parse(u"29 FEB 1 BC"_qs).Ok);  // astronomical year 0
    // 2 BC is astronomical year -1 and 5 BC is -4, so only 5 BC is a Julian leap year. The check
    // below shows that no year zero sits between 31 DEC 1 BC and 1 JAN 1.
    EXPECT_FALSE(Parse(u"29 FEB 2 BC"_qs).Ok);
    EXPECT_TRUE(Parse(u"29 FEB 5 BC"_qs).Ok);
    EXPECT_EQ(DayNumberOf(u"31 DEC 1 BC"_qs) + 1, DayNumberOf(u"1 JAN 1"_qs));
    {
        // With both change days at LowestDayNumber, Gregorian rules hold for every date: 1700 is
        // not a leap year, 1600 is, and 5 SEP 1752 is an ordinary day.
        TCalendarChangeScope allGregorian(LowestDayNumber, LowestDayNumber);
        EXPECT_FALSE(Parse(u"29 FEB 1700"_qs).Ok);
        EXPECT_TRUE(Parse(u"29 FEB 1600"_qs).Ok);
        EXPECT_TRUE(Parse(u"5 SEP 1752"_qs).Ok);
    }
}

TEST(GenDate, QualifierShiftsSortOrderButNotText)
{
    // AFT stores the day number one day later and BEF one day earlier, so sorting by day number
    // puts them after and before the plain date. The text and the weekday still show 1 JAN 1900,
    // and the words match whatever their case.
    const Parsed aft = Parse(u"AFT 1 JAN 1900"_qs);
    const Parsed bef = Parse(u"bef 1 jan 1900"_qs);
    ASSERT_TRUE(aft.Ok && bef.Ok);
    EXPECT_EQ(aft.Date.DayNumber, DayNumberOf(u"2 JAN 1900"_qs));
    EXPECT_EQ(bef.Date.DayNumber, DayNumberOf(u"31 DEC 1899"_qs));
    EXPECT_EQ(Format(aft.Date), u"AFT 1 Jan 1900"_qs);
    EXPECT_EQ(Format(bef.Date), u"BEF 1 Jan 1900"_qs);
    EXPECT_EQ(WeekdayOf(aft.Date), WeekdayOf(Parse(u"1 JAN 1900"_qs).Date));
    // No blank is needed after the word, and the first word in order wins.
    EXPECT_EQ(Parse(u"ABT1850"_qs).Date.Qualifier, QualAbout);
    EXPECT_EQ(Parse(u"EST 1850"_qs).Date.Qualifier, QualEstimated);
    EXPECT_EQ(Parse(u"1850"_qs).Date.Qualifier, QualNone);
}

TEST(GenDate, UnknownPartsCountAsOne)
{
    // A missing day or month is stored as 1, so "1850" and "MAR 1850" share day numbers with 1 JAN
    // and 1 MAR 1850; the unknown flags record which parts were missing.
    EXPECT_EQ(DayNumberOf(u"1850"_qs), DayNumberOf(u"1 JAN 1850"_qs));
    EXPECT_EQ(DayNumberOf(u"MAR 1850"_qs), DayNumberOf(u"1 MAR 1850"_qs));
    // In layout 0 with a dash, "?-9-1998" reads day, month and year, with "?" marking the day
    // unknown, which gives the day number of 1 SEP 1998.
    const Parsed q = Parse(u"?-9-1998"_qs, DateFormat{0, u'-', 0});
    ASSERT_TRUE(q.Ok);
    EXPECT_TRUE(q.Date.DayUnknown);
    EXPECT_FALSE(q.Date.MonthUnknown);
    EXPECT_EQ(q.Date.DayNumber, DayNumberOf(u"1 SEP 1998"_qs));
}

TEST(GenDate, BeforeChristAndEraSuffixes)
{
    // "BC", "B.C." and "bc" without a blank are the same suffix. "AD" or "A.D." changes nothing,
    // and the suffix alone, lacking a year, fails.
    const Parsed a = Parse(u"44 BC"_qs), b = Parse(u"44 B.C."_qs), c = Parse(u"44bc"_qs);
    ASSERT_TRUE(a.Ok && b.Ok && c.Ok);
    EXPECT_EQ(a.Date, b.Date);
    EXPECT_EQ(a.Date, c.Date);
    EXPECT_EQ(Format(Parse(u"MAR 44 BC"_qs).Date), u"Mar 44 BC"_qs);
    EXPECT_EQ(DayNumberOf(u"1850 AD"_qs), DayNumberOf(u"1850 A.D."_qs));
    EXPECT_EQ(DayNumberOf(u"1850 AD"_qs), DayNumberOf(u"1850"_qs));
    EXPECT_FALSE(Parse(u"BC"_qs).Ok);
}

TEST(GenDate, Phrases)
{
    // A leading apostrophe makes the rest a phrase. Its day number is NoDateValue, so it cannot be
    // decoded; plain output drops the apostrophe and editable output keeps it.
    const Parsed p = Parse(u"'in his youth"_qs);
    ASSERT_TRUE(p.Ok);
    EXPECT_EQ(p.Date.DayNumber, NoDateValue);
    EXPECT_EQ(p.Date.Phrase, u"in his youth"_qs);
    EXPECT_EQ(Format(p.Date), u"in his youth"_qs);
    EXPECT_EQ(Format(p.Date, {1, u' ', 0}, true), u"'in his youth"_qs);
    int d, m, y;
    bool ad;
    EXPECT_FALSE(DecodeDayNumber(p.Date, d, m, y, ad));

    // A 60-character phrase survives editing: the apostrophe does not push out a character.
    const QString longPhrase(70, u'x');
    // Of the 70 characters, only 60 are kept in the phrase.
    const Parsed l = Parse(u"'"_qs + longPhrase);
    ASSERT_TRUE(l.Ok);
    EXPECT_EQ(l.Date.Phrase.size(), 60);
    const Parsed again = Parse(Format(l.Date, {1, u' ', 0}, true));
    EXPECT_EQ(again.Date, l.Date);
}

TEST(GenDate, MonthNamesMatchOnThreeCharacters)
{
    DateFormat fmt{1, u' ', 0};
    GenDate a, b;
    QString e;
    // Month names match on their first three characters, so "Sept" and "September" give the same
    // record with month 9.
    ASSERT_TRUE(ParseDate(a, u"Sept 1850", e, UserQualifierWords(), UserDayNames(), UserMonthTable(), true, fmt));
    ASSERT_TRUE(ParseDate(b, u"September 1850", e, UserQualifierWords(), UserDayNames(), UserMonthTable(), true, fmt));
    EXPECT_EQ(a, b);
    int d, m, y;
    bool ad;
    ASSERT_TRUE(DecodeDayNumber(a, d, m, y, ad));
    EXPECT_EQ(m, 9);
    // Non-ASCII names fold too.
    TMonthTable german = UserMonthTable();
    german.SetName(3, u"März"_qs);
    ASSERT_TRUE(ParseDate(a, u"MÄRZ 1850", e, UserQualifierWords(), UserDayNames(), german, true, fmt));
    EXPECT_FALSE(a.MonthUnknown);
}

TEST(GenDate, EmptyQualifierWordMatchesNothing)
{
    // An empty word in the first qualifier slot must not match the start of every entry, so "1850"
    // keeps QualNone.
    TQualifierWords words(u""_qs, u"AFT"_qs, u"BEF"_qs, u"EST"_qs);
    GenDate d;
    QString e;
    ASSERT_TRUE(ParseDate(d, u"1850", e, words, GedcomDayNames(), GedcomMonthTable(), true, DateFormat{}));
    EXPECT_EQ(d.Qualifier, QualNone);
}

TEST(GenDate, InputLayouts)
{
    struct Case
    {
        int Layout;
        const char *Text;
        const char *Expect; // as layout 1
    } cases[] = {
        {0, "5 3 1850", "5 Mar 1850"},  {1, "5 MAR 1850", "5 Mar 1850"}, {2, "3 5 1850", "5 Mar 1850"},
        {3, "MAR 5 1850", "5 Mar 1850"}, {4, "1850 3 5", "5 Mar 1850"}, {5, "1850 MAR 5", "5 Mar 1850"},
        {0, "3 1850", "Mar 1850"},      {4, "1850 3", "Mar 1850"},      {5, "1850 ?? 5", "5 ? 1850"},
        {0, "05 03 1850", "5 Mar 1850"},
    };
    for (const Case &c : cases) {
        const Parsed p = Parse(QString::fromLatin1(c.Text), DateFormat{uint8_t(c.Layout), u' ', 0});
        ASSERT_TRUE(p.Ok) << c.Text << qPrintable(p.Error);
        EXPECT_EQ(Format(p.Date), QString::fromLatin1(c.Expect)) << c.Text;
    }
}

TEST(GenDate, AllThirteenLayouts)
{
    const GenDate full = Parse(u"ABT 5 MAR 1850"_qs).Date;
    const GenDate noDay = Parse(u"MAR 1850"_qs).Date;
    const GenDate noMonth = Parse(u"5 ? 1850"_qs).Date;
    const GenDate yearOnly = Parse(u"44 BC"_qs).Date;
    // Layouts 6 to 9 spell the month out, and 8 and 9 add the weekday. Layouts 10 and 11 drop the
    // day, 12 keeps only the year, and a year-only BC date is "44 BC" in every layout.
    struct Case
    {
        int Layout;
        const char *Full, *NoDay, *NoMonth, *YearOnly;
    } cases[] = {
        {0, "ABT 05-03-1850", "03-1850", "05-?-1850", "44 BC"},
        {1, "ABT 05-Mar-1850", "Mar-1850", "05-?-1850", "44 BC"},
        {2, "ABT 03-05-1850", "03-1850", "?-05-1850", "44 BC"},
        {3, "ABT Mar-05-1850", "Mar-1850", "?-05-1850", "44 BC"},
        {4, "ABT 1850-03-05", "1850-03", "1850-?-05", "44 BC"},
        {5, "ABT 1850-Mar-05", "1850-Mar", "1850-?-05", "44 BC"},
        {6, "ABT 05-March-1850", "March-1850", "05-?-1850", "44 BC"},
        {7, "ABT March-05-1850", "March-1850", "?-05-1850", "44 BC"},
        {8, "ABT Tuesday-05-March-1850", "March-1850", "05-?-1850", "44 BC"},
        {9, "ABT Tuesday-March-05-1850", "March-1850", "?-05-1850", "44 BC"},
        {10, "ABT Mar-1850", "Mar-1850", "1850", "44 BC"},
        {11, "ABT 1850-Mar", "1850-Mar", "1850", "44 BC"},
        {12, "ABT 1850", "1850", "1850", "44 BC"},
    };
    for (const Case &c : cases) {
        // A third field of 1 pads the day and month to two digits, as in "05" and "03".
        const DateFormat fmt{uint8_t(c.Layout), u'-', 1};
        EXPECT_EQ(Format(full, fmt), QString::fromLatin1(c.Full)) << c.Layout;
        EXPECT_EQ(Format(noDay, fmt), QString::fromLatin1(c.NoDay)) << c.Layout;
        EXPECT_EQ(Format(noMonth, fmt), QString::fromLatin1(c.NoMonth)) << c.Layout;
        EXPECT_EQ(Format(yearOnly, fmt), QString::fromLatin1(c.YearOnly)) << c.Layout;
    }
    // Without leading zeros, and the weekday needs a whole date.
    EXPECT_EQ(Format(Parse(u"25 DEC 1999"_qs).Date), u"25 Dec 1999"_qs);
    EXPECT_EQ(Format(Parse(u"5 MAR 1850"_qs).Date, {0, u'/', 0}), u"5/3/1850"_qs);
    EXPECT_EQ(Format(Parse(u"1850"_qs).Date, {8, u' ', 0}), u"1850"_qs);
    EXPECT_EQ(Format(Parse(u"MAR 1850"_qs).Date, {6, u' ', 0}), u"March 1850"_qs);
    EXPECT_EQ(Format(Parse(u"MAR 1850"_qs).Date, {8, u' ', 0}), u"March 1850"_qs);
    // A width of 5 cuts the layout 6 text "ABT 5 March 1850" to its first five characters.
    EXPECT_EQ(FormatDate(full, 5, Months(), false, GedcomQualifierWords(), UserDayNames(), {6, u' ', 0}), u"ABT 5"_qs);
}

TEST(GenDate, WeekdaysAndDecoding)
{
    EXPECT_EQ(WeekdayOf(Parse(u"14 SEP 1752"_qs).Date), 5); // Thursday
    EXPECT_EQ(WeekdayOf(Parse(u"2 SEP 1752"_qs).Date), 4);  // Wednesday
    EXPECT_EQ(WeekdayOf(Parse(u"1 JAN 2000"_qs).Date), 7);  // Saturday
    EXPECT_EQ(WeekdayOf(Parse(u"BEF 1 JAN 2000"_qs).Date), 7);

    // Every day from 9999 BC to AD 9999 decodes to a date that encodes back to it, under each
    // language's calendar change.
    const std::pair<int32_t, int32_t> changes[] = {{5022799, 5022787}, {5003611, 5003598}, {5022967, 5022955},
                                                   {4960870, 4960859}, {LowestDayNumber, LowestDayNumber}};
    for (auto [first, last] : changes) {
        TCalendarChangeScope scope(first, last);
        int32_t lo, hi;
        // lo is 1 JAN 9999 BC (ad false) and hi is 31 DEC AD 9999, so the loop walks about 7.3
        // million day numbers for each change.
        ASSERT_TRUE(EncodeDayNumber(1, 1, 9999, false, lo));
        ASSERT_TRUE(EncodeDayNumber(31, 12, 9999, true, hi));
        int skipped = 0;
        for (int32_t n = lo; n <= hi; ++n) {
            int d, m, y;
            bool ad;
            // Every number in range must decode from the bare number; only EncodeDayNumber may
            // refuse, for gap days.
            ASSERT_TRUE(DecodePlainDayNumber(n, d, m, y, ad)) << n;
            int32_t back = 0;
            if (!EncodeDayNumber(d, m, y, ad, back)) {
                ++skipped; // day numbers inside a gap between the calendars
                continue;
            }
            ASSERT_EQ(back, n) << d << "/" << m << "/" << y << (ad ? "" : " BC");
        }
        EXPECT_LE(skipped, 20);
    }
    int d, m, y;
    bool ad;
    // Negative numbers and NoDateValue are refused rather than decoded.
    EXPECT_FALSE(DecodePlainDayNumber(-500, d, m, y, ad));
    EXPECT_FALSE(DecodePlainDayNumber(NoDateValue, d, m, y, ad));
}

TEST(GenDate, StorageLayoutByteByByte)
{
    GenDate d = Parse(u"AFT 1 JAN 1900"_qs).Date;
    // The record is 70 bytes. Bytes 0 to 3 hold the day number low byte first, byte 4 the phrase
    // length, the phrase starts at byte 5, and byte 65 holds a qualifier code, which is 1 here for
    // AFT. Bytes 66, 68 and 69 are 0 for this fully known date.
    QByteArray b = GenDateToBytes(d);
    ASSERT_EQ(b.size(), 70);
    const int32_t n = d.DayNumber;
    EXPECT_EQ(uint8_t(b[0]), n & 0xFF);
    EXPECT_EQ(uint8_t(b[3]), (n >> 24) & 0xFF);
    EXPECT_EQ(uint8_t(b[4]), 0);
    EXPECT_EQ(uint8_t(b[65]), 1);
    EXPECT_EQ(uint8_t(b[66]), 0);
    EXPECT_EQ(uint8_t(b[68]), 0);
    EXPECT_EQ(uint8_t(b[69]), 0);
    GenDate back;
    ASSERT_TRUE(GenDateFromBytes(back, b));
    EXPECT_EQ(back, d);

    // The phrase "vor dem Krieg – ë" is 17 characters, with the dash at offset 14 and the ë at 16,
    // one byte each. A phrase record stores low byte 0xFF and high byte 0x7F for its day number
    // and 4 in byte 65.
    GenDate p = Parse(u"'vor dem Krieg – ë"_qs).Date;
    b = GenDateToBytes(p);
    EXPECT_EQ(uint8_t(b[0]), 0xFF);
    EXPECT_EQ(uint8_t(b[3]), 0x7F);
    EXPECT_EQ(uint8_t(b[4]), p.Phrase.size());
    EXPECT_EQ(uint8_t(b[5 + 14]), 0x96); // en dash in Windows-1252
    EXPECT_EQ(uint8_t(b[5 + 16]), 0xEB);
    EXPECT_EQ(uint8_t(b[65]), 4);
    ASSERT_TRUE(GenDateFromBytes(back, b));
    EXPECT_EQ(back, p);

    // Malformed records are refused, not read past their end.
    EXPECT_FALSE(GenDateFromBytes(back, b.left(69)));
    // A length of 61 would run past the 60 phrase bytes that end before byte 65.
    b[4] = char(61);
    EXPECT_FALSE(GenDateFromBytes(back, b));
}

TEST(GenDate, FormatPatterns)
{
    // Patterns spell fields with W, D, M and Y. Matching returns the layout index and the
    // separator; the year-only pattern 12 has none, so sep keeps its earlier value. Mixed
    // separators and a three-letter year fail.
    EXPECT_EQ(DateFormatPattern(8, u'/'), u"WWWW/DD/MMMM/YYYY"_qs);
    EXPECT_EQ(DateFormatPattern(12, u'/'), u"YYYY"_qs);
    for (int i = 0; i < DateFormatCount; ++i) {
        int index = -1;
        QChar sep = u'x';
        ASSERT_TRUE(MatchDateFormatPattern(DateFormatPattern(i, u'.'), index, sep));
        EXPECT_EQ(index, i);
        EXPECT_EQ(sep, i == 12 ? QChar(u'x') : QChar(u'.'));
    }
    int index;
    QChar sep;
    EXPECT_FALSE(MatchDateFormatPattern(u"DD-MM/YYYY", index, sep));
    EXPECT_FALSE(MatchDateFormatPattern(u"DD MM YYY", index, sep));
}

TEST(GenDate, CalendarChangeValidation)
{
    int32_t last = 0, first = 0;
    QString err;
    const TQualifierWords &w = GedcomQualifierWords();
    const TMonthTable &m = GedcomMonthTable();
    // Arguments are the last Julian and the first Gregorian date texts. From 4 to 15 Oct the
    // numbers differ by 11; 24 Oct, a difference of 20, passes and 25 Oct fails. Equal dates are
    // out of order, and a date lacking a day or carrying a qualifier is not exact.
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"15 Oct 1582", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(first - last, 11);
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"30 Oct 1582", w, m, last, first, err),
              TCalendarChangeError::GapTooLarge);
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"24 Oct 1582", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"25 Oct 1582", w, m, last, first, err),
              TCalendarChangeError::GapTooLarge);
    EXPECT_EQ(ValidateCalendarChange(u"15 Oct 1582", u"15 Oct 1582", w, m, last, first, err),
              TCalendarChangeError::NotInOrder);
    EXPECT_EQ(ValidateCalendarChange(u"Oct 1582", u"15 Oct 1582", w, m, last, first, err),
              TCalendarChangeError::LastJulianNotExact);
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"ABT 15 Oct 1582", w, m, last, first, err),
              TCalendarChangeError::FirstGregorianNotExact);
    // An empty first date fails to parse, and err carries ParseDate's required-entry message.
    EXPECT_EQ(ValidateCalendarChange(u"4 Oct 1582", u"", w, m, last, first, err),
              TCalendarChangeError::FirstGregorianUnparsable);
    EXPECT_EQ(err, u"Date entry required"_qs);
    // The defaults of every language are accepted and give the table's day numbers.
    EXPECT_EQ(ValidateCalendarChange(u"2 Sep 1752", u"14 Sep 1752", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(last, 5022787);
    EXPECT_EQ(first, 5022799);
    EXPECT_EQ(ValidateCalendarChange(u"18 Feb 1700", u"3 Mar 1700", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(last, 5003598);
    EXPECT_EQ(first, 5003611);
    EXPECT_EQ(ValidateCalendarChange(u"17 Feb 1753", u"1 Mar 1753", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(last, 5022955);
    EXPECT_EQ(first, 5022967);
    EXPECT_EQ(ValidateCalendarChange(u"13 Feb 1583", u"24 Feb 1583", w, m, last, first, err), TCalendarChangeError::None);
    EXPECT_EQ(last, 4960859);
    EXPECT_EQ(first, 4960870);
    // The settings in force are untouched by validation.
    EXPECT_EQ(FirstGregorianDay, 5022799);
    EXPECT_EQ(CalendarChangeDateText(LastJulianDay, GedcomMonthTable()), u"2 SEP 1752"_qs);
}

TEST(GenDate, UserWordsFollowTheLanguage)
{
    // With no override, the user tables hold the English words and the default change.
    EXPECT_EQ(UserMonthTable().Name(1), u"January"_qs);
    EXPECT_EQ(UserDayNames().Name(1), u"Sunday"_qs);
    EXPECT_EQ(UserQualifierWords().Word(0), u"ABT"_qs);
    EXPECT_EQ(FirstGregorianDay, 5022799);
}

// Every DATE value of the sample files parses or fails cleanly, and whatever parses formats
// back to text that parses to the same record.
TEST(GenDate, SampleGedcomDates)
{
    const QDir dir(SharedTestDataDir(u"gedcom/dates"_qs));
    ORRIMBER_NEED_SHARED(dir.path());
    const QStringList files = dir.entryList({u"*.ged"_qs}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    int values = 0, parsed = 0;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            // Only lines whose " DATE" starts within the first four characters count, as after a
            // level number in "2 DATE"; the value is what follows those five characters.
            const qsizetype at = line.indexOf(u" DATE");
            if (at < 0 || at > 3)
                continue;
            const QString value = line.mid(at + 5).trimmed();
            ++values;
            GenDate d;
            QString err;
            // A sample that fails must still carry a message. Parsing is not required here, so
            // blank values pass with the year unknown.
            if (!ParseDate(d, value, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false,
                           GedcomDateFormat())) {
                EXPECT_FALSE(err.isEmpty()) << qPrintable(value);
                continue;
            }
            ++parsed;
            // Each layout is formatted only to show that it runs on every parsed value; the texts
            // are not checked.
            for (int layout = 0; layout < DateFormatCount; ++layout)
                FormatDate(d, 60, GedcomMonthTable(), false, GedcomQualifierWords(), GedcomDayNames(),
                           DateFormat{uint8_t(layout), u' ', 0});
            const QString again = FormatDate(d, 60, GedcomMonthTable(), true, GedcomQualifierWords(),
                                             GedcomDayNames(), GedcomDateFormat());
            // Year-unknown records format as "**Error" (see EmptyOptionalDateIsYearless), which
            // would not parse back, so they skip the round trip.
            if (d.YearUnknown)
                continue;
            GenDate d2;
            ASSERT_TRUE(ParseDate(d2, again, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(),
                                  false, GedcomDateFormat()))
                << qPrintable(value) << " -> " << qPrintable(again);
            EXPECT_EQ(d2, d) << qPrintable(value);
        }
    }
    EXPECT_GT(values, 1000);
    EXPECT_GT(parsed, 30); // most sample values are ranges, dual years or other calendars
}

TEST(GenDate, DateCommand)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The options select layout 0, a dash and leading zeros. Each input gives one JSON line with
    // the input, success, error, the record's fields and the formatted text; an unqualified date
    // reports Qualifier 4.
    const int rc = RunCli({u"date"_qs, u"--layout"_qs, u"0"_qs, u"--separator"_qs, u"-"_qs, u"--leading-zeros"_qs,
                           u"5-3-1850"_qs, u"'a \"b\""_qs},
                          out, err);
    EXPECT_EQ(rc, 0);
    const QStringList lines = outText.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"{\"input\":\"5-3-1850\",\"ok\":true,\"error\":\"\",\"DayNumber\":5058399,\"Phrase\":\"\","
                        "\"Qualifier\":4,\"DayUnknown\":0,\"MonthUnknown\":0,\"YearUnknown\":0,"
                        "\"formatted\":\"05-03-1850\"}"_qs);
    EXPECT_TRUE(lines[1].contains(u"\"Phrase\":\"a \\\"b\\\"\""_qs)) << qPrintable(lines[1]);
    outText.clear();
    // One valid and one invalid input make the exit code 1, and the failing line carries its
    // message.
    EXPECT_EQ(RunCli({u"date"_qs, u"1850"_qs, u"30 FEB 1850"_qs}, out, err), 1);
    EXPECT_TRUE(outText.contains(u"\"error\":\"Day invalid\""_qs));
}

TEST(GenDate, LanguageChangeResetsWordsAndCalendar)
{
    // User overrides, as the preferences and the settings file make them.
    UserMonthTable().SetName(3, u"Mars"_qs);
    UserQualifierWords().SetWord(0, u"CIR"_qs);
    UserDayNames().SetName(1, u"Sonntag"_qs);
    // The calendar globals are set directly, not through TCalendarChangeScope, so the
    // LoadLanguageTable call below is what brings back the default for the tests that follow.
    FirstGregorianDay = 4960870;
    LastJulianDay = 4960859;
    GenDate d;
    QString e;
    // The overridden word matches "cir" whatever its case, and layout 8 shows the weekday with the
    // overridden name for day 1.
    EXPECT_TRUE(ParseDate(d, u"cir 3 MAR 1850", e, UserQualifierWords(), UserDayNames(), UserMonthTable(), true,
                          DateFormat{}));
    EXPECT_EQ(FormatDate(d, 60, UserMonthTable(), false, UserQualifierWords(), UserDayNames(), DateFormat{8, u' ', 0}),
              u"CIR Sonntag 3 Mars 1850"_qs);
    // Loading a language table puts back that language's words and calendar change.
    ASSERT_TRUE(LoadLanguageTable(LangEnglish));
    EXPECT_EQ(UserMonthTable().Name(3), u"March"_qs);
    EXPECT_EQ(UserQualifierWords().Word(0), u"ABT"_qs);
    EXPECT_EQ(UserDayNames().Name(1), u"Sunday"_qs);
    EXPECT_EQ(FirstGregorianDay, 5022799);
    EXPECT_EQ(LastJulianDay, 5022787);
}

// Whatever is typed either fails with a message or gives a date that its own text, in the same
// layout, reads back to unchanged.
TEST(GenDate, RandomInputRoundTrips)
{
    const QString alphabet = u"0123456789 -/?'ABCDEFJMNOSTUVabcdeflnoprstuvy.ÄéØ\t"_qs;
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed types the same entries on every run. The
    // top 24 bits are returned because the low bits of such a generator repeat with short periods.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const QString words[] = {u"ABT "_qs, u"AFT "_qs, u"BEF "_qs, u"EST "_qs, u"12"_qs, u"1850"_qs, u"MAR"_qs, u"BC"_qs};
    int parsed = 0;
    for (int i = 0; i < 100000; ++i) {
        QString text;
        // Entries have up to 15 pieces, each a whole word from words one time in three and
        // otherwise one character of alphabet. Formats cover input layouts 0 to 5, both separators
        // and both zero settings, and whether an entry is required is random too.
        const int len = int(next() % 16);
        for (int k = 0; k < len; ++k)
            text += (next() % 3 == 0) ? words[next() % 8] : QString(alphabet[next() % alphabet.size()]);
        const DateFormat fmt{uint8_t(next() % 6), (next() % 2) ? u' ' : u'-', uint8_t(next() % 2)};
        GenDate d;
        QString err;
        if (!ParseDate(d, text, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), next() % 2, fmt)) {
            ASSERT_FALSE(err.isEmpty()) << qPrintable(text);
            continue;
        }
        // Year-unknown results are skipped since they format as "**Error".
        if (d.YearUnknown)
            continue;
        ++parsed;
        const QString shown = FormatDate(d, 60, GedcomMonthTable(), true, GedcomQualifierWords(), GedcomDayNames(), fmt);
        GenDate again;
        ASSERT_TRUE(ParseDate(again, shown, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), true, fmt))
            << qPrintable(text) << " -> " << qPrintable(shown) << ": " << qPrintable(err);
        EXPECT_EQ(again, d) << qPrintable(text) << " -> " << qPrintable(shown);
    }
    // More than 500 entries must parse with a known year, so the round trip is really exercised.
    EXPECT_GT(parsed, 500);
}
