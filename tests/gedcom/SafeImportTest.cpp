// Files that try to corrupt the data (hostile UTF-8, NUL bytes), imports that must not lose
// it (replacing imports that are refused, fail or are cancelled, an error file that cannot be
// written) and what the reader must take as it is meant (Julian dates, multimedia pointers).
#include "GedcomTestSupport.h"

#include "gedcom/GedcomCharset.h"

#include <QRegularExpression>
#include <optional>

using gedtest::TImportRun;
using gedtest::Wrap;

namespace {

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

QByteArray Fixture(const char *name)
{
    QFile f(testpaths::fixture(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray Bom("\xEF\xBB\xBF");

TEST(GedcomCharset, Utf8DecodesOnlyTheShortestFormOfACodePoint)
{
    const struct
    {
        QByteArray Bytes;
        const char *Expected;
    } cases[] = {
        {"a\xC0\xAF" "b", "a¿b"},       // "/" in two bytes
        {"\xC1\x80", "¿"},              // "@"
        {"\xE0\x80\x8A", "¿"},          // a line feed
        {"\xC0\x80", "¿"},              // NUL
        {"\xF0\x80\x80\xAF", "¿"},      // "/" in four bytes
        {"\xED\xA0\x80", "¿"},          // a surrogate
        {"\xF4\x90\x80\x80", "¿"},      // beyond U+10FFFF
        {"\xE4\xB8\xAD", "¿"},          // not in Windows-1252
        {"\xC3\xA9\xE2\x82\xAC", "é€"}, // shortest forms
        {"\xC3" "A", "¿A"},             // a lead byte without its continuation
        {"\x80" "A", "¿A"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeUtf8Bytes(QString::fromLatin1(c.Bytes)), S(c.Expected)) << c.Bytes.toHex().constData();
        EXPECT_EQ(DecodeGedcomText(Bom + c.Bytes, TGedEncoding::Utf8, 3), S(c.Expected)) << c.Bytes.toHex().constData();
    }
}

// Overlong forms of "/", "@", a line feed and NUL, and NUL bytes, in a file with and without
// a byte-order mark: no record, pointer, link, surname or line break comes of them.
TEST(GedcomImport, HostileUtf8AddsNoRecordsPointersOrLines)
{
    const QByteArray file = Fixture("gedcom/hostile-utf8.ged");
    ASSERT_FALSE(file.isEmpty());
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "with a byte-order mark" : "without a byte-order mark");
        TImportRun run;
        ASSERT_TRUE(run.ImportBytes(mark ? Bom + file : file));
        ASSERT_TRUE(run.Result.Started);
        EXPECT_EQ(run.Count(QStringLiteral("People")), 1);
        EXPECT_EQ(run.Count(QStringLiteral("Families")), 1);
        EXPECT_EQ(run.Count(QStringLiteral("Links")), 0);
        EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QString());
        EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), S("Jean ¿Dupont¿"));
        const QString notes = run.Rows(QStringLiteral("Notes"), {QStringLiteral("Notes")}).join(u'|');
        EXPECT_TRUE(notes.contains(S("Line ¿0 @I9@ INDI"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(S("Baker¿ of ¿ and ¿ bread"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QStringLiteral("School"))) << notes.toStdString();
        EXPECT_TRUE(notes.contains(QStringLiteral("Church"))) << notes.toStdString();
        EXPECT_FALSE(notes.contains(QChar(0)));
        EXPECT_FALSE(notes.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
        EXPECT_EQ(run.ErrorText().count(QStringLiteral("NUL characters removed")), 1);
    }
}

// A value is cut at 256 characters, not bytes, with or without a byte-order mark.
TEST(GedcomImport, Utf8ValuesAreCutByCharacters)
{
    auto repeat = [](const char *ch, int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += ch;
        return out;
    };
    const QByteArray body = "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME " + repeat("\xC3\xB6", 130) +
                            " /M\xC3\xBCller/\r\n1 NOTE " + repeat("\xC3\xA9", 200) + "\r\n0 @I2@ INDI\r\n1 NOTE " +
                            repeat("\xC3\xA9", 300) + "\r\n0 TRLR\r\n";
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "with a byte-order mark" : "without a byte-order mark");
        TImportRun run;
        ASSERT_TRUE(run.ImportBytes(mark ? Bom + body : body));
        EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), S("Müller"));
        EXPECT_EQ(run.Rows(QStringLiteral("Notes"), {QStringLiteral("RecordCode"), QStringLiteral("Notes")}),
                  (QStringList{QStringLiteral("1|") + QString(200, QChar(0xE9)), QStringLiteral("2|") + QString(256, QChar(0xE9))}));
    }
}

QString WriteFile(TImportRun &run, const QString &name, const QByteArray &bytes)
{
    const QString path = run.Dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Emptying the tables and the import are one transaction: the data of the database stays
// until a replacing import succeeds. A file that is not GEDCOM changes nothing at all.
TEST(GedcomImport, ReplacingImportKeepsThePreviousDataUnlessItSucceeds)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 NAME Ann /Old/"), S("0 @I2@ INDI"), S("1 NAME Bob /Old/"),
                                      S("0 @F1@ FAM"), S("1 HUSB @I2@"), S("1 WIFE @I1@")})));
    ASSERT_EQ(run.Count(QStringLiteral("People")), 2);
    const QString report = run.ErrorText();
    auto replace = [&](const QString &path, TProgress *progress = nullptr) {
        return ImportGedcom(path, false, *run.Tables, run.ErrorFile, {}, nullptr, progress, TGedImportTarget::Replace);
    };
    auto keeps = [&](const char *what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(run.Count(QStringLiteral("People")), 2);
        EXPECT_EQ(run.Count(QStringLiteral("Links")), 2);
        EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QStringLiteral("Old"));
    };

    const struct
    {
        const char *Name;
        QByteArray Bytes;
        const char *Reason;
    } refused[] = {
        {"empty.ged", QByteArray(), "is empty"},
        {"blank.ged", QByteArray("\r\n  \r\n"), "is empty"},
        {"letter.ged", Fixture("gedcom/not-gedcom.ged"), "none of its first lines is a GEDCOM line"},
        {"headless.ged", QByteArray("0 @I1@ INDI\r\n1 NAME New /One/\r\n0 TRLR\r\n"), "does not begin with a header"},
        {"binary.ged", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "none of its first lines"},
    };
    for (const auto &c : refused) {
        const TGedImportResult r = replace(WriteFile(run, QString::fromLatin1(c.Name), c.Bytes));
        EXPECT_FALSE(r.Started) << c.Name;
        EXPECT_TRUE(r.Refused) << c.Name;
        EXPECT_TRUE(r.Failure.contains(QString::fromLatin1(c.Reason))) << c.Name << ": " << r.Failure.toStdString();
        keeps(c.Name);
        EXPECT_EQ(run.ErrorText(), report) << c.Name; // not even the error file
    }

    const QString newer = WriteFile(run, QStringLiteral("new.ged"),
                                    (Wrap({S("0 @I1@ INDI"), S("1 NAME Cy /New/"), S("0 @I2@ INDI"), S("0 @I3@ INDI")})
                                         .join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    gedtest::TAbortingProgress abort;
    TGedImportResult r = replace(newer, &abort);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(r.RolledBack);
    keeps("cancelled");
    EXPECT_TRUE(run.ErrorText().endsWith(QStringLiteral("*** Aborted by user\n*** The database keeps the data it held before the import.\n")))
        << run.ErrorText().toStdString();

    // A database error part way (here a trigger that refuses every link) rolls back too.
    run.Tables->Database()->Exec(QStringLiteral(
        "CREATE TRIGGER \"Refuse\" BEFORE INSERT ON \"Links\" BEGIN SELECT RAISE(ABORT, 'disk on fire'); END"));
    const QString family = WriteFile(run, QStringLiteral("family.ged"),
                                     (Wrap({S("0 @I1@ INDI"), S("1 NAME Di /New/"), S("0 @F1@ FAM"), S("1 HUSB @I1@")})
                                          .join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    r = replace(family);
    EXPECT_TRUE(r.Started);
    EXPECT_TRUE(r.RolledBack);
    EXPECT_TRUE(r.Failure.contains(QStringLiteral("disk on fire"))) << r.Failure.toStdString();
    keeps("failed");
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("*** The database keeps the data it held before the import.")));
    run.Tables->Database()->Exec(QStringLiteral("DROP TRIGGER \"Refuse\""));

    r = replace(newer);
    EXPECT_TRUE(r.Started && !r.Cancelled && !r.RolledBack);
    EXPECT_EQ(run.Count(QStringLiteral("People")), 3);
    EXPECT_EQ(run.Count(QStringLiteral("Links")), 0);
    EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QStringLiteral("New"));
}

// The error file is replaced only when an import ends, and one that cannot be written is
// reported rather than passed over.
TEST(GedcomImport, AnErrorFileThatCannotBeWrittenIsReported)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI")})));
    EXPECT_TRUE(run.Result.ErrorFileFailure.isEmpty());
    const QString path = WriteFile(run, QStringLiteral("one.ged"), "0 HEAD\r\n0 @I1@ INDI\r\n0 TRLR\r\n");
    const TGedImportResult r = ImportGedcom(path, false, *run.Tables, run.Dir.filePath(QStringLiteral("no/such/folder/GedErr.txt")),
                                            {}, nullptr, nullptr, TGedImportTarget::Replace);
    EXPECT_TRUE(r.Started);
    EXPECT_FALSE(r.ErrorFileFailure.isEmpty());
}

// Pointers to multimedia records that exist are not reported, though the records are not
// loaded; a pointer where no record type is expected names its tag.
TEST(GedcomImport, MultimediaPointersAndPointersOfNoKnownType)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportLines(Wrap({S("0 @I1@ INDI"), S("1 OBJE @M1@"), S("1 OBJE @M9@"), S("1 OCCU @X1@"),
                                      S("0 @M1@ OBJE"), S("1 FORM jpeg"), S("1 FILE face.jpg")})));
    const QString e = run.ErrorText();
    EXPECT_FALSE(e.contains(QStringLiteral("reference M1 not found"))) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("OBJE record reference M9 not found"))) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("OCCU pointer X1 to a record of unknown type not found"))) << e.toStdString();
}

// "@#DJULIAN@" dates are read in the Julian calendar, also after the calendar change and
// after a qualifier.
TEST(GedcomImport, JulianDatesAreReadInTheJulianCalendar)
{
    TImportRun run;
    ASSERT_TRUE(run.ImportFile(testpaths::fixture(QStringLiteral("gedcom/julian.ged"))));
    auto date = [&](int code, const char *field) { return run.PersonDate(code, field); };
    // The calendar changes in 1752 unless the preferences say otherwise. 1 January 1800 in the
    // Julian calendar is 12 January 1800 in the Gregorian one.
    const auto julian = date(1, "Birth date"), gregorian = date(1, "Death date");
    ASSERT_TRUE(julian && gregorian);
    EXPECT_FALSE(julian->IsPhrase());
    EXPECT_EQ(julian->DayNumber, gregorian->DayNumber);
    // After a qualifier; and a leap day only the Julian calendar has.
    const auto about = date(2, "Birth date"), leapDay = date(2, "Death date");
    ASSERT_TRUE(about && leapDay);
    EXPECT_FALSE(about->IsPhrase()) << about->Phrase.toStdString();
    EXPECT_EQ(about->Qualifier, QualAbout);
    EXPECT_FALSE(leapDay->IsPhrase()) << leapDay->Phrase.toStdString();
    EXPECT_EQ(run.Person(2, QStringLiteral("Death date~D")), QStringLiteral("12 Mar 1800"));
    // Before the change both calendars read the same.
    const auto early = date(3, "Birth date"), same = date(3, "Death date");
    ASSERT_TRUE(early && same);
    EXPECT_EQ(early->DayNumber, same->DayNumber);
    EXPECT_EQ(run.Result.Errors, 0) << run.ErrorText().toStdString();
}

} // namespace
