// PDF export: the file the page loop and qpdf write (pages, texts, where the ink lands,
// document information, compression, page mode, encryption and passwords), what an aborted or
// failing export leaves behind, and the command around the dialog.
#include "chart/ChartEditor.h"
#include "chart/ChartShape.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "output/PdfExport.h"
#include "output/forms/PdfCommands.h"
#include "output/forms/SavePdfForm.h"
#include "print_support.h"
#include "TestElements.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
// Only qpdf's shared_ptr interface is used, none of its old PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <unistd.h>

namespace {

// Editor whose StepBusy is polled by the export loop. With AbortAfter negative it answers true
// every time and never counts; otherwise it counts calls and answers false once Steps passes
// AbortAfter. For example, AbortAfter 1 lets the first call through and refuses the second, which
// the abort case below expects to end as Aborted.
class TBusyEditor : public TChartEditor
{
public:
    // -1 means the export is never stopped. Steps only grows, so each case resets both fields
    // before it exports.
    int AbortAfter = -1;
    int Steps = 0;
    // Because of the short-circuit, Steps is not touched while AbortAfter is negative.
    bool StepBusy() override { return AbortAfter < 0 || ++Steps <= AbortAfter; }
};

// Result of one external tool run: the exit code and the text the tool printed.
struct TRun
{
    // Stays -1 when the process did not end normally, so checks against 0 fail rather than read a
    // crash as success.
    int Code = -1;
    QString Out;
};

// Runs a command-line tool synchronously, waiting at most 60000 ms. Standard output is put before
// standard error so a test can search both in one string.
TRun Tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    // The exit code is used only after a normal exit; a crashed tool reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Reads a whole file. A file that cannot be opened gives an empty array, so a comparison with
// expected content then fails instead of crashing.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a chart with a black box and two names on two pages, a 96 dpi page setup, and a
// temporary folder that holds both the targets and the export's work folder Temp. It also gets the
// settings and passwords that each test changes before calling Export.
struct PdfExportFixture : ::testing::Test
{
    TBusyEditor Ed;
    // Declared after Ed, so it is constructed after the editor and destroyed before it.
    TScopedEditor Scope{Ed};
    TPaperList Papers;
    // Declared after Papers because it is built from that list.
    TPageSetup Setup{Papers};
    QTemporaryDir Dir;
    QString Temp;
    TPdfSettings Options;
    TPdfPasswords Passwords;
    // Default page block for Export. With the chart built in SetUp it yields the two pages the
    // tests expect.
    const TPageBlock Block{0, 0, 1, 0};

    void SetUp() override
    {
        // The checks read the written files with the poppler tools, so without them the test stops
        // here.
        ASSERT_TRUE(HavePoppler()) << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are needed";
        LoadLanguageTable(LangEnglish);
        // Work folder handed to ExportPdf; tests require it to be empty after every export,
        // finished or not.
        Temp = Dir.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(Temp));
        // At 96 dpi one chart unit is one rendered pixel when the page is rasterised at 96 dpi
        // below.
        ASSERT_TRUE(Setup.SetNonPrinterDependant(96, 96, false));
        // A black box and a name on the first page, another name on the second.
        TChartShape *box = AddTestBox(Ed, 100, 100, 50, 50);
        box->SetFillColour(clBlack);
        // No outline, so the rendered ink is exactly the 50x50 filled area.
        box->Pen.Style = psNoneCode;
        AddTestText(Ed, 100, 300, QStringLiteral("Ansel Dufresne"));
        // Shifted by one CellWidth, so this name lands on the second page.
        AddTestText(Ed, Setup.CellWidth + 100, 300, QStringLiteral("Marthe Lavoie"));
    }

    TPdfExportResult Export(const QString &target, const TPageBlock &block)
    {
        // Every export uses the same fixed font specification and the fixture's Temp folder, so
        // results depend only on the arguments and the fixture's settings.
        return ExportPdf(Ed, Setup, block, Options, Passwords, target, TFontSpec{QStringLiteral("Arial"), -8, 6, clBlack, 0, 0, 0},
                         Temp);
    }
    // Exports the fixture's default block.
    TPdfExportResult Export(const QString &target) { return Export(target, Block); }

    // Hidden entries are included so a dot-file left behind also fails the emptiness checks.
    QStringList TempFiles() const { return QDir(Temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

} // namespace

TEST_F(PdfExportFixture, PagesHoldEveryTextAndTheInkAtNaturalSize)
{
    Options.Title = QStringLiteral("Dufresne family");
    Options.Subject = QStringLiteral("Descendants");
    Options.Keywords = QStringLiteral("genealogy, Québec");
    Options.Author = QStringLiteral("Éloïse Dufresne");
    // The value the qpdf check below expects to come out as /FullScreen in the catalog.
    Options.PageMode = 3;
    const QString pdf = Dir.filePath(QStringLiteral("chart.pdf"));
    const TPdfExportResult r = Export(pdf);
    ASSERT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Error.toStdString();
    EXPECT_EQ(r.Pages, 2);
    // A successful export leaves nothing in the work folder.
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(u' ').toStdString();

    const TPdfInfo info = PdfInfo(pdf);
    EXPECT_EQ(info.Pages, 2);
    // Roughly 595 by 842 points, which is A4 portrait, with a tolerance of one point.
    EXPECT_NEAR(info.WidthPt, 595.3, 1.0);
    EXPECT_NEAR(info.HeightPt, 841.9, 1.0);
    const TRun details = Tool(QStringLiteral("pdfinfo"), {pdf});
    // Each field is matched as a regular expression: any run of spaces after the colon, and for
    // CreationDate just some non-space value.
    for (const char *field : {"Title:\\s+Dufresne family", "Subject:\\s+Descendants", "Keywords:\\s+genealogy, Québec",
                              "Author:\\s+Éloïse Dufresne", "Creator:\\s+Orrimber Viewer", "CreationDate:\\s+\\S"})
        EXPECT_TRUE(details.Out.contains(QRegularExpression(QString::fromUtf8(field)))) << field << "\n"
                                                                                        << details.Out.toStdString();
    // qpdf reads the document catalog directly, so the page mode is checked as the name actually
    // stored in the file.
    QPDF doc;
    doc.processFile(QFile::encodeName(pdf).constData());
    EXPECT_EQ(doc.getRoot().getKey("/PageMode").getName(), "/FullScreen");

    const TRun text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_EQ(text.Code, 0);
    // Besides both names, the text must hold each page's number and the revision label that the
    // page loop prints.
    for (const char *word : {"Ansel Dufresne", "Marthe Lavoie", "Page 1", "Page 2", "Rev:"})
        EXPECT_TRUE(text.Out.contains(QLatin1String(word))) << word << "\n" << text.Out.toStdString();

    // At 96 dpi a chart unit is a pixel: the box lies one inch (the margin) further in.
    const std::vector<QImage> pages = RasterPdf(pdf, 96, Dir.filePath(QStringLiteral("page")));
    ASSERT_EQ(pages.size(), 2u);
    // The box is searched in a window around where it should be. Expected corner: chart position
    // 100 plus a 96-pixel (one-inch) margin gives 196, and the 50-pixel size ends the box at 245.
    const QRect box = InkBounds(pages[0], QRect(150, 150, 150, 100)), expected(196, 196, 50, 50);
    // Both corners may be off by two pixels in total. For example, ink starting at 197,195 is a
    // distance of 2 and passes.
    for (const QPoint corner : {box.topLeft() - expected.topLeft(), box.bottomRight() - expected.bottomRight()})
        EXPECT_LE(corner.manhattanLength(), 2) << "the box's ink: " << box.x() << "," << box.y() << " "
                                               << box.width() << "x" << box.height();
    // The box's region on page 2 must be blank, showing the box was drawn only once.
    EXPECT_FALSE(InkBounds(pages[1], QRect(150, 150, 150, 100)).isValid()) << "the box is drawn on page 2";
    // The second name sits at y 300 plus the 96-pixel margin, which is 396 and inside this 380 to
    // 420 band.
    EXPECT_TRUE(InkBounds(pages[1], QRect(180, 380, 200, 40)).isValid()) << "no name on page 2";
}

TEST_F(PdfExportFixture, EncryptionSetsTheAlgorithmPermissionsAndPasswords)
{
    // Each case sets the 128-bit flag, the three permissions and both passwords, and names the
    // algorithm pdfinfo should report.
    struct
    {
        bool Sec128, Print, Copy, Change;
        const char *User, *Owner;
        const char *Algorithm;
    } cases[] = {
        {true, true, false, false, "reader", "keeper", "AES"},
        {false, false, true, true, "reader", "keeper", "RC4"},
        {true, false, true, false, "reader", "", "AES"}, // a random owner password
        {false, true, false, true, "", "", "RC4"},       // anyone opens it; the owner stays unknown
    };
    for (const auto &c : cases) {
        // Labels failures with the case's algorithm and passwords.
        SCOPED_TRACE(std::string(c.Algorithm) + " user '" + c.User + "' owner '" + c.Owner + "'");
        Options.Encrypt = true;
        Options.Sec128 = c.Sec128;
        Options.Encrypt1 = c.Print;
        Options.Encrypt2 = c.Copy;
        Options.Encrypt3 = c.Change;
        // The password pair is given owner first, then user.
        Passwords = {QString::fromLatin1(c.Owner), QString::fromLatin1(c.User)};
        // Every case writes the same target, so each export must replace the file the previous
        // case left.
        const QString pdf = Dir.filePath(QStringLiteral("secret.pdf"));
        const TPdfExportResult r = Export(pdf);
        ASSERT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Error.toStdString();

        // Cases without a user password pass an empty -upw value, which opens the file as an
        // ordinary reader.
        const QStringList upw{QStringLiteral("-upw"), QString::fromLatin1(c.User)};
        const TRun info = Tool(QStringLiteral("pdfinfo"), upw + QStringList{pdf});
        auto yes = [](bool b) { return QLatin1String(b ? "yes" : "no"); };
        // For example, the first case expects "print:yes copy:no change:no".
        const QString expected = QStringLiteral("print:%1 copy:%2 change:%3").arg(yes(c.Print), yes(c.Copy), yes(c.Change));
        EXPECT_TRUE(info.Out.contains(expected)) << info.Out.toStdString();
        EXPECT_TRUE(info.Out.contains(QStringLiteral("algorithm:") + QLatin1String(c.Algorithm))) << info.Out.toStdString();

        const TRun opened = Tool(QStringLiteral("pdftotext"), upw + QStringList{pdf, QStringLiteral("-")});
        EXPECT_EQ(opened.Code, 0) << opened.Out.toStdString();
        EXPECT_TRUE(opened.Out.contains(QStringLiteral("Ansel Dufresne")));
        // Only a file with a user password must refuse to open without one.
        if (*c.User) {
            EXPECT_NE(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).Code, 0)
                << "opened without the user password";
        }

        // The user password never opens the file as its owner: an empty owner password was
        // replaced by a random one.
        QPDF doc;
        // Opening with the user password must match as user and never as owner. This also covers
        // the cases with no owner password, which must not let a reader in as owner.
        doc.processFile(QFile::encodeName(pdf).constData(), c.User);
        EXPECT_TRUE(doc.userPasswordMatched());
        EXPECT_FALSE(doc.ownerPasswordMatched());
        // A given owner password must open the file as owner.
        if (*c.Owner) {
            QPDF owner;
            owner.processFile(QFile::encodeName(pdf).constData(), c.Owner);
            EXPECT_TRUE(owner.ownerPasswordMatched());
        }
    }
}

TEST_F(PdfExportFixture, CompressionNoneWritesPlainStreams)
{
    const QString plain = Dir.filePath(QStringLiteral("plain.pdf")), packed = Dir.filePath(QStringLiteral("packed.pdf"));
    // The value expected to produce no Flate streams; 4 below is one expected to produce them.
    Options.Compression = 1;
    ASSERT_EQ(Export(plain).Outcome, TPrintOutcome::Printed);
    Options.Compression = 4;
    ASSERT_EQ(Export(packed).Outcome, TPrintOutcome::Printed);
    const QByteArray a = Bytes(plain), b = Bytes(packed);
    EXPECT_FALSE(a.contains("/FlateDecode"));
    EXPECT_TRUE(b.contains("/FlateDecode"));
    // Integer arithmetic: a packed file of 10000 bytes requires the plain one to exceed 15000.
    EXPECT_GT(a.size(), b.size() * 3 / 2);
    // Both files must still read as two pages holding the second page's name.
    for (const QString &pdf : {plain, packed}) {
        EXPECT_EQ(PdfInfo(pdf).Pages, 2);
        EXPECT_TRUE(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).Out.contains(QStringLiteral("Marthe Lavoie")));
    }
}

// An export that does not finish leaves an existing target as it was and no file behind.
TEST_F(PdfExportFixture, UnfinishedExportKeepsTheTargetAndLeavesNoFiles)
{
    // The target lies in its own subfolder, so the permission case can lock just that folder.
    const QString target = Dir.filePath(QStringLiteral("out/kept.pdf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    // Content the failed exports must leave byte for byte.
    const QByteArray old("%PDF-1.4 the file that was there\n");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Each case arranges one way for the export to not finish, together with the outcome it should
    // report.
    struct
    {
        const char *What;
        std::function<void()> Arrange;
        TPrintOutcome Outcome;
    } cases[] = {
        {"aborted half-way", [&] { Ed.AbortAfter = 1; }, TPrintOutcome::Aborted},
        // qpdf refuses a password the file's encoding cannot hold, after the target's
        // temporary file was opened.
        {"failed while writing", [&] {
             Options.Encrypt = true;
             Passwords.User = QStringLiteral("密码");
         }, TPrintOutcome::Failed},
        {"unreadable folder", [&] {
             // Root may write anywhere: the folder only keeps others out.
             if (geteuid() != 0)
                 QFile::setPermissions(QFileInfo(target).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
         }, geteuid() != 0 ? TPrintOutcome::Failed : TPrintOutcome::Printed},
    };
    // Settings, passwords and abort counters are reset so that no case inherits the previous one's
    // arrangement, such as encryption from the writing failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Ed.AbortAfter = -1;
        Ed.Steps = 0;
        Options = TPdfSettings{};
        Passwords = {};
        c.Arrange();
        const TPdfExportResult r = Export(target);
        // Permissions are restored right after the export and before any check, so a failing
        // expectation cannot leave the folder locked for later cases or for the temporary dir's
        // cleanup.
        QFile::setPermissions(QFileInfo(target).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(r.Outcome, c.Outcome) << r.Error.toStdString();
        // Only when run as root does this case succeed; it is last, so its overwrite of the target
        // affects no later case.
        if (r.Outcome == TPrintOutcome::Printed)
            continue;
        // A failure carries a reason; an abort carries none.
        EXPECT_EQ(r.Outcome == TPrintOutcome::Failed, !r.Error.isEmpty()) << r.Error.toStdString();
        EXPECT_EQ(Bytes(target), old);
        EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(u' ').toStdString();
        // Next to the target there must be no temporary sibling, hidden or not.
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("kept.pdf")});
    }
    {
        // A missing folder is a failure the user is told about.
        Options = TPdfSettings{};
        // The folder does not exist, and the error must name the path.
        const TPdfExportResult r = Export(Dir.filePath(QStringLiteral("missing/new.pdf")));
        EXPECT_EQ(r.Outcome, TPrintOutcome::Failed);
        EXPECT_TRUE(r.Error.contains(QStringLiteral("missing/new.pdf"))) << r.Error.toStdString();
        EXPECT_TRUE(TempFiles().isEmpty());
    }
    {
        // Pages that hold nothing start no file.
        const QString empty = Dir.filePath(QStringLiteral("empty.pdf"));
        // This block holds nothing of the chart, so no target and no temporary file may appear.
        EXPECT_EQ(Export(empty, TPageBlock{5, 5, 6, 6}).Outcome, TPrintOutcome::NothingToPrint);
        EXPECT_FALSE(QFileInfo::exists(empty));
        EXPECT_TRUE(TempFiles().isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog's rules and the command

TEST(SavePdfModel, TypedNamesBecomeTargets)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // An existing folder named like a file lets the test check that typing a folder name is
    // refused.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("charts.old")));
    struct
    {
        const char *Typed;
        int Filter;
        // An empty Expected means TargetPath must return a null QString.
        QString Expected; // relative to the folder; empty: a name is required
    } cases[] = {
        {"", 0, {}},
        {"   ", 0, {}},
        {"*.pdf", 0, {}},
        {"rep*rt", 1, {}},
        {"charts.old", 0, {}}, // a folder
        {"sub/", 0, {}},
        {"report", 0, QStringLiteral("report.pdf")},
        {"  report  ", 0, QStringLiteral("report.pdf")},
        {"report.", 0, QStringLiteral("report.pdf")},
        {"report.old", 0, QStringLiteral("report.old")},
        {"report.a", 0, QStringLiteral("report.a")},
        {"charts.old/report", 0, QStringLiteral("charts.old/report.pdf")},
        {"report", 1, QStringLiteral("report")},
        {"report.", 1, QStringLiteral("report.")},
    };
    for (const auto &c : cases) {
        TSavePdfModel m;
        m.Folder = folder;
        m.FileName = QString::fromUtf8(c.Typed);
        m.FilterIndex = c.Filter;
        // With filter 0, a name with no extension or with only a trailing dot gets ".pdf" and an
        // existing extension is kept. With filter 1 the name stays as typed. Wildcards, blanks and
        // folders give no target.
        EXPECT_EQ(m.TargetPath(), c.Expected.isEmpty() ? QString() : QDir(folder).filePath(c.Expected))
            << '"' << c.Typed << "\" filter " << c.Filter;
    }
    // An absolute typed path ignores Folder but still gets the extension.
    TSavePdfModel m;
    m.Folder = folder;
    m.FileName = QStringLiteral("/elsewhere/tree");
    EXPECT_EQ(m.TargetPath(), QStringLiteral("/elsewhere/tree.pdf"));
}

namespace {

// Help-message sink that records every message and answers from a queue.
class TAnswerSink : public THelpMessageSink
{
public:
    std::vector<int> Answers;
    std::vector<THelpMessage> Shown;
    int Show(const THelpMessage &message) override
    {
        Shown.push_back(message);
        // Answers come from the front of the queue, then mrCancel once it is empty. With {mrNo,
        // mrYes} the first message gets mrNo, the second mrYes, and any third mrCancel.
        const int answer = Answers.empty() ? mrCancel : Answers.front();
        if (!Answers.empty())
            Answers.erase(Answers.begin());
        return answer;
    }
};

// Installs a sink for one scope, keeps what SetHelpMessageSink returned, and puts that back on
// destruction.
struct TSinkScope
{
    THelpMessageSink *Old;
    explicit TSinkScope(THelpMessageSink &sink) : Old(SetHelpMessageSink(&sink)) {}
    ~TSinkScope() { SetHelpMessageSink(Old); }
};

// Types `name` and presses OK `times` times once the dialog runs its loop; notes whether the
// dialog was still open after that (and then cancels it).
void PressOk(TSavePDFForm &form, const QString &name, int times, bool &stayed)
{
    // A zero-delay timer fires only once Execute's modal loop runs the event queue. form and
    // stayed are captured by reference, so both must outlive the dialog.
    QTimer::singleShot(0, &form, [&form, name, times, &stayed] {
        form.FileNameEdit->setText(name);
        // Stops pressing as soon as an OK closed the dialog.
        for (int i = 0; i < times && form.isVisible(); ++i)
            form.accept();
        stayed = form.isVisible();
        // A dialog left open is rejected so Execute returns and the test can go on.
        if (stayed)
            form.reject();
    });
}

} // namespace

TEST(SavePdfForm, ShowsAndReadsEveryOptionAndEnablesSecurityWithEncryption)
{
    TSavePDFForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Export PDF file"));
    EXPECT_EQ(form.OwnerPWEdit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.UserPWEdit->echoMode(), QLineEdit::Password);
    TSavePdfModel m;
    // Every settings field is filled positionally, so the round trip below compares each of them.
    m.Options = TPdfSettings{QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("A"),
                             2, 3, 3, 1, 5, true, true, true, true, {}, {}, true, true, false, true};
    m.Passwords = {QStringLiteral("own"), QStringLiteral("use")};
    m.FilterIndex = 1;
    form.ShowModel(m);
    EXPECT_TRUE(form.CompRB2->isChecked());
    EXPECT_TRUE(form.EncodeRB3->isChecked());
    TSavePdfModel back;
    form.ReadModel(back);
    // Reading the form back must give the same settings, owner password and filter.
    EXPECT_EQ(back.Options, m.Options);
    EXPECT_EQ(back.Passwords.Owner, QStringLiteral("own"));
    EXPECT_EQ(back.FilterIndex, 1);

    // Going false, true, false checks both disabling and re-enabling, not just the initial state.
    for (const bool encrypt : {false, true, false}) {
        form.EncryptCB->setChecked(encrypt);
        for (QWidget *w : std::initializer_list<QWidget *>{form.OwnerPWEdit, form.UserPWEdit, form.HighSecurityCB,
                                                            form.EncryptOpt1CB, form.EncryptOpt2CB, form.EncryptOpt3CB})
            EXPECT_EQ(w->isEnabled(), encrypt) << w->objectName().toStdString();
    }
}

TEST(SavePdfForm, OkAsksForANameAndAboutAnExistingFile)
{
    LoadLanguageTable(LangEnglish);
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("tree.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The existing-file question with this file's name filled in; compared in full below.
    const QString filled = FillMessage(MsgText[51], QStringLiteral("tree.pdf"));
    struct
    {
        const char *Typed;
        int Presses;
        std::vector<int> Answers;
        bool Accepted, Stayed;
        std::vector<QString> Messages;
    } cases[] = {
        {"*.pdf", 1, {mrOk}, false, true, {QStringLiteral("Filename required.")}},
        {"fresh", 1, {}, true, false, {}},
        {"tree", 1, {mrYes}, true, false, {filled}},
        {"tree", 1, {mrNo}, false, true, {filled}},
        {"tree", 2, {mrNo, mrYes}, true, false, {filled, filled}},
        {"tree", 1, {mrCancel}, false, false, {filled}},
    };
    // For example, "tree" pressed twice with answers No then Yes shows the question twice: the
    // first press keeps the dialog, the second accepts it. mrCancel closes the dialog without
    // accepting.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " pressed " + std::to_string(c.Presses));
        TAnswerSink sink;
        sink.Answers = c.Answers;
        TSinkScope scope(sink);
        TSavePDFForm form;
        TSavePdfModel m;
        m.Folder = dir.path();
        bool stayed = false;
        PressOk(form, QString::fromLatin1(c.Typed), c.Presses, stayed);
        EXPECT_EQ(form.Execute(m), c.Accepted);
        EXPECT_EQ(stayed, c.Stayed);
        std::vector<QString> messages;
        for (const THelpMessage &shown : sink.Shown) {
            messages.push_back(shown.Message);
            // The existing-file question offers Yes, No and Cancel.
            if (shown.Message == filled) {
                EXPECT_EQ(shown.Buttons, mbYes | mbNo | mbCancel);
            }
        }
        EXPECT_EQ(messages, c.Messages);
        if (c.Accepted) {
            // An accepted name is stored as a full path with the extension added.
            EXPECT_EQ(m.FileName, dir.filePath(QString::fromLatin1(c.Typed) + QStringLiteral(".pdf")));
        }
        // Folder is never changed by the dialog.
        EXPECT_EQ(m.Folder, dir.path());
    }
}

TEST_F(PdfExportFixture, CommandAsksForPagesThenExportsAndLaunchesOnlyAfterSuccess)
{
    TAnswerSink sink;
    // mrAction presses the no-pages message's action button, which must start the page-selection
    // tool once.
    sink.Answers = {mrAction};
    TSinkScope scope(sink);
    int tool = 0;
    std::vector<QString> opened;
    TPdfCommandContext c;
    c.Editor = &Ed;
    c.Setup = &Setup;
    c.Options = &Options;
    c.TempFolder = Temp;
    c.StartFolder = Dir.path();
    c.SelectPagesTool = [&] { ++tool; };
    c.OpenFile = [&](const QString &f) { opened.push_back(f); };
    TPdfMemory memory;
    // With no page block set yet, the command stops before showing the dialog.
    EXPECT_EQ(PDFfile1Click(c, memory).Outcome, TPrintOutcome::NoPages);
    ASSERT_EQ(sink.Shown.size(), 1u);
    EXPECT_EQ(sink.Shown[0].Message, QStringLiteral("You must first select the pages you want to export."));
    EXPECT_EQ(sink.Shown[0].ActionCaption, QStringLiteral("Page select"));
    EXPECT_EQ(tool, 1);

    c.Block = Block;
    Options.Launch = true;
    Options.Title = QStringLiteral("Before");
    {
        // The dialog's values go back to the settings; the file is opened when written.
        TSavePDFForm *seen = nullptr;
        // PDFfile1Click shows the dialog modally, so it is found and filled from the event loop.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<TSavePDFForm *>(QApplication::activeModalWidget());
            // A failed ASSERT inside the lambda only returns from the lambda; the dialog then
            // stays open.
            ASSERT_NE(seen, nullptr);
            seen->TitleEdit->setText(QStringLiteral("After"));
            seen->FileNameEdit->setText(QStringLiteral("family"));
            seen->accept();
        });
        const TPdfExportResult r = PDFfile1Click(c, memory);
        ASSERT_EQ(r.Outcome, TPrintOutcome::Printed) << r.Error.toStdString();
        const QString written = Dir.filePath(QStringLiteral("family.pdf"));
        EXPECT_EQ(opened, std::vector<QString>{written});
        // Dialog values are written back to the settings, and the file name is remembered for the
        // next run.
        EXPECT_EQ(Options.Title, QStringLiteral("After"));
        EXPECT_EQ(memory.FileName, written);
    }
    {
        // A failure is told with its reason, and nothing is opened.
        sink.Shown.clear();
        opened.clear();
        // The remembered name is accepted unchanged; its folder does not exist, so the export
        // fails.
        memory.FileName = Dir.filePath(QStringLiteral("missing/family.pdf"));
        QTimer::singleShot(0, [] { qobject_cast<TSavePDFForm *>(QApplication::activeModalWidget())->accept(); });
        EXPECT_EQ(PDFfile1Click(c, memory).Outcome, TPrintOutcome::Failed);
        ASSERT_EQ(sink.Shown.size(), 1u);
        EXPECT_EQ(sink.Shown[0].Message, QStringLiteral("Could not export the PDF file."));
        // The reason names the path that could not be written.
        EXPECT_TRUE(sink.Shown[0].Info.contains(QStringLiteral("missing/family.pdf")));
        EXPECT_EQ(sink.Shown[0].Kind, mkError);
        EXPECT_TRUE(opened.empty());
    }
}
