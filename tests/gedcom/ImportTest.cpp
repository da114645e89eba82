/*
 * Runs the GEDCOM import end to end, on shared real-world files, on fixture files and on small
 * files built inside the tests, and then reads the resulting tables back. Each test makes a
 * TImportRun, which builds a fresh database in a temporary folder, imports into it, and offers
 * row, count and field readers over the tables as well as the error file text. Most small inputs
 * go through Wrap, which puts a HEAD with an ANSI character set in front of the records and a
 * trailer after them. The checks cover counts, names, dates, notes, sources, links, integrity
 * repairs, cancelling, user-defined fields and the wording of the error file.
 */
#include "GedcomTestSupport.h"


#include <QDirIterator>

using gedtest::TImportRun;
using gedtest::Wrap;

namespace {

// Short alias for QString::fromUtf8 that keeps the lists of record lines readable.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }

// Expected People and Families counts for one shared file. The same numbers are also checked
// against the INDI and FAM record counts that the import reports.
struct TCountCase
{
    const char *File;
    int People, Families;
};

// Prints only the file path when a parameterised case fails.
void PrintTo(const TCountCase &c, std::ostream *os) { *os << c.File; }

class RealFiles : public ::testing::TestWithParam<TCountCase>
{
};

TEST_P(RealFiles, LoadEveryPersonAndFamily)
{
    const TCountCase &c = GetParam();
    const QString path = gedtest::SharedFile(QString::fromLatin1(c.File));
    ORRIMBER_NEED_SHARED(path);
    TImportRun run;
    // A true result only means the database was prepared; whether the import actually ran is in
    // Result.Started, which is checked next.
    ASSERT_TRUE(run.ImportFile(path));
    ASSERT_TRUE(run.Result.Started) << run.Result.Failure.toStdString();
    EXPECT_FALSE(run.Result.Cancelled);
    EXPECT_EQ(run.Count(QStringLiteral("People")), c.People);
    EXPECT_EQ(run.Count(QStringLiteral("Families")), c.Families);
    EXPECT_EQ(run.Result.RecordCounts.at(QStringLiteral("INDI")), c.People);
    EXPECT_EQ(run.Result.RecordCounts.at(QStringLiteral("FAM")), c.Families);
}

// The two torture files hold the same records with different line ends, so they share one expected
// count.
INSTANTIATE_TEST_SUITE_P(GedcomImport, RealFiles,
                         ::testing::Values(TCountCase{"gedcom/samples/royal92.ged", 3010, 1422},
                                           TCountCase{"gedcom/torture/TGC55C.ged", 15, 7},    // CR line ends
                                           TCountCase{"gedcom/torture/TGC55CLF.ged", 15, 7},  // CR LF
                                           TCountCase{"gedcom/encoding/ibmpc-cp437-broskeep.ged", 2145, 1042}),
                         [](const ::testing::TestParamInfo<TCountCase> &info) {
                             // Turns the file's base name into a test name: baseName stops at the
                             // first dot, and every non-alphanumeric character becomes an
                             // underscore, so "ibmpc-cp437-broskeep.ged" gives
                             // "ibmpc_cp437_broskeep".
                             std::string name = QFileInfo(QString::fromLatin1(info.param.File)).baseName().toStdString();
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(GedcomImport, Royal92HasNamesDatesLinksAndDescriptions)
{
    const QString path = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    ORRIMBER_NEED_SHARED(path);
    TImportRun run;
    ASSERT_TRUE(run.ImportFile(path));
    // Person 1 is looked up by database code. A woman is stored as Male "0", and the "~D" form of
    // a date field reads back as text such as "24 May 1819".
    EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), QStringLiteral("Victoria"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QStringLiteral("Hanover"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Birth date~D")), QStringLiteral("24 May 1819"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Male")), QStringLiteral("0"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Dead")), QStringLiteral("1"));
    EXPECT_TRUE(run.Person(1, QStringLiteral("Description")).startsWith(QStringLiteral("[P1] Victoria Hanover")));
    EXPECT_FALSE(run.Person(1, QStringLiteral("Search date~J")).isEmpty());
    // Victoria and Albert's family, with its children.
    const QStringList partners = run.Rows(QStringLiteral("Links"), {QStringLiteral("RecType"), QStringLiteral("PersFam"),
                                                                   QStringLiteral("ChildMarr")});
    EXPECT_TRUE(partners.contains(QStringLiteral("P|1|1")));
    EXPECT_TRUE(partners.contains(QStringLiteral("P|2|1")));
    EXPECT_TRUE(partners.contains(QStringLiteral("F|1|3")));
    EXPECT_GT(run.Result.LinesRead, 30000);
    // The error file is written even for a good import, and it ends with its count of errors
    // found.
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral(" errors found")));
}

// Every shared file goes through; broken ones leave their problems in the error file.
TEST(GedcomImport, EverySharedFileImportsWithoutACrash)
{
    const QString root = gedtest::SharedFile(QStringLiteral("gedcom"));
    ORRIMBER_NEED_SHARED(root);
    int files = 0;
    // Walks every .ged file in the shared gedcom folder and its subfolders, listing both cases of
    // the extension. Each file gets its own TImportRun and so its own database.
    QDirIterator it(root, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        TImportRun run;
        ASSERT_TRUE(run.ImportFile(path)) << path.toStdString();
        ++files;
        if (path.contains(QStringLiteral("missing-header"))) {
            // Without "0 HEAD" it is not taken for GEDCOM: refused, with nothing written.
            EXPECT_TRUE(run.Result.Refused) << path.toStdString();
            EXPECT_TRUE(run.ErrorText().isEmpty());
            continue;
        }
        EXPECT_TRUE(run.Result.Started) << path.toStdString();
        const QString errors = run.ErrorText();
        // Every import that starts writes a line naming the file at the top of the error file.
        EXPECT_TRUE(errors.startsWith(QStringLiteral("Importing GEDCOM file "))) << path.toStdString();
        // Files under malformed/ must report at least one "*** " problem. The blank-lines and
        // circular files are left out of this check.
        if (path.contains(QStringLiteral("/malformed/")) && !path.contains(QStringLiteral("blank-lines")) &&
            !path.contains(QStringLiteral("circular"))) {
            EXPECT_TRUE(errors.contains(QStringLiteral("*** "))) << path.toStdString();
        }
    }
    // Requiring more than 40 files guards against the folder being found empty or only partly
    // walked.
    EXPECT_GT(files, 40);
}

TEST(GedcomImport, MalformedLinesAreReportedAndSkippedWithTheirSubordinates)
{
    TImportRun run;
    // The lines hold a jump from level 1 to level 3 with a deeper line below it, an identifier
    // missing its closing @ with a child line, a non-numeric level, and an unknown _PRIV tag with
    // a NOTE under it.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Ann /Ash/"), S("3 DATE 1 JAN 1900"),
                                      S("4 NOTE deeper still"), S("1 SEX F"), S("0 @I2 INDI"), S("1 NAME Lost /Line/"),
                                      S("X NAME Bad /Level/"), S("0 @I3@ INDI"), S("1 NAME Cid /Cole/"), S("1 _PRIV secret"),
                                      S("2 NOTE under an unknown tag")})));
    // Only I1 and I3 become people: the record with the broken identifier is dropped, so I3 takes
    // code 2.
    EXPECT_EQ(run.Count(QStringLiteral("People")), 2);
    EXPECT_EQ(run.Person(1, QStringLiteral("Male")), QStringLiteral("0")); // the line after the jump still counts
    EXPECT_EQ(run.Person(2, QStringLiteral("Firstnames")), QStringLiteral("Cid"));
    const QString e = run.ErrorText();
    // The bad line is echoed indented by two, with its message indented by four. Its level 4 child
    // is skipped without being echoed.
    EXPECT_TRUE(e.contains(QStringLiteral("  3 DATE 1 JAN 1900\n    *** Level 3 out of range"))) << e.toStdString();
    EXPECT_FALSE(e.contains(QStringLiteral("4 NOTE")));
    EXPECT_TRUE(e.contains(QStringLiteral("*** Couldn't parse reference")));
    EXPECT_TRUE(e.contains(QStringLiteral("_PRIV tag invalid")));
    // The NOTE under _PRIV is skipped along with its parent, so only the parent's tag is reported.
    // The echo puts the record line above the bad line.
    EXPECT_FALSE(e.contains(QStringLiteral("NOTE tag invalid")));
    EXPECT_TRUE(e.contains(QStringLiteral("0 @I3@ INDI\n  1 _PRIV secret\n")));
}

TEST(GedcomImport, LineEndsOfEveryKind)
{
    // A small file uses '|' for every line end. Each of CR, LF, CR LF and LF CR is swapped in, and
    // each must give 2 people and exactly 8 lines read, so a two-byte end is never counted as an
    // extra line.
    const QByteArray body = "0 HEAD|1 CHAR ANSI|0 @I1@ INDI|1 NAME A /B/|1 SEX F|0 @I2@ INDI|1 NAME C /D/|0 TRLR|";
    for (const char *end : {"\r", "\n", "\r\n", "\n\r"}) {
        QByteArray bytes = body;
        bytes.replace('|', end);
        TImportRun run;
        ASSERT_TRUE(run.ImportBytes(bytes));
        // The line end in use is printed as hex, because the raw bytes would not show in the
        // message.
        EXPECT_EQ(run.Count(QStringLiteral("People")), 2) << QByteArray(end).toHex().constData();
        EXPECT_EQ(run.Person(1, QStringLiteral("Male")), QStringLiteral("0"));
        EXPECT_EQ(run.Result.LinesRead, 8);
    }
}

TEST(GedcomImport, NamesTakeGivenNamesSurnameAndSuffix)
{
    TImportRun run;
    // The names cover a full name, a surname alone, a suffix after the surname, spaces around
    // given names with no slashes, and a person with two NAME lines and a NICK holding two names.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME John /Smith/"), S("0 @I2@ INDI"), S("1 NAME /Smith/"),
                                      S("0 @I3@ INDI"), S("1 NAME John /Smith/ Jr"), S("0 @I4@ INDI"), S("1 NAME  Mary Ann "),
                                      S("0 @I5@ INDI"), S("1 NAME Al /Ives/"), S("1 NAME Alfred /Ives/"), S("2 NICK Fred, Alfie")}),
                                TGedImportOptions{}));
    auto name = [&](int code) { return run.Person(code, QStringLiteral("Firstnames")) + u'|' + run.Person(code, QStringLiteral("Surname")); };
    EXPECT_EQ(name(1), QStringLiteral("John|Smith"));
    EXPECT_EQ(name(2), QStringLiteral("|Smith"));
    // The suffix joins the given names, so "John /Smith/ Jr" gives Firstnames "John Jr".
    EXPECT_EQ(name(3), QStringLiteral("John Jr|Smith"));
    // Outer spaces are trimmed, and without slashes every word is taken as a given name.
    EXPECT_EQ(name(4), QStringLiteral("Mary Ann|"));
    // By default the first NAME wins. The later NAME, and each comma-separated nickname under it,
    // becomes an alias with the same surname.
    EXPECT_EQ(name(5), QStringLiteral("Al|Ives"));
    EXPECT_EQ(run.Rows(QStringLiteral("Aliases"), {QStringLiteral("PersonCode"), QStringLiteral("Firstnames"), QStringLiteral("Surname")}),
              (QStringList{QStringLiteral("5|Alfred|Ives"), QStringLiteral("5|Fred|Ives"), QStringLiteral("5|Alfie|Ives")}));
}

TEST(GedcomImport, LastOccurrenceReplacesTheNameAndCapsSurnames)
{
    TGedImportOptions o;
    // With DupTagsFirst false the last occurrence of a repeated tag wins; Caps turns surnames into
    // upper case.
    o.DupTagsFirst = false;
    o.Caps = true;
    TImportRun run;
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Al /Ives/"), S("1 BIRT"), S("2 DATE 1900"), S("2 DATE 1901"),
                                      S("1 NAME Alfred /Ives/"), S("0 @I2@ INDI"), S("1 NAME Bo /Bell/")}),
                                o));
    EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), QStringLiteral("Alfred"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QStringLiteral("IVES"));
    // Of the two birth DATE lines the later one, 1901, is kept.
    EXPECT_EQ(run.Person(1, QStringLiteral("Birth date~D")), QStringLiteral("1901"));
    EXPECT_EQ(run.Person(2, QStringLiteral("Surname")), QStringLiteral("BELL"));
    // The replaced first name becomes the only alias, with its surname in capitals like the rest.
    EXPECT_EQ(run.Rows(QStringLiteral("Aliases"), {QStringLiteral("Firstnames"), QStringLiteral("Surname")}),
              QStringList{QStringLiteral("Al|IVES")});
    // The description is made from the name that won, also for the record the trailer ends.
    EXPECT_EQ(run.Person(1, QStringLiteral("Description")), QStringLiteral("[P1] Alfred IVES b. 1901"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Search date~D")), QStringLiteral("1901"));
    // I2 has no dates, so its description ends with the space after the name.
    EXPECT_EQ(run.Person(2, QStringLiteral("Description")), QStringLiteral("[P2] Bo BELL "));
}

// A record is complete when the next one starts or the file ends, with or without a trailer.
TEST(GedcomImport, RecordsEndAtTheNextRecordOrTheFileEnd)
{
    TImportRun run;
    // There is no Wrap and no trailer, so the file ends inside I2's CHR. I1's FAMS and F1's WIFE
    // give the same link.
    ASSERT_TRUE(run.ImportLines({S("0 HEAD"), S("1 CHAR ANSI"), S("0 @I1@ INDI"), S("1 NAME Ann /Lee/"), S("1 SEX F"),
                                 S("1 BIRT"), S("2 DATE 1850"), S("2 PLAC York"), S("2 PLAC Leeds"), S("1 DEAT Y"),
                                 S("1 FAMS @F1@"), S("0 @F1@ FAM"), S("1 WIFE @I1@"), S("1 MARR"), S("2 DATE 1870"),
                                 S("0 @I2@ INDI"), S("1 NAME Cy /Lee/"), S("1 CHR"), S("2 PLAC Hull")}));
    EXPECT_EQ(run.Person(1, QStringLiteral("Male")), QStringLiteral("0"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Dead")), QStringLiteral("1"));
    // With the default options the first of the two PLAC lines, York, is kept. The search place
    // marks a birth place (b) and a christening place (c).
    EXPECT_EQ(run.Person(1, QStringLiteral("Birth place")), QStringLiteral("York"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Search place")), QStringLiteral("York (b)"));
    // The description joins the name with b., the date and the place. A person with only a
    // christening place gets c. and that place instead.
    EXPECT_EQ(run.Person(1, QStringLiteral("Description")), QStringLiteral("[P1] Ann Lee b. 1850, York"));
    EXPECT_EQ(run.Person(2, QStringLiteral("Description")), QStringLiteral("[P2] Cy Lee c. Hull"));
    EXPECT_EQ(run.Person(2, QStringLiteral("Search place")), QStringLiteral("Hull (c)"));
    // The link given by both records is stored once.
    EXPECT_EQ(run.Rows(QStringLiteral("Links"), {QStringLiteral("RecType"), QStringLiteral("PersFam"), QStringLiteral("ChildMarr")}),
              QStringList{QStringLiteral("P|1|1")});
    // The family description embeds the wife's own description and ends with m. and the marriage
    // date.
    EXPECT_EQ(run.Rows(QStringLiteral("Families"), {QStringLiteral("Description")}),
              QStringList{QStringLiteral("[F1] - [] = [P1] Ann Lee b. 1850, York m. 1870")});
}

TEST(GedcomImport, DatesInTheirGedcomForms)
{
    TImportRun run;
    // Each person has odd date forms: ABT with a year, a dual year, a phrase in parentheses, CAL,
    // a Julian and a Hebrew calendar escape, a DATE with no value, and a B.C. year.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 BIRT"), S("2 DATE ABT 1850"), S("1 DEAT"), S("2 DATE 1750/51"),
                                      S("0 @I2@ INDI"), S("1 BIRT"), S("2 DATE (in his youth)"), S("1 DEAT"), S("2 DATE CAL 1850"),
                                      S("0 @I3@ INDI"), S("1 BIRT"), S("2 DATE @#DJULIAN@ 3 MAR 1700"), S("1 DEAT"),
                                      S("2 DATE @#DHEBREW@ 1 TSH 5500"), S("0 @I4@ INDI"), S("1 BIRT"), S("2 DATE"),
                                      S("1 DEAT"), S("2 DATE 44 B.C.")})));
    auto date = [&](int code, const char *field) { return run.PersonDate(code, field); };
    auto d1 = date(1, "Birth date");
    ASSERT_TRUE(d1);
    // ABT 1850 becomes an About qualifier, with only the year known.
    EXPECT_EQ(d1->Qualifier, QualAbout);
    EXPECT_TRUE(d1->DayUnknown && d1->MonthUnknown);
    EXPECT_FALSE(d1->YearUnknown);
    // The dual year 1750/51 shows as its first year.
    EXPECT_EQ(run.Person(1, QStringLiteral("Death date~D")), QStringLiteral("1750"));
    auto d2 = date(2, "Birth date");
    ASSERT_TRUE(d2);
    // A date in parentheses keeps only its inner text as a phrase and gets no Julian search value.
    EXPECT_EQ(d2->Phrase, QStringLiteral("in his youth"));
    EXPECT_TRUE(run.Person(2, QStringLiteral("Birth date~J")).isEmpty());
    auto d2d = date(2, "Death date");
    ASSERT_TRUE(d2d);
    // CAL 1850 is kept whole as a phrase with no day number; the strict run below shows it is
    // treated as an invalid date.
    EXPECT_EQ(d2d->Phrase, QStringLiteral("CAL 1850"));
    EXPECT_EQ(d2d->DayNumber, NoDateValue);
    EXPECT_EQ(run.Person(3, QStringLiteral("Birth date~D")), QStringLiteral("3 Mar 1700"));
    auto d3d = date(3, "Death date");
    ASSERT_TRUE(d3d);
    // The Hebrew date is kept whole as a phrase, while the Julian one above reads as a real date.
    EXPECT_EQ(d3d->Phrase, QStringLiteral("@#DHEBREW@ 1 TSH 5500"));
    // A DATE line with no value leaves no date at all.
    EXPECT_FALSE(date(4, "Birth date"));
    EXPECT_TRUE(run.Person(4, QStringLiteral("Death date~D")).contains(QStringLiteral("BC"))) << run.Person(4, QStringLiteral("Death date~D")).toStdString();

    // Without the option an invalid date is dropped.
    TGedImportOptions o;
    // With InvalidDates off, the same CAL date is left out and counted as one error.
    o.InvalidDates = false;
    TImportRun strict;
    ASSERT_TRUE(strict.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 BIRT"), S("2 DATE CAL 1850")}), o));
    EXPECT_TRUE(strict.Person(1, QStringLiteral("Birth date~D")).isEmpty());
    EXPECT_EQ(strict.Result.Errors, 1);
}

TEST(GedcomImport, AtSignsPointersAndLongValues)
{
    TImportRun run;
    // The TITL value is 300 characters long, and the note is expected to hold 256 of them.
    const QString longText(300, u'x');
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Ann /Ash/"), S("1 OCCU Smith @@ the forge"),
                                      S("1 NOTE mail ann@@example.org"), S("2 CONT keep @@ doubled"), S("1 TITL ") + longText,
                                      S("0 @N1@ NOTE @ text that starts with an at sign")})));
    const QStringList notes = run.Rows(QStringLiteral("Notes"), {QStringLiteral("Notes")});
    ASSERT_EQ(notes.size(), 1);
    // A doubled @@ in a line's value becomes a single @, but in a CONT line it stays doubled.
    EXPECT_TRUE(notes[0].contains(QStringLiteral("OCCU: Smith @ the forge")));
    EXPECT_TRUE(notes[0].contains(QStringLiteral("mail ann@example.org\r\nkeep @@ doubled")));
    EXPECT_TRUE(notes[0].contains(QStringLiteral("TITL: ") + QString(256, u'x') + QStringLiteral("\r\n")) ||
                notes[0].endsWith(QStringLiteral("TITL: ") + QString(256, u'x')));
    // The NOTE record's text starts with a lone @, yet it must not be taken for a pointer.
    EXPECT_FALSE(run.ErrorText().contains(QStringLiteral("Couldn't parse reference")));
}

TEST(GedcomImport, IntegrityKeepsOneBirthFamilyAndOnePartnerOfEachSex)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportFile(testpaths::fixture(QStringLiteral("gedcom/integrity.ged"))));
    // Rows are read as RecType|PersFam|ChildMarr|Order after the integrity pass.
    const QStringList links = run.Rows(QStringLiteral("Links"), {QStringLiteral("RecType"), QStringLiteral("PersFam"),
                                                                QStringLiteral("ChildMarr"), QStringLiteral("Order")});
    EXPECT_EQ(links, (QStringList{QStringLiteral("F|1|4|40"), QStringLiteral("F|1|5|50"), QStringLiteral("F|3|6|30"),
                                  QStringLiteral("P|1|1|10"), QStringLiteral("P|3|1|10")}));
    // A wife without a SEX line is a woman, so she is not removed as a second husband.
    EXPECT_EQ(run.Person(3, QStringLiteral("Male")), QStringLiteral("0"));
    const QString e = run.ErrorText();
    // Each removal is named in the error file, and the reference to the missing I9 is reported at
    // both places it is used.
    EXPECT_TRUE(e.contains(QStringLiteral("Child [P4] removed from [F2]")));
    EXPECT_TRUE(e.contains(QStringLiteral("Child [P5] removed from [F3]")));
    EXPECT_TRUE(e.contains(QStringLiteral("Parent [P2] removed from [F1]")));
    EXPECT_EQ(e.count(QStringLiteral("INDI record reference I9 not found")), 2);
    EXPECT_TRUE(e.contains(QStringLiteral("Processing cross references...\n")));
    EXPECT_TRUE(e.contains(QStringLiteral("Checking integrity...\n")));
    // Five errors in all: three removals and two missing references. The count is repeated on the
    // last line, under a dashed rule.
    EXPECT_EQ(run.Result.Errors, 5);
    EXPECT_TRUE(e.endsWith(QStringLiteral("---------------------\n5 errors found\n")));
    // Family descriptions name the partners that stayed.
    TTable fam(run.Tables->Database(), QStringLiteral("Families"));
    // Family 1's description names the partners that remain after the removals.
    ASSERT_TRUE(fam.Open() && fam.FindKey({1}));
    EXPECT_TRUE(fam.AsString(QStringLiteral("Description")).contains(QStringLiteral("Adam Ash")));
    EXPECT_TRUE(fam.AsString(QStringLiteral("Description")).contains(QStringLiteral("Clara Cedar")));
}

TEST(GedcomImport, NotesMergePerOwnerAndCitationsLinkTheirSources)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportFile(testpaths::fixture(QStringLiteral("gedcom/notes.ged"))));
    const QStringList notes = run.Rows(QStringLiteral("Notes"), {QStringLiteral("RecordType"), QStringLiteral("RecordCode"),
                                                                QStringLiteral("Notes")});
    ASSERT_EQ(notes.size(), 2);
    // Person 1's note joins, with CR LF, the shared record's two lines, an inline note with its
    // continuation, a line prefixed Birth: and an OCCU line. Person 2 gets only the shared note.
    EXPECT_EQ(notes[0], QStringLiteral("P|1|Shared note\r\nwith a second line\r\nFirst inline line continued\r\nsecond "
                                       "line\r\nBirth: Born at home\r\nOCCU: Miller"));
    EXPECT_EQ(notes[1], QStringLiteral("P|2|Shared note\r\nwith a second line"));
    // The submitter's lines go into the result, not into a table.
    EXPECT_EQ(run.Result.Submitter, QStringLiteral("Submitter: Sam Submitter\r\nPhone: 555-1234"));

    const QStringList citations =
        run.Rows(QStringLiteral("Sources"), {QStringLiteral("RecordType"), QStringLiteral("RecordCode"), QStringLiteral("FieldName"),
                                            QStringLiteral("Document"), QStringLiteral("Page"), QStringLiteral("Quay"),
                                            QStringLiteral("Notes")});
    // Rows are read as RecordType|RecordCode|FieldName|Document|Page|Quay|Notes. A citation that
    // is not tied to an event uses the field name ~General.
    ASSERT_EQ(citations.size(), 3);
    // The inline source is met first and so takes document code 1.
    EXPECT_EQ(citations[0], QStringLiteral("P|3|~General|2|p. 12|0|Date: 1 FEB 1950\r\nQuoted text\r\nCitation note"));
    EXPECT_EQ(citations[1], QStringLiteral("P|3|Death|2|folio 7|2|"));
    EXPECT_EQ(citations[2], QStringLiteral("P|3|~General|1|||"));
    const QStringList docs = run.Rows(QStringLiteral("Documents"), {QStringLiteral("Code"), QStringLiteral("Title"), QStringLiteral("Author"),
                                                                   QStringLiteral("Publication"), QStringLiteral("Repository"),
                                                                   QStringLiteral("Repositorys ref"), QStringLiteral("Notes")});
    // The inline source's text fills both its title and its notes. The parish register points at
    // repository 1 with its call number.
    EXPECT_EQ(docs, (QStringList{QStringLiteral("1|Inline source text|||||Inline source text"),
                                 QStringLiteral("2|Parish register|Clerk|Printed 1900|1|42/7|")}));
    EXPECT_EQ(run.Rows(QStringLiteral("Repositories"), {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Phone")}),
              QStringList{QStringLiteral("County archive|1 High Street\r\nTownsville|555-9999")});
    EXPECT_EQ(run.Result.RecordCounts.at(QStringLiteral("NOTE")), 1);
    EXPECT_EQ(run.Result.RecordCounts.at(QStringLiteral("SUBM")), 1);
    // Stats2 holds a summary line for each record type, ended by CR LF.
    EXPECT_TRUE(run.Result.Stats2.contains(QStringLiteral("3 INDI records\r\n")));
}

TEST(GedcomImport, CancelKeepsWhatWasLoaded)
{
    const QString path = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    ORRIMBER_NEED_SHARED(path);
    gedtest::TAbortingProgress progress;
    TImportRun run;
    // TAbortingProgress asks to stop at its fifth step, so only part of the 3010 people load, the
    // Links table stays empty, and the error file ends with the abort line.
    run.Progress = &progress;
    ASSERT_TRUE(run.ImportFile(path));
    EXPECT_TRUE(run.Result.Cancelled);
    EXPECT_GT(run.Count(QStringLiteral("People")), 0);
    EXPECT_LT(run.Count(QStringLiteral("People")), 3010);
    EXPECT_EQ(run.Count(QStringLiteral("Links")), 0);
    EXPECT_TRUE(run.ErrorText().endsWith(QStringLiteral("\n*** Aborted by user\n")));
}

} // namespace

namespace {

TEST(GedcomImport, SiblingProgramFilesTakeTheirCodesFromIdentifiers)
{
    TImportRun run;
    // The header's SOUR value marks the file as coming from the sibling program. Codes then follow
    // the number in the identifier: the duplicate I7, I0 and IX are reported, only codes 7 and 8
    // appear, and the _FW tags under the records give no report.
    ASSERT_TRUE(run.ImportLines({S("0 HEAD"), S("1 SOUR Folk_Wright 3"), S("1 _FWTAGS"), S("0 @I7@ INDI"), S("1 NAME Gus /Gray/"),
                                 S("2 _FWSOMETHING quietly passed over"), S("0 @I7@ INDI"), S("0 @I0@ INDI"), S("0 @IX@ INDI"),
                                 S("0 @F3@ FAM"), S("1 HUSB @I7@"), S("1 _FWRECT 120 340"), S("0 TRLR")}));
    EXPECT_EQ(run.Rows(QStringLiteral("People"), {QStringLiteral("Code")}), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    // _FWRECT supplies two numbers that go into FamRectX and FamRectY.
    EXPECT_EQ(run.Rows(QStringLiteral("Families"), {QStringLiteral("Code"), QStringLiteral("FamRectX"), QStringLiteral("FamRectY")}),
              QStringList{QStringLiteral("3|120|340")});
    const QString e = run.ErrorText();
    EXPECT_TRUE(e.contains(QStringLiteral("*** Duplicate INDI reference: I7")));
    EXPECT_TRUE(e.contains(QStringLiteral("*** Invalid FW INDI code: I0")));
    EXPECT_TRUE(e.contains(QStringLiteral("*** Invalid FW INDI code: IX")));
    EXPECT_FALSE(e.contains(QStringLiteral("_FWSOMETHING")));
}

TEST(GedcomImport, FamilyEventAssertionsAndDeathMarks)
{
    TImportRun run;
    // DEAT Y marks a death with no details, and a BURI alone also marks death; a BIRT does not.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 DEAT Y"), S("0 @I2@ INDI"), S("1 BURI"), S("2 PLAC Churchyard"),
                                      S("0 @I3@ INDI"), S("1 BIRT"), S("2 PLAC Town"), S("0 @F1@ FAM"), S("1 MARR Y"),
                                      S("0 @F2@ FAM"), S("1 MARR Y"), S("2 DATE 5 MAY 1900"), S("1 DIV N")})));
    EXPECT_EQ(run.Person(1, QStringLiteral("Dead")), QStringLiteral("1"));
    EXPECT_EQ(run.Person(2, QStringLiteral("Dead")), QStringLiteral("1"));
    EXPECT_EQ(run.Person(2, QStringLiteral("Burial place")), QStringLiteral("Churchyard"));
    EXPECT_NE(run.Person(3, QStringLiteral("Dead")), QStringLiteral("1"));
    // A MARR Y with no date stores "Yes" as the marriage date text. DIV N adds no note and no
    // error.
    EXPECT_EQ(run.Rows(QStringLiteral("Families"), {QStringLiteral("Marriage date~D")}),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("5 May 1900")}));
    EXPECT_EQ(run.Count(QStringLiteral("Notes")), 0);
    EXPECT_EQ(run.Result.Errors, 0);
}

} // namespace

namespace {

TEST(GedcomImport, UserDefinedFieldsTakeMappedAndCustomData)
{
    TImportRun run;
    // BeforeImport runs on the new database before the tables attach to it, so the user fields
    // already exist when the import starts.
    run.BeforeImport = [](TDatabase &db) {
        QString error;
        // Occupation is filled from the OCCU tag and Baptism from the DATE under BAPM. Nickname
        // has no tag, so only _FIELD can fill it.
        ASSERT_TRUE(AddUserField(db, PersonRecType, QStringLiteral("Occupation"), false, 60, {QStringLiteral("OCCU")}, error))
            << error.toStdString();
        ASSERT_TRUE(AddUserField(db, PersonRecType, QStringLiteral("Baptism"), true, 0,
                                 {QStringLiteral("BAPM"), QStringLiteral("DATE")}, error));
        ASSERT_TRUE(AddUserField(db, PersonRecType, QStringLiteral("Nickname"), false, 30, {}, error));
    };
    // _FIELD names the target field and _DATA holds its value; a SOUR under _FIELD cites that
    // field. A _FIELD with no name loses its data.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Al /Ash/"), S("1 OCCU Miller"), S("1 BAPM"),
                                      S("2 DATE 2 FEB 1900"), S("1 _FIELD Nickname"), S("2 _DATA Bill"), S("2 SOUR @S1@"),
                                      S("3 PAGE 9"), S("1 _FIELD Surname"), S("2 _DATA Hacked"), S("1 _FIELD"), S("2 _DATA lost"),
                                      S("0 @S1@ SOUR")})));
    EXPECT_EQ(run.Person(1, QStringLiteral("Occupation")), QStringLiteral("Miller"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Baptism~D")), QStringLiteral("2 Feb 1900"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Nickname")), QStringLiteral("Bill"));
    // Standard fields are never written this way: the data becomes a note line.
    EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QStringLiteral("Ash"));
    EXPECT_EQ(run.Rows(QStringLiteral("Notes"), {QStringLiteral("Notes")}), QStringList{QStringLiteral("Surname: Hacked")});
    // The citation under the Nickname _FIELD is filed under that field's name and points at
    // document 1, made from the S1 record.
    EXPECT_EQ(run.Rows(QStringLiteral("Sources"), {QStringLiteral("FieldName"), QStringLiteral("Page"), QStringLiteral("Document")}),
              QStringList{QStringLiteral("Nickname|9|1")});
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("*** Field not specified for data: lost")));
}

} // namespace

namespace {

TEST(GedcomImport, FurtherNamesKeepTheirDateOfChange)
{
    TImportRun run;
    // The second NAME carries a DATE, which is stored with its alias as the date of change.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Ann /Ash/"), S("1 NAME Ann /Birch/"), S("2 DATE 3 JUN 1920")})));
    EXPECT_EQ(run.Rows(QStringLiteral("Aliases"), {QStringLiteral("Surname"), QStringLiteral("Date of change~D")}),
              QStringList{QStringLiteral("Birch|3 Jun 1920")});
}

} // namespace

namespace {

TEST(GedcomImport, ProblemsOfSingleLinesAreNamedInTheErrorFile)
{
    TImportRun run;
    // The lines hold a QUAY of "high", a SOUR pointer to the missing S9, and ANUL Y, which the
    // error file says this tag does not allow.
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 SOUR @S1@"), S("2 QUAY high"), S("1 SOUR @S9@"), S("0 @F1@ FAM"),
                                      S("1 ANUL Y"), S("0 @S1@ SOUR")})));
    const QString e = run.ErrorText();
    EXPECT_TRUE(e.contains(QStringLiteral("0 @I1@ INDI\n  2 QUAY high\n    *** Invalid QUAY value\n"))) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("0 @F1@ FAM\n  1 ANUL Y\n    *** Y assertion invalid for this tag\n")));
    EXPECT_EQ(e.count(QStringLiteral("SOUR record reference S9 not found")), 2);

    // A line the grammar accepts without a code.
    QTemporaryDir dir;
    const QString grammar = dir.filePath(QStringLiteral("GED55.GMR"));
    QFile g(grammar);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // In this grammar, 1 FOO has no braced code, so the import recognises the line but has no code
    // to act on.
    g.write("0 HEAD {10}\n0 @XREF:INDI@ INDI {700}\n1 FOO\n0 TRLR {10000}\n");
    g.close();
    TImportRun custom;
    const QString path = custom.Dir.filePath(QStringLiteral("x.ged"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 HEAD\n0 @I1@ INDI\n1 FOO bar\n0 TRLR\n");
    f.close();
    // The grammar path is global, so it is set only for this one import and restored straight
    // after.
    SetGrammarFilePath(grammar);
    TFamilyTables tables;
    CreateFamilyDatabase(custom.Dir.filePath(QStringLiteral("db")));
    ASSERT_TRUE(tables.SetDatabaseAlias(custom.Dir.filePath(QStringLiteral("db")), true));
    tables.ActivateDatabase(false);
    const TGedImportResult r = ImportGedcom(path, false, tables, custom.Dir.filePath(QStringLiteral("err.txt")), {});
    SetGrammarFilePath(gedtest::GrammarPath());
    EXPECT_EQ(r.Errors, 1);
    QFile err(custom.Dir.filePath(QStringLiteral("err.txt")));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // The line without a code is echoed and marked Tag ignored, and it is the one error counted.
    EXPECT_TRUE(QString::fromUtf8(err.readAll()).contains(QStringLiteral("  1 FOO bar\n    *** Tag ignored\n")));
}

} // namespace
