/*
 * Tests the GEDCOM import layers above the reader: the interactive path with its import dialog,
 * next-file prompt and statistics; the session entry ImportGEDCOMFile; the command-line companion;
 * and the two forms. TScriptedUi stands in for the dialogs, recording what the importer hands it
 * and returning preset answers. TAnswerSink takes the place of the global message sink, recording
 * each message and returning a chosen button. Tests that call ImportGEDCOMFile set the grammar
 * path, reset the global session so an earlier test's file cannot trigger the reuse prompt, and
 * put the old sink back before ending.
 */
#include "GedcomTestSupport.h"

#include "cli/CliCommand.h"
#include "gedcom/GedcomFileImport.h"
#include "gedcom/forms/GEDImportForms.h"
#include "messages/HelpMessage.h"
#include "platform/Progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

using gedtest::TImportRun;

namespace {

// Joins with CRLF and adds a final CRLF, so {"0 HEAD", "0 TRLR"} becomes "0 HEAD\r\n0 TRLR\r\n",
// the line endings the GEDCOM files here use.
QByteArray Lines(const QStringList &lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(); }

// Lets a test script the user's reply to each message the session shows and read afterwards which
// messages appeared.
class TAnswerSink : public THelpMessageSink
{
public:
    int Show(const THelpMessage &m) override
    {
        Shown << m.Message;
        return Answer;
    }
    // Tests change Answer between calls to steer the next prompt, for example mrYes, mrNo or
    // mrCancel on the reuse question.
    int Answer = mrYes;
    QStringList Shown;
};

// Answers the importer's dialogs without windows and keeps their arguments for the assertions.
class TScriptedUi : public TGedImportUi
{
public:
    bool ShowImportDialog(const QString &caption, const QStringList &headerList, const QString &warning,
                          bool codePageEnabled, TGedImportOptions &options) override
    {
        Caption = caption;
        Header = headerList;
        Warning = warning;
        CodePageEnabled = codePageEnabled;
        // Only the code page is written back, so every other option keeps the value the importer
        // passed in.
        options.CodePage = CodePage;
        // Returning false is taken as Cancel in the import dialog; CancelInTheImportDialogAborts
        // relies on it.
        return ContinueImport;
    }
    bool AskNextFile(const QString &fileName, QString &folder) override
    {
        Asked << fileName;
        // An empty NextFolder answers the prompt for the next part with Cancel, which ends the
        // import as aborted.
        if (NextFolder.isEmpty())
            return false;
        folder = NextFolder;
        return true;
    }
    void ShowStatistics(const QString &submitter, const QString &stats1, const QString &stats2, const QString &) override
    {
        // The two statistics blocks are joined so a test can compare them with a single string.
        Stats = stats1 + stats2;
        Submitter = submitter;
    }
    bool ContinueImport = true;
    int CodePage = 0;
    QString Caption, Warning, NextFolder, Stats, Submitter;
    QStringList Header, Asked;
    bool CodePageEnabled = false;
};

// An IBMPC file: the dialog shows labelled header values, enables the code page choice, and the
// chosen code page decides how the high bytes in the name are read.
TEST(GedcomSession, InteractiveImportShowsTheHeaderAndTheStatistics)
{
    TImportRun run;
    const QString path = run.Dir.filePath(QStringLiteral("dos.ged"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Lines({QStringLiteral("0 HEAD"), QStringLiteral("1 SOUR PAF"), QStringLiteral("2 VERS 2.1"),
                   QStringLiteral("1 DATE 1 JAN 1990"), QStringLiteral("1 CHAR IBMPC"), QStringLiteral("0 @I1@ INDI")}) +
            "1 NAME S\x9B" "ren /\x9D" "stergaard/\r\n0 TRLR\r\n");
    f.close();
    TScriptedUi ui;
    ui.CodePage = 4; // 865 Nordic
    ASSERT_TRUE(run.ImportFile(path, {}, true, &ui));
    // The caption carries the absolute path, not the name as given.
    EXPECT_EQ(ui.Caption, QStringLiteral("Import GEDCOM file - ") + QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(ui.Header, (QStringList{QStringLiteral("Source system: PAF"), QStringLiteral("Source sys version: 2.1"),
                                      QStringLiteral("File creation date: 1 JAN 1990"), QStringLiteral("Character set: IBMPC")}));
    EXPECT_TRUE(ui.CodePageEnabled);
    EXPECT_TRUE(ui.Warning.isEmpty());
    EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), QString::fromUtf8("Søren"));
    EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), QString::fromUtf8("Østergaard"));
    // Eight lines (five header lines, INDI, NAME, TRLR) give 8 lines read and 8 tags processed.
    EXPECT_EQ(ui.Stats, QStringLiteral("8 lines read\r\n8 tags processed\r\n0 errors found\r\n1 INDI records\r\n"));
}

TEST(GedcomSession, CancelInTheImportDialogAborts)
{
    TImportRun run;
    TScriptedUi ui;
    ui.ContinueImport = false;
    const QString path = run.Dir.filePath(QStringLiteral("a.ged"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI"), QStringLiteral("0 TRLR")}));
    f.close();
    // ImportFile still reports a run; the cancellation shows only in Result, so no people, no
    // statistics and an abort line.
    ASSERT_TRUE(run.ImportFile(path, {}, true, &ui));
    EXPECT_TRUE(run.Result.Cancelled);
    EXPECT_EQ(run.Count(QStringLiteral("People")), 0);
    EXPECT_TRUE(ui.Stats.isEmpty());
    EXPECT_TRUE(run.ErrorText().endsWith(QStringLiteral("*** Aborted by user\n")));
}

// set.ged has no TRLR, so the import goes on in set.G00 beside it and then set.G01, which is only
// in disk2.
TEST(GedcomSession, FileSetsContinueInTheirNumberedParts)
{
    TImportRun run;
    const QString first = run.Dir.filePath(QStringLiteral("set.ged"));
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(first, Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI"), QStringLiteral("1 NAME A /One/")}));
    write(run.Dir.filePath(QStringLiteral("set.G00")), Lines({QStringLiteral("1 SEX F"), QStringLiteral("0 @I2@ INDI")}));
    QDir().mkpath(run.Dir.filePath(QStringLiteral("disk2")));
    write(run.Dir.filePath(QStringLiteral("disk2/set.G01")), Lines({QStringLiteral("0 @I3@ INDI"), QStringLiteral("0 TRLR")}));

    TScriptedUi ui;
    ui.NextFolder = run.Dir.filePath(QStringLiteral("disk2"));
    ASSERT_TRUE(run.ImportFile(first, {}, true, &ui));
    EXPECT_FALSE(run.Result.Cancelled);
    // set.G00 is found next to the first file without asking; only set.G01 needs the prompt, so
    // exactly one name is asked for.
    EXPECT_EQ(ui.Asked, QStringList{QStringLiteral("set.G01")});
    EXPECT_EQ(run.Count(QStringLiteral("People")), 3);
    // "1 SEX F" opens set.G00 yet still belongs to I1 from the previous part, so I1 ends up not
    // male.
    EXPECT_EQ(run.Person(1, QStringLiteral("Male")), QStringLiteral("0"));

    // Cancel in the next-file dialog ends the import as aborted.
    TImportRun cancelled;
    TScriptedUi noFolder;
    const QString lone = cancelled.Dir.filePath(QStringLiteral("lone.ged"));
    // No TRLR and no lone.G00 anywhere, so the very first continuation is asked for and refused.
    write(lone, Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI")}));
    ASSERT_TRUE(cancelled.ImportFile(lone, {}, true, &noFolder));
    EXPECT_EQ(noFolder.Asked, QStringList{QStringLiteral("lone.G00")});
    EXPECT_TRUE(cancelled.Result.Cancelled);
}

// The session remembers the last file name; importing it again asks whether to use the data
// already in memory.
TEST(GedcomSession, TheSameFileAgainMayReuseTheLoadedData)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("temp"));
    const QString path = dir.filePath(QStringLiteral("family.ged"));
    auto write = [&](const QString &name) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI"), QStringLiteral("1 NAME ") + name,
                       QStringLiteral("0 TRLR")}));
    };
    SetGrammarFilePath(gedtest::GrammarPath());
    // Resets the global session so PreviousFile left by another test cannot cause a prompt on the
    // first import.
    GedcomSession() = TGedcomSession();
    TFamilyTables tables;
    TAnswerSink sink;
    // The old sink is put back at the end of the test.
    THelpMessageSink *old = SetHelpMessageSink(&sink);
    int extracted = 0;
    // Called after each import that goes ahead, with the kind and root given to ImportGEDCOMFile
    // (1 and -1 here).
    auto extract = [&](int kind, int root) {
        ++extracted;
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(root, -1);
    };
    auto firstName = [&]() {
        TTable t(tables.Database(), QStringLiteral("People"));
        return t.Open() && t.First() ? t.AsString(QStringLiteral("Firstnames")) : QString();
    };
    const QString errors = dir.filePath(QStringLiteral("GedErr.txt"));

    write(QStringLiteral("Anna"));
    EXPECT_TRUE(ImportGEDCOMFile(path, 1, -1, false, tables, temp, errors, {}, nullptr, extract));
    // The first import of a file asks nothing.
    EXPECT_TRUE(sink.Shown.isEmpty());
    EXPECT_EQ(firstName(), QStringLiteral("Anna"));
    EXPECT_EQ(GedcomSession().PreviousFile, QStringLiteral("family.ged"));

    write(QStringLiteral("Berta"));
    sink.Answer = mrYes; // use the data in memory
    EXPECT_TRUE(ImportGEDCOMFile(path, 1, -1, false, tables, temp, errors, {}, nullptr, extract));
    ASSERT_EQ(sink.Shown.size(), 1);
    EXPECT_TRUE(sink.Shown[0].startsWith(QStringLiteral("GEDCOM file family.ged has already been opened.")));
    // With Yes the loaded data is reused, so the file's new name Berta is not read and Anna stays.
    EXPECT_EQ(firstName(), QStringLiteral("Anna"));

    sink.Answer = mrCancel;
    // Cancel makes the call fail and does not run the callback.
    EXPECT_FALSE(ImportGEDCOMFile(path, 1, -1, false, tables, temp, errors, {}, nullptr, extract));

    sink.Answer = mrNo; // read it again
    EXPECT_TRUE(ImportGEDCOMFile(path, 1, -1, false, tables, temp, errors, {}, nullptr, extract));
    EXPECT_EQ(firstName(), QStringLiteral("Berta"));
    // Three callbacks: the first import, Yes and No; Cancel adds none.
    EXPECT_EQ(extracted, 3);
    SetHelpMessageSink(old);
    tables.ActivateDatabase(false);
}

// A file that is not GEDCOM is refused with a message before anything changes; a cancelled
// import leaves the data of the file before; an error file that cannot be written is named.
TEST(GedcomSession, RefusedCancelledAndUnreportedImportsAreTold)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("temp"));
    auto write = [&](const QString &name, const QString &firstName) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI"), QStringLiteral("1 NAME ") + firstName,
                           QStringLiteral("0 @I2@ INDI"), QStringLiteral("0 TRLR")}));
        return path;
    };
    SetGrammarFilePath(gedtest::GrammarPath());
    GedcomSession() = TGedcomSession();
    TFamilyTables tables;
    TAnswerSink sink;
    // The messages in this test only inform, so mrOk is the reply.
    sink.Answer = mrOk;
    THelpMessageSink *old = SetHelpMessageSink(&sink);
    auto firstName = [&]() {
        TTable t(tables.Database(), QStringLiteral("People"));
        return t.Open() && t.First() ? t.AsString(QStringLiteral("Firstnames")) : QString();
    };
    const QString errors = dir.filePath(QStringLiteral("GedErr.txt"));
    const QString anna = write(QStringLiteral("anna.ged"), QStringLiteral("Anna"));
    ASSERT_TRUE(ImportGEDCOMFile(anna, 1, -1, false, tables, temp, errors, {}, nullptr, {}));
    ASSERT_EQ(firstName(), QStringLiteral("Anna"));

    TGedImportResult r;
    EXPECT_FALSE(ImportGEDCOMFile(testpaths::fixture(QStringLiteral("gedcom/not-gedcom.ged")), 1, -1, false, tables, temp,
                                  errors, {}, nullptr, {}, &r));
    EXPECT_TRUE(r.Refused);
    ASSERT_EQ(sink.Shown.size(), 1);
    EXPECT_TRUE(sink.Shown[0].contains(QStringLiteral("is not a GEDCOM file"))) << sink.Shown[0].toStdString();
    EXPECT_EQ(firstName(), QStringLiteral("Anna"));
    // A refused file is not recorded as the last GEDCOM path, since the database still holds
    // anna.ged.
    EXPECT_EQ(GedcomSession().LastGedcomPath, QFileInfo(anna).absoluteFilePath());

    sink.Shown.clear();
    gedtest::TAbortingProgress abort;
    // TAbortingProgress cancels part way; the rollback keeps Anna and, being the user's own
    // choice, shows no message.
    EXPECT_FALSE(ImportGEDCOMFile(write(QStringLiteral("berta.ged"), QStringLiteral("Berta")), 1, -1, false, tables, temp,
                                  errors, {}, nullptr, {}, &r, &abort));
    EXPECT_TRUE(r.Cancelled && r.RolledBack);
    EXPECT_TRUE(sink.Shown.isEmpty());
    EXPECT_EQ(firstName(), QStringLiteral("Anna"));
    EXPECT_EQ(GedcomSession().LastGedcomPath, QFileInfo(anna).absoluteFilePath()); // still what the database holds

    // The import itself succeeds and replaces the data; only the unwritable error file is told, in
    // one message.
    EXPECT_TRUE(ImportGEDCOMFile(write(QStringLiteral("cora.ged"), QStringLiteral("Cora")), 1, -1, false, tables, temp,
                                 dir.filePath(QStringLiteral("missing/GedErr.txt")), {}, nullptr, {}));
    ASSERT_EQ(sink.Shown.size(), 1);
    EXPECT_EQ(sink.Shown[0], QStringLiteral("The GEDCOM error file could not be written."));
    EXPECT_EQ(firstName(), QStringLiteral("Cora"));
    SetHelpMessageSink(old);
    tables.ActivateDatabase(false);
}

// The companion: exit 1 for a file it refuses (before making the database), with the reason
// as JSON; a replacing import of such a file keeps the data; exit 2 when the error file
// cannot be written.
TEST(GedcomSession, CompanionRefusesFilesAndNamesAnUnwritableErrorFile)
{
    QTemporaryDir dir;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString letter = testpaths::fixture(QStringLiteral("gedcom/not-gedcom.ged"));
    // Prepends the import command and clears the captured streams, so each check sees just one
    // run's output.
    auto run = [&](QStringList args) {
        outText.clear();
        errText.clear();
        args.prepend(QStringLiteral("import"));
        return RunCli(args, out, err);
    };
    auto json = [&]() { return QJsonDocument::fromJson(outText.toUtf8()).object(); };
    auto people = [&]() {
        // Reopens the database each time, so the count reflects what the companion committed.
        TTable t(TDatabase::Open(db, true, false), QStringLiteral("People"));
        return t.Open() ? t.RecordCount() : -1;
    };
    EXPECT_EQ(run({letter, QStringLiteral("--db"), db}), 1);
    EXPECT_TRUE(json().value(QStringLiteral("error")).toString().contains(QStringLiteral("is not a GEDCOM file")))
        << outText.toStdString();
    // The refusal comes before the database is made, so no folder appears at the db path.
    EXPECT_FALSE(QFileInfo::exists(db));

    const QString good = dir.filePath(QStringLiteral("good.ged"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Lines({QStringLiteral("0 HEAD"), QStringLiteral("0 @I1@ INDI"), QStringLiteral("0 @I2@ INDI"), QStringLiteral("0 TRLR")}));
    f.close();
    ASSERT_EQ(run({good, QStringLiteral("--db"), db}), 0) << errText.toStdString();
    EXPECT_EQ(people(), 2);
    // A refused file under --replace exits 1 and the two people stay.
    EXPECT_EQ(run({letter, QStringLiteral("--db"), db, QStringLiteral("--replace")}), 1);
    EXPECT_EQ(people(), 2);

    // Exit 2 marks a finished import whose error file could not be written; the JSON still carries
    // the new counts (two people from good.ged).
    EXPECT_EQ(run({good, QStringLiteral("--db"), db, QStringLiteral("--replace"), QStringLiteral("--errors"),
                   dir.filePath(QStringLiteral("missing/GedErr.txt"))}),
              2);
    const QJsonObject o = json();
    EXPECT_TRUE(o.value(QStringLiteral("error")).toString().contains(QStringLiteral("cannot write the error file")));
    EXPECT_EQ(o.value(QStringLiteral("people")).toInt(), 2);
    EXPECT_TRUE(errText.contains(QStringLiteral("cannot write the error file")));
}

// Execute is modal, so the checks are queued with singleShot(0) and run inside its event loop
// while the form is open, then accept it.
TEST(GedcomSession, ImportFormKeepsTheOptions)
{
    TGEDImportForm form;
    TGedImportOptions o;
    o.DupTagsFirst = false;
    o.AddNotes = false;
    o.Caps = true;
    o.CodePage = 3;
    QTimer::singleShot(0, &form, [&form] {
        // DupTagsFirst false is shown as the "last" radio button checked.
        EXPECT_TRUE(form.DupTagsLastRB->isChecked());
        EXPECT_FALSE(form.AddNotesCB->isChecked());
        EXPECT_EQ(form.HeaderList->count(), 2);
        // The code page control follows the codePageEnabled argument, false here, not o.CodePage.
        EXPECT_FALSE(form.IBMCodePage->isEnabled());
        EXPECT_EQ(form.WarningLabel->text(), QStringLiteral("a <b>warning</b>"));
        form.InvalidDatesCB->setChecked(false);
        form.accept();
    });
    ASSERT_TRUE(form.Execute(QStringLiteral("Import GEDCOM file - x.ged"), {QStringLiteral("a"), QStringLiteral("b")},
                             QStringLiteral("a <b>warning</b>"), false, o));
    EXPECT_FALSE(o.DupTagsFirst);
    // Only the box changed in the dialog differs afterwards; Caps and CodePage come back as they
    // went in.
    EXPECT_FALSE(o.InvalidDates);
    EXPECT_TRUE(o.Caps);
    EXPECT_EQ(o.CodePage, 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import GEDCOM file - x.ged"));

    TGEDStatsForm stats;
    QTimer::singleShot(0, &stats, [&stats] {
        // The CRLF in the submitter text is shown as a plain line break.
        EXPECT_EQ(stats.Submitter->toPlainText(), QStringLiteral("Submitter: Sam\nPhone: 1"));
        EXPECT_EQ(stats.Stats1->text(), QStringLiteral("3 lines read\n2 tags processed\n0 errors found"));
        // Saves a picture of the statistics form in the build's binary folder.
        stats.grab().save(QStringLiteral(ORRIMBER_BIN_DIR "/gedcom_stats_form.png"));
        stats.accept();
    });
    stats.Execute(QStringLiteral("Submitter: Sam\r\nPhone: 1"), QStringLiteral("3 lines read\r\n2 tags processed\r\n0 errors found\r\n"),
                  QStringLiteral("1 INDI records\r\n"), QStringLiteral("/tmp/GedErr.txt"));
}

TEST(GedcomSession, CompanionImportPrintsCounts)
{
    const QString path = gedtest::SharedFile(QStringLiteral("gedcom/torture/TGC55CLF.ged"));
    ORRIMBER_NEED_SHARED(path);
    QTemporaryDir dir;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString db = dir.filePath(QStringLiteral("db"));
    // GEDINotes=N is passed as an option to this import.
    EXPECT_EQ(RunCli({QStringLiteral("import"), path, QStringLiteral("--db"), db, QStringLiteral("--option"),
                      QStringLiteral("GEDINotes=N")},
                     out, err),
              0)
        << errText.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(outText.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("people")).toInt(), 15);
    EXPECT_EQ(o.value(QStringLiteral("families")).toInt(), 7);
    // The records object counts records per tag; all 15 INDI records become people.
    EXPECT_EQ(o.value(QStringLiteral("records")).toObject().value(QStringLiteral("INDI")).toInt(), 15);
    EXPECT_GT(o.value(QStringLiteral("links")).toInt(), 0);
    EXPECT_GT(o.value(QStringLiteral("lines")).toInt(), 2000);
    // Without --errors the error file is written inside the database folder.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("db/GedErr.txt"))));

    // A database with people in it is emptied only on request; a bad option or file stops it.
    outText.clear();
    // The database now holds people, so a plain import exits 1; --replace is needed to empty it.
    EXPECT_EQ(RunCli({QStringLiteral("import"), path, QStringLiteral("--db"), db}, out, err), 1);
    EXPECT_EQ(RunCli({QStringLiteral("import"), path, QStringLiteral("--db"), db, QStringLiteral("--replace")}, out, err), 0);
    EXPECT_EQ(RunCli({QStringLiteral("import"), dir.filePath(QStringLiteral("none.ged")), QStringLiteral("--db"), db}, out, err), 1);
    // An unknown option name exits 64, unlike the 1 for a refused or missing file.
    EXPECT_EQ(RunCli({QStringLiteral("import"), path, QStringLiteral("--db"), db, QStringLiteral("--option"), QStringLiteral("GEDIX=1")},
                     out, err),
              64);
}

} // namespace

namespace {

// UTF-8 files, with and without a byte-order mark, both get the warning and a disabled code page
// choice.
TEST(GedcomSession, UnicodeFilesWarnThatCharactersMayBeLost)
{
    for (const QByteArray &bytes : {QByteArray("\xEF\xBB\xBF" "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n0 TRLR\r\n"),
                                    QByteArray("0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n0 TRLR\r\n")}) {
        TImportRun run;
        const QString path = run.Dir.filePath(QStringLiteral("u.ged"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TScriptedUi ui;
        ASSERT_TRUE(run.ImportFile(path, {}, true, &ui));
        EXPECT_EQ(ui.Warning, QStringLiteral("This GEDCOM file uses the UTF-8 character set. Any extended characters outside "
                                             "of the Windows ANSI set will be lost."));
        EXPECT_FALSE(ui.CodePageEnabled);
    }
}

// Fills the form directly without Execute, sizes it to its hint and saves a picture, checking only
// that it is wider than 300 pixels.
TEST(GedcomSession, ImportFormPicture)
{
    TGEDImportForm form;
    form.HeaderList->addItems({QStringLiteral("Source system: PAF"), QStringLiteral("Character set: IBMPC")});
    form.WarningLabel->setText(QStringLiteral("This GEDCOM file uses the UTF-8 character set."));
    form.resize(form.sizeHint());
    const QImage image = form.grab().toImage();
    EXPECT_GT(image.width(), 300);
    image.save(QStringLiteral(ORRIMBER_BIN_DIR "/gedcom_import_form.png"));
}

} // namespace
