/*
 * Tests format expansion, text replacements, format checking and the standard formats against a
 * small database fixture that holds People, Families, Notes and UFields tables. ExpandFormatTest
 * opens all four tables, and its Expand helper moves the chosen table onto one record before the
 * shared TFormatExpander fills in the format. The case-table tests reset the expander's settings
 * before each case, so a case only sees the settings its own tuner sets. The remaining tests call
 * ApplyReplacements, ValidateFormat, FormatFieldList and the data-type helpers directly, with no
 * database.
 */
#include "FormatDb.h"
#include "generate/DataFormat.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct FormatCase
{
    const char *Name;
    QString Format;
    int Record; // person code, or family code when negative
    // Runs after Settings has been reset to its defaults, so a case only sets what differs from
    // them.
    std::function<void(TExpandSettings &)> Tune;
    QString Expected;
};

// Tuner for cases that need the default settings.
void Plain(TExpandSettings &) {}

class ExpandFormatTest : public ::testing::Test
{
protected:
    FormatDb Data;
    // Members are built in the order they are declared: the tables need Data.Db, and the expander
    // below needs Notes and UFields, so this order must be kept.
    TTable People{Data.Db, QStringLiteral("People")}, Families{Data.Db, QStringLiteral("Families")},
        Notes{Data.Db, QStringLiteral("Notes")}, UFields{Data.Db, QStringLiteral("UFields")};
    TFormatExpander Expander{Notes, UFields};

    void SetUp() override
    {
        // A table that fails to open stops the test and reports that table's last error.
        for (TTable *t : {&People, &Families, &Notes, &UFields})
            ASSERT_TRUE(t->Open()) << qPrintable(t->LastError());
    }

    // The sign of record picks the table, record type and key: 1 looks up person 1 in People, and
    // -1 looks up family 1 in Families. A failed FindKey is reported, but expansion still runs.
    QString Expand(const QString &format, int record)
    {
        TTable &t = record > 0 ? People : Families;
        const int code = record > 0 ? record : -record;
        EXPECT_TRUE(t.FindKey({code}));
        return Expander.ExpandFormat(format, t, record > 0 ? PersonRecType : FamilyRecType, code);
    }
};

// The default person-details lines joined into one format string, shared by several cases below.
const QString Details = JoinFormat(DefaultFormat(dtPersonDetails));

TEST_F(ExpandFormatTest, TableOfCases)
{
    // Builds a tuner that sets PrivacyLimit to n. In the cases below, notes and the Occupation
    // field appear only once the limit reaches their level: limit 3 adds "Second" and limit 5 adds
    // "Secret".
    const auto limit = [](int n) { return [n](TExpandSettings &s) { s.PrivacyLimit = n; }; };
    const auto keepBlank = [](TExpandSettings &s) { s.IgnoreBlankLines = false; };
    const auto birthsPrivate = [](TExpandSettings &s) { s.KeepBirthsPrivate = true; };
    // The expected texts show that lines are joined by "\r\n", blank lines are dropped unless
    // IgnoreBlankLines is off, a trailing line break is not kept, and a stray bracket ends the
    // expansion, keeping only the whole lines before it.
    const FormatCase cases[] = {
        {"literal text", u"Hello, world"_s, 1, Plain, u"Hello, world"_s},
        {"standard name, trimmed non-ASCII values", JoinFormat(DefaultFormat(dtName)), 1, Plain, u"[P1] Åsa Öberg"_s},
        {"field names are case-blind", u"<SURNAME>, <firstnames>"_s, 2, Plain, u"Ñúñez, Jörg"_s},
        {"booleans and codes", u"<Code>: <Male>/<Dead>"_s, 2, Plain, u"2: True/False"_s},
        {"dates through the stored record, layout 6", u"<Birth date>|<Death date>"_s, 1, Plain,
         u"12 March 1850|BEF 1900"_s},
        {"date layout follows the settings", u"<Birth date>"_s, 1,
         [](TExpandSettings &s) { s.OutputFormat = DateFormat{0, u'/', 1}; }, u"12/03/1850"_s},
        {"'~' companions cannot be named", u"[<Birth date~D>]"_s, 1, Plain, u""_s},
        {"person details, blank lines dropped", Details, 1, Plain, u"b. 12 March 1850 Street\r\nd. BEF 1900 "_s},
        {"person details, blank lines kept", Details, 1, keepBlank,
         u"b. 12 March 1850 Street\r\nc.  \r\nd. BEF 1900 \r\nbur.  "_s},
        {"no data at all", Details, 3, Plain, u""_s},
        {"births private hides the living's dates, not places", Details + u"\r\n<Search date>"_s, 2, birthsPrivate,
         u"b.  Oslo"_s},
        {"births private leaves the dead alone", u"<Birth date>"_s, 1, birthsPrivate, u"12 March 1850"_s},
        {"births private off", u"c. <Christening date>"_s, 2, Plain, u"c. 3 February 1990"_s},
        {"notes at limit 0", u"<~Notes>"_s, 1, Plain, u"First note"_s},
        {"notes at limit 3, in key order", u"<~notes>"_s, 1, limit(3), u"First note\r\nSecond"_s},
        {"notes at limit 5", u"N: <~Notes>"_s, 1, limit(5), u"N: First note\r\nSecret\r\nSecond"_s},
        {"notes of the family only", u"<~Notes>"_s, -1, Plain, u"Family note"_s},
        {"private user field hidden", u"Job: <Occupation>"_s, 1, limit(3), u""_s},
        {"private user field shown", u"Job: <Occupation>"_s, 1, limit(4), u"Job: Weaver"_s},
        {"unknown field yields nothing", u"<Nickname>\r\n<Surname>"_s, 1, Plain, u"Öberg"_s},
        {"marriage details", JoinFormat(DefaultFormat(dtMarriageDetails)), -1, Plain, u"m. [F1] ABT 1875 High STREET"_s},
        {"'m.' is kept", JoinFormat(DefaultFormat(dtMarriageIndicator)), -1, Plain, u"m."_s},
        {"literal lines are kept after empty fields", u"<Death place>\r\nTotal\r\n<Burial place>"_s, 1, Plain,
         u"Total"_s},
        {"stray '>' ends the walk, keeping whole lines", u"<Code>\r\nab>cd\r\nef"_s, 1, Plain, u"1"_s},
        {"stray '<' inside a field ends the walk", u"x <Code>\r\ny <Co<de>\r\nz"_s, 1, Plain, u"x 1"_s},
        {"unterminated field", u"<Firstnames"_s, 1, Plain, u""_s},
        {"empty format", u""_s, 1, Plain, u""_s},
        {"one character", u"m"_s, 1, Plain, u"m"_s},
        {"a trailing line break is not kept", u"<Code>\r\n"_s, 1, Plain, u"1"_s},
        {"line feeds alone separate lines", u"a <Code>\nb"_s, 1, Plain, u"a 1\nb"_s},
        {"format ending in CR", u"<Code>\r"_s, 1, Plain, u"1"_s},
    };
    for (const FormatCase &c : cases) {
        // Resetting before each case stops a tuner such as birthsPrivate from carrying over into
        // later cases.
        Expander.Settings = TExpandSettings{};
        c.Tune(Expander.Settings);
        EXPECT_EQ(Expand(c.Format, c.Record), c.Expected) << c.Name;
    }
}

// Checks that an edited UFields row takes effect only after Reset. Before Reset, the expander
// still treats Occupation as private at limit 3.
TEST_F(ExpandFormatTest, SeesChangedRowsAndForgetsUFieldsOnReset)
{
    Expander.Settings.PrivacyLimit = 3;
    EXPECT_EQ(Expand(u"<Occupation>"_s, 1), u""_s);
    // UFields is keyed by record type and field name together.
    ASSERT_TRUE(UFields.FindKey({PersonRecType, u"Occupation"_s}));
    UFields.Edit();
    UFields.SetValue(u"PrivacyLevel"_s, 0);
    ASSERT_TRUE(UFields.Post());
    // Without this call, Occupation would stay hidden even though its stored privacy level is now
    // 0.
    Expander.Reset();
    EXPECT_EQ(Expand(u"<Occupation>"_s, 1), u"Weaver"_s);
}

// Each rule is a search text, a replacement and a case-sensitive flag. Rules run in list order
// over the whole text, each scanning left to right past its own insertions. For example, "aa" to
// "b" in "aaaaa" matches at 0 and 2 and leaves the last "a", giving "bba".
TEST(Replacements, TableOfCases)
{
    struct Case
    {
        const char *Name;
        TReplacementList List;
        QString Text, Expected;
    };
    const Case cases[] = {
        {"case-blind", {{u"Street"_s, u"St."_s, false}}, u"High STREET"_s, u"High St."_s},
        {"case-sensitive", {{u"street"_s, u"St."_s, true}}, u"STREET street"_s, u"STREET St."_s},
        {"the inserted text is not searched again", {{u"a"_s, u"aa"_s, false}}, u"banana"_s, u"baanaanaa"_s},
        {"overlapping occurrences", {{u"aa"_s, u"b"_s, false}}, u"aaaaa"_s, u"bba"_s},
        {"later rules see earlier results", {{u"St"_s, u"Saint"_s, true}, {u"Saint"_s, u"S."_s, true}}, u"St Ives"_s,
         u"S. Ives"_s},
        {"list order matters", {{u"Saint"_s, u"S."_s, true}, {u"St"_s, u"Saint"_s, true}}, u"St Ives"_s,
         u"Saint Ives"_s},
        {"empty search does nothing", {{u""_s, u"x"_s, false}}, u"abc"_s, u"abc"_s},
        {"replace with nothing", {{u"-"_s, u""_s, false}}, u"a--b"_s, u"ab"_s},
        {"non-ASCII case-blind", {{u"ö"_s, u"oe"_s, false}}, u"Öberg Jörg"_s, u"oeberg Joerg"_s},
        {"line breaks are text", {{u"\r\n"_s, u"; "_s, false}}, u"a\r\nb"_s, u"a; b"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyReplacements(c.Text, c.List), c.Expected) << c.Name;
}

TEST(ValidateFormat, TableOfCases)
{
    // The field names of the first table definition, or an empty list when that definition has no
    // fields.
    const QStringList people = FamilyTableDefs()[0].Fields.empty() ? QStringList{} : [] {
        QStringList names;
        for (const TFieldDef &f : FamilyTableDefs()[0].Fields)
            names += f.Name;
        return names;
    }();
    struct Case
    {
        QString Format;
        bool Valid;
        TFormatProblem Problem;
        QString Detail;
    };
    const Case cases[] = {
        {u"[P<Code>] <Firstnames> <Surname>"_s, true, TFormatProblem::None, u""_s},
        {u"<birth DATE> <~NOTES>"_s, true, TFormatProblem::None, u""_s},
        {u"m."_s, true, TFormatProblem::None, u""_s},
        {u"<Code>\r\n"_s, true, TFormatProblem::None, u""_s},
        {u"<Bogus>"_s, false, TFormatProblem::UnknownField, u"Unknown field \"<Bogus>\""_s},
        {u"<Birth date~D>"_s, false, TFormatProblem::UnknownField, u"Unknown field \"<Birth date~D>\""_s},
        {u"<Marriage date>"_s, false, TFormatProblem::UnknownField, u"Unknown field \"<Marriage date>\""_s},
        {u"abcdefgh<ij<klmnop"_s, false, TFormatProblem::UnexpectedOpen, u"Unexpected \"<\" found in \"h<ij<klmno\""_s},
        {u"ab>cd"_s, false, TFormatProblem::UnexpectedClose, u"Unexpected \">\" found in \"ab>cd\""_s},
        {u"<Firstnames"_s, false, TFormatProblem::Unterminated, u""_s},
        {u"a > <Bogus>"_s, false, TFormatProblem::UnexpectedClose, u"Unexpected \">\" found in \"a > <Bogus\""_s},
    };
    for (const Case &c : cases) {
        // Starts as "stale" so the test shows that ValidateFormat overwrites the detail, clearing
        // it for valid formats and for the unterminated case.
        QString detail = u"stale"_s;
        TFormatProblem problem;
        // Checking stops at the first problem in the text: in "a > <Bogus>" the stray '>' is
        // reported, not the unknown field. For a stray '<', the detail quotes only a window of
        // text around it.
        EXPECT_EQ(ValidateFormat(c.Format, people, detail, &problem), c.Valid) << qPrintable(c.Format);
        EXPECT_EQ(problem, c.Problem) << qPrintable(c.Format);
        EXPECT_EQ(detail, c.Detail) << qPrintable(c.Format);
    }
}

// The returned list is sorted, drops names holding a '~' companion, and ends with "~Notes".
TEST(ValidateFormat, FieldListLeavesOutCompanionsAndAddsNotes)
{
    const QStringList list = FormatFieldList({u"Surname"_s, u"Birth date"_s, u"Birth date~B"_s, u"Code"_s});
    EXPECT_EQ(list, (QStringList{u"Birth date"_s, u"Code"_s, u"Surname"_s, u"~Notes"_s}));
}

TEST(StandardFormats, NamesAndDefaults)
{
    EXPECT_EQ(DataTypeNames(), (QStringList{u"Name"_s, u"Child's name"_s, u"Person details"_s, u"Marriage details"_s,
                                            u"Marriage indicator"_s}));
    // The person-details default has four lines, which the blank-line cases above expand.
    EXPECT_EQ(DefaultFormat(dtPersonDetails).size(), 4);
    EXPECT_EQ(DefaultFormat(dtChildName), DefaultFormat(dtName));
    EXPECT_TRUE(DataTypeIsPerson(dtPersonDetails));
    EXPECT_FALSE(DataTypeIsPerson(dtMarriageIndicator));
}

} // namespace
