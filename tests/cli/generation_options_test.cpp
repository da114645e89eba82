// The chart options of the command line (--profile, --option) and the import that uses them.
#include "cli/CliRun.h"
#include "cli/GenerationOptions.h"
#include "data/FamilyDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Pairs one --option text with an edit to a default TGenerationOptions. The test applies the text
// to another default object and requires the two to come out equal, so Expect must make exactly
// the change the option makes and nothing more.
struct OptionCase
{
    const char *Option;
    std::function<void(TGenerationOptions &expected)> Expect;
};

TEST(GenerationOptions, KeysSetTheirValues)
{
    // Keys match regardless of case, and spaces around key and value are trimmed, as "opsep" and "
    // BoxColor = 1,2,3" show. A case whose Expect does nothing, such as opsep=<SPACE>, passes only
    // if the value parses to what the default already holds.
    const OptionCase cases[] = {
        {"OPFormat=0", [](TGenerationOptions &e) { e.Import.OutputDate.FormatIndex = 0; }},
        {"opsep=<SPACE>", [](TGenerationOptions &) {}},
        {"OPSep=/", [](TGenerationOptions &e) { e.Import.OutputDate.Separator = u'/'; }},
        {"OPZeros=yes", [](TGenerationOptions &e) { e.Import.OutputDate.LeadingZeros = 1; }},
        {"ImpAlign=3", [](TGenerationOptions &e) { e.Import.ImpAlign = 1; }},
        {" BoxColor = 1,2,3", [](TGenerationOptions &e) { e.Import.BoxColor = RGBColour(1, 2, 3); }},
        {"MarrLineWidth=4", [](TGenerationOptions &e) { e.Import.MarrLine.Width = 4; }},
        {"NamesFont.Size=12",
         [](TGenerationOptions &e) {
             e.Import.NamesFont.Size = 12;
             // Setting the size also changes Height: a size of 12 is expected to give -16, so the
             // two fields must move together.
             e.Import.NamesFont.Height = -16;
         }},
        {"DetailsFont.Style=bold, Italic",
         [](TGenerationOptions &e) { e.Import.DetailsFont.Style = fsBoldBit | fsItalicBit; }},
        {"MarriageFont.Name=Liberation Sans",
         [](TGenerationOptions &e) { e.Import.MarriageFont.Name = QStringLiteral("Liberation Sans"); }},
        {"ImportFormat2=<Surname>\\nb. <Birth date>",
         [](TGenerationOptions &e) {
             // The C string holds a backslash and an n, not a newline, and the option splits the
             // value there into two format lines. The Stamp cases after it show that an empty
             // value clears the stamp and that only the first '=' separates key from value.
             e.Import.Formats[2] = {QStringLiteral("<Surname>"), QStringLiteral("b. <Birth date>")};
         }},
        {"Stamp=", [](TGenerationOptions &e) { e.Import.Stamp.clear(); }},
        {"Stamp=By me=you", [](TGenerationOptions &e) { e.Import.Stamp = {QStringLiteral("By me=you")}; }},
        {"PSFVert=N", [](TGenerationOptions &e) { e.Root.Vertical = false; }},
        {"PSFGens=4", [](TGenerationOptions &e) { e.Root.Generations = 4; }},
        {"PSFPicMax=99999", [](TGenerationOptions &e) { e.Root.PictureMax = 99999; }},
        {"psfpriv=3", [](TGenerationOptions &e) { e.Root.PrivacyLevel = 3; }},
    };
    for (const OptionCase &c : cases) {
        // Both objects are fresh on each pass, so one case's change cannot carry into the next.
        TGenerationOptions options, expected;
        c.Expect(expected);
        QString error;
        EXPECT_TRUE(ApplyGenerationOption(QString::fromUtf8(c.Option), options, error))
            << c.Option << ": " << error.toStdString();
        // Each part is compared whole, so a key that also touched a neighbouring field would fail
        // here.
        EXPECT_EQ(options.Import, expected.Import) << c.Option;
        EXPECT_EQ(options.Root, expected.Root) << c.Option;
    }
}

TEST(GenerationOptions, UnknownKeysAndBadValuesAreRefusedAndChangeNothing)
{
    // Each Error is a prefix of the message. Most cases check only that the key is named, while
    // OPFormat=13 spells out the allowed range. A font key needs a dotted field, so
    // NamesFont=Arial is unknown. GEDICaps is refused here although the import command in
    // ImportDates accepts it. An eleven-digit PSFGens is refused just as -1 is.
    const struct
    {
        const char *Option, *Error;
    } cases[] = {
        {"Colour=1,2,3", "unknown option: Colour"},
        {"NamesFont=Arial", "unknown option: NamesFont"},
        {"GEDICaps=Y", "unknown option: GEDICaps"},
        {"OPFormat", "option must be KEY=VALUE: OPFormat"},
        {"=3", "option must be KEY=VALUE: =3"},
        {"OPFormat=13", "bad value for OPFormat: \"13\" (expected a whole number from 0 to 12)"},
        {"OPSep=ab", "bad value for OPSep"},
        {"OPZeros=maybe", "bad value for OPZeros"},
        {"ImpAlign=0", "bad value for ImpAlign"},
        {"BoxStyle=9", "bad value for BoxStyle"},
        {"BoxColor=300,0,0", "bad value for BoxColor"},
        {"NamesFont.Size=0", "bad value for NamesFont.Size"},
        {"NamesFont.Style=Bold,Shadow", "bad value for NamesFont.Style"},
        {"PSFPicMax=1", "bad value for PSFPicMax"},
        {"PSFGens=-1", "bad value for PSFGens"},
        {"PSFGens=99999999999", "bad value for PSFGens"},
    };
    for (const auto &c : cases) {
        TGenerationOptions options;
        QString error;
        EXPECT_FALSE(ApplyGenerationOption(QString::fromUtf8(c.Option), options, error)) << c.Option;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Error))) << c.Option << ": " << error.toStdString();
        // A refused option leaves the object equal to its defaults, so a caller can report the
        // error without undoing anything. This also shows that a default TGenerationOptions starts
        // from DefaultImportOptions().
        EXPECT_EQ(options.Import, DefaultImportOptions()) << c.Option;
        EXPECT_EQ(options.Root, TRootOptions()) << c.Option;
    }
}

TEST(GenerationOptions, ProfileAndOptionsApplyInOrderAndLeaveOtherArguments)
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("Smith.orp"));
    {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has two sections, and keys from both [Prefs] and [Dates] must reach the
        // options.
        f.write("[Prefs]\nLinkLength=5\nBoxStyle=2\n[Dates]\nOPFormat=3\n");
    }
    TGenerationOptions options;
    QStringList rest;
    QString error;
    // Arguments apply left to right. LinkLength=9 is set first and then replaced by the profile's
    // 5, while BoxStyle=7 comes after the profile and overrides its 2. Every argument not taken,
    // here chart.orc and --root 3, is handed back in rest in its original order.
    ASSERT_TRUE(ParseGenerationOptions({QStringLiteral("--option"), QStringLiteral("LinkLength=9"), QStringLiteral("chart.orc"),
                                        QStringLiteral("--profile"), profile, QStringLiteral("--option"),
                                        QStringLiteral("BoxStyle=7"), QStringLiteral("--root"), QStringLiteral("3")},
                                       options, rest, error))
        << error.toStdString();
    EXPECT_EQ(options.Import.LinkLength, 5);  // the profile came after the option
    EXPECT_EQ(options.Import.BoxStyle, 7);
    EXPECT_EQ(options.Import.OutputDate.FormatIndex, 3);
    EXPECT_EQ(rest, (QStringList{QStringLiteral("chart.orc"), QStringLiteral("--root"), QStringLiteral("3")}));

    // Both are refused with a message: --option with no value after it, and a profile file that
    // does not exist.
    for (const QStringList &bad : {QStringList{QStringLiteral("--option")},
                                   QStringList{QStringLiteral("--profile"), dir.filePath(QStringLiteral("none.orp"))}}) {
        error.clear();
        EXPECT_FALSE(ParseGenerationOptions(bad, options, rest, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

class ImportDates : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // Imports the fixture into the temporary folder. --replace makes each call start the database
    // afresh in the same folder, so the cases in one test do not add records to each other.
    TCliRun Import(const QStringList &more)
    {
        return Cli(QStringList{QStringLiteral("import"), testpaths::fixture(QStringLiteral("gedcom/dates.ged")),
                               QStringLiteral("--db"), Dir.path(), QStringLiteral("--replace")} +
                   more);
    }
    QString Field(const char *table, const char *field)
    {
        TFamilyTables tables;
        EXPECT_TRUE(tables.SetDatabaseAlias(Dir.path(), false));
        TTable t(tables.Database(), QString::fromLatin1(table));
        return t.Open() && t.FindKey({1}) ? t.AsString(QString::fromLatin1(field)) : QStringLiteral("<none>");
    }
};

TEST_F(ImportDates, DateTextsAndDescriptionsFollowTheOutputFormat)
{
    // The default output is day, month name and year. OPFormat=0 with / and OPZeros=Y gives
    // 05/03/1901. OPFormat=4 with - but without OPZeros gives 1901-3-5: year first, no leading
    // zeros. Each record's Description must contain the same text as its date field.
    const struct
    {
        QStringList Options;
        const char *Birth, *Marriage;
    } cases[] = {
        {{}, "5 March 1901", "12 June 1925"},
        {{QStringLiteral("--option"), QStringLiteral("OPFormat=0"), QStringLiteral("--option"), QStringLiteral("OPSep=/"),
          QStringLiteral("--option"), QStringLiteral("OPZeros=Y")},
         "05/03/1901", "12/06/1925"},
        {{QStringLiteral("--option"), QStringLiteral("OPFormat=4"), QStringLiteral("--option"), QStringLiteral("OPSep=-"),
          QStringLiteral("--option"), QStringLiteral("GEDICaps=Y")},
         "1901-3-5", "1925-6-12"},
    };
    for (const auto &c : cases) {
        const TCliRun r = Import(c.Options);
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_EQ(Field("People", "Birth date~D"), QString::fromLatin1(c.Birth)) << c.Options.join(u' ').toStdString();
        EXPECT_TRUE(Field("People", "Description").contains(QString::fromLatin1(c.Birth)))
            << Field("People", "Description").toStdString();
        EXPECT_EQ(Field("Families", "Marriage date~D"), QString::fromLatin1(c.Marriage));
        EXPECT_TRUE(Field("Families", "Description").contains(QString::fromLatin1(c.Marriage)))
            << Field("Families", "Description").toStdString();
    }
    // The last case set GEDICaps=Y, so the surname comes out in capitals.
    EXPECT_EQ(Field("People", "Surname"), QStringLiteral("ASH"));  // the GEDCOM option still applies
}

TEST_F(ImportDates, ABadOptionOrProfileIsReportedAsJsonAndNothingIsImported)
{
    // Each of these is caught before anything is written: the run exits with 64, prints a JSON
    // object with a non-empty "error" on standard output, and leaves no family.db in the folder.
    for (const QStringList &bad : {QStringList{QStringLiteral("--option"), QStringLiteral("OPFormat=99")},
                                   QStringList{QStringLiteral("--option"), QStringLiteral("Nonsense=1")},
                                   QStringList{QStringLiteral("--profile"), Dir.filePath(QStringLiteral("none.orp"))}}) {
        const TCliRun r = Import(bad);
        EXPECT_EQ(r.Code, 64) << bad.join(u' ').toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
        EXPECT_FALSE(o.value(QStringLiteral("error")).toString().isEmpty()) << r.Out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("family.db"))));
    }
}

} // namespace
