// The viewer under a real X server, used as a user would: keys and clicks go through the window
// system to whatever window has them, and the program's own dialogs appear while it works.
#include "app/GeneratedChart.h"
#include "app/Edition.h"
#include "app/MainForm.h"
#include "app/NavControl.h"
#include "app/forms/FindTextForm.h"
#include "app/forms/QueryWithOption.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartText.h"
#include "gedcom/forms/GEDImportForms.h"
#include "messages/HelpMessage.h"
#include "messages/forms/ErrorHelpForm.h"
#include "data/FamilyDatabase.h"
#include "data/forms/DatabaseForm.h"
#include "generate/FormatDb.h"
#include "generate/forms/LinksForm.h"
#include "generate/forms/RecordSelForm.h"
#include "generate/forms/TreeLinkForm.h"
#include "generate/forms/UpdateTextForm.h"
#include "support/TestPaths.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace realuser;

// Runs the shared-data path through QDir::cleanPath, which drops doubled separators and "." or
// ".." parts, so the existence check and the skip message see one tidy form of the path.
QString SharedFile(const QString &name)
{
    return QDir::cleanPath(testpaths::sharedTestData(name));
}

// A chart of generated family trees, with the given page block selected.
void WriteChart(const QString &path, int elements, bool portrait, const TPageBlock &block,
                int32_t version = 0, int dpi = 0)
{
    // The scope object lives until the function returns, so `ed` stays in place through
    // SaveChartFile, which is given only a path and no editor.
    TChartEditor ed;
    TScopedEditor scope(ed);
    // Zero leaves the editor's own screen resolution. A nonzero value, such as 144 in the
    // later-version test, is written into the file as both horizontal and vertical resolution,
    // which is what brings up the resolution warning on opening.
    if (dpi)
        ed.ScreenDpiX = ed.ScreenDpiY = dpi;
    // The page block and orientation are set after the elements are generated, so the saved
    // settings carry the caller's selection and not whatever Generate left.
    generatedchart::Generate(ed, elements, 5);
    ed.ChartSettings.Portrait = portrait;
    // A default TPageBlock{} copies its own default corners here; only the landscape printing test
    // passes a real block.
    ed.ChartSettings.SelFirstCol = block.FirstCol;
    ed.ChartSettings.SelFirstRow = block.FirstRow;
    ed.ChartSettings.SelLastCol = block.LastCol;
    ed.ChartSettings.SelLastRow = block.LastRow;
    // A failed save is a fatal failure that returns from this helper at once, so the version bytes
    // are never patched into a file that was not written.
    ASSERT_TRUE(SaveChartFile(path));
    // With version zero the file stays exactly as SaveChartFile wrote it; otherwise four bytes at
    // offset 22 are overwritten in place, with ReadWrite so the rest of the file is kept.
    if (version) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(22);
        // Little-endian, low byte first, with only the low 16 bits kept and the top two bytes
        // zeroed: 430 is 0x01AE, so the bytes written are AE 01 00 00.
        const char bytes[4] = {char(version & 0xFF), char((version >> 8) & 0xFF), 0, 0};
        f.write(bytes, 4);
    }
}

using StartUp = RealX;

// Starts the window with a GEDCOM file on its command line and answers, in turn, the import form,
// the import report, the root selection, the grid question and any layout message, then checks
// what each dialog showed and what the window kept.
TEST_F(StartUp, GedcomOptionAnswersTheImportFormAndShowsTheReport)
{
    const QString ged = SharedFile(QStringLiteral("gedcom/samples/basic.ged"));
    // Without the shared samples the test is skipped. When ORRIMBER_REQUIRE_SHARED is "1" it fails
    // instead, and FAIL() returns from the test body, so the skip below is not reached.
    if (!QFileInfo::exists(ged)) {
        if (qEnvironmentVariable("ORRIMBER_REQUIRE_SHARED") == QLatin1String("1"))
            FAIL() << "missing shared file " << ged.toStdString();
        GTEST_SKIP() << "the shared GEDCOM files are not beside the project";
    }
    // The arguments reach the window as a command line would, so the import starts from the
    // window's own startup rather than from a command the test triggers.
    auto w = MakeWindow({QStringLiteral("-d"), ged});
    TUser user;
    // These are filled in by the dialog steps while the dialogs are on screen. They are checked
    // only after Finish, once every dialog has closed.
    bool reportShown = false, busyOnForm = false, layoutAnswered = false;
    QString caption;
    // Minus one marks "not yet seen". The per-tick check below uses `chosen >= 0` to answer layout
    // messages only after the root selection has been made.
    qint64 chosen = -1, typedCode = -1;
    int32_t gridBefore = -1;
    user.Then(QStringLiteral("the import form"), DialogReady<TGEDImportForm>, [&] {
        // Busy is read while the import form is modal. The later expectation needs the form to
        // appear inside the busy state.
        busyOnForm = w->Busy;
        // Return accepts the import form with whatever it offers by default.
        Key(Modal(), Qt::Key_Return);
    });
    user.Then(QStringLiteral("the import report"), DialogReady<TGEDStatsForm>, [&] {
        reportShown = true;
        Key(Modal(), Qt::Key_Return);
    });
    // The root is chosen by typing its code: the last person of the grid's order.
    user.Then(QStringLiteral("the root selection"), DialogReady<TRootSelForm>, [&] {
        auto *form = qobject_cast<TRootSelForm *>(Modal());
        caption = form->windowTitle();
        // The code of the model's last row. Typing it means the grid has to move to the end, so a
        // grid that stays put shows up as a mismatch.
        typedCode = form->Model->CodeAt(form->Model->Count() - 1);
        // Alt+O goes to the code box (its label is "C&ode"), Ctrl+A selects what it holds.
        Key(form, Qt::Key_O, Qt::AltModifier);
        Key(form, Qt::Key_A, Qt::ControlModifier);
        Type(form->CodeEdit, QString::number(typedCode));
        // Read after typing and before Return. When it equals typedCode, the grid has followed the
        // code box.
        chosen = form->Model->CodeAt(form->Grid->currentIndex().row());
        // Recorded before the question can come up, so that after "No" the spacing can be compared
        // with the value it had before.
        gridBefore = w->ChartSettings.GridY;
        Key(form, Qt::Key_Return);
    });
    // The grid is on and does not match the fonts' line height: the question comes.
    // "Don't ask me this question again" is ticked with a click, then "&No" with Alt+N keeps
    // the spacing.
    bool gridAsked = false, optionTicked = false;
    user.Then(QStringLiteral("the grid question"), DialogReady<TQueryWithOption>, [&] {
        auto *form = qobject_cast<TQueryWithOption *>(Modal());
        // The question is identified by its window title. The tick box and the answer below are
        // only meaningful for this question.
        gridAsked = form->windowTitle() == QStringLiteral("Confirm");
        // The tick box is clicked with the pointer, and its state is read straight away so the
        // expectation can tell a missed click from a setting that was not stored.
        ClickCentre(form->OptionCB);
        optionTicked = form->OptionCB->isChecked();
        Key(form, Qt::Key_N, Qt::AltModifier);
    });
    // A message from the layout is read and answered.
    user.EachTick = [&] {
        if (chosen >= 0 && DialogReady<TErrorHelpForm>()) {
            layoutAnswered = true;
            Key(Modal(), Qt::Key_Return);
        }
    };
    w->show();
    // Done once startup has finished, no dialog is open, and either a layout message was answered
    // or a layout ran.
    ASSERT_TRUE(user.Finish([&] { return w->StartupDone && !Modal() && (layoutAnswered || w->LastGeneration.Ran); }))
        << user.Failure.toStdString();
    EXPECT_TRUE(reportShown);
    EXPECT_TRUE(busyOnForm) << "the form was shown outside the busy state; the test shows nothing";
    // The caption carries only the file name in quotes, not the folder it came from.
    EXPECT_EQ(caption, QStringLiteral("Import descendant tree from \"basic.ged\""));
    EXPECT_EQ(chosen, typedCode) << "the grid follows the typed code";
    EXPECT_TRUE(gridAsked);
    EXPECT_TRUE(optionTicked);
    EXPECT_FALSE(w->Settings.AdjustGrid) << "the ticked box switches the question off";
    EXPECT_EQ(w->ChartSettings.GridY, gridBefore) << "No keeps the grid's spacing";
    // Either the layout ran or it left a message. A message with no run still counts as having
    // reached the layout.
    EXPECT_TRUE(w->LastGeneration.Ran || !w->LastGeneration.Message.isEmpty()) << "the layout was not reached";
    // Elements are only expected when the layout actually ran.
    if (w->LastGeneration.Ran) {
        EXPECT_FALSE(w->Elements().empty());
    }
    // The "previous import" menu entry names the kind of import and the file, so the import can be
    // repeated from it.
    EXPECT_EQ(w->Previousimport1->text(), QStringLiteral("Descendant tree from \"basic.ged\""));
    EXPECT_FALSE(w->Busy);
}

// With the sibling program's database set, an import command asks for the database first:
// Return takes the one offered, the root is typed into the root selection, and the chart
// is laid out from the linked database.
TEST_F(StartUp, ImportOnALinkedDatabaseAsksForTheDatabaseThenTheRoot)
{
    // A family database made for the test; `db.Folder` is the folder it sits in, and the window is
    // pointed at it below.
    FormatDb db;
    auto w = MakeWindow({});
    w->show();
    // The settings are changed only after startup has finished, so startup itself runs with the
    // defaults.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    // The database path is set as the program's settings would hold it, so the import command asks
    // for the database before it asks for the root.
    w->Settings.FolkwrightDBPath = db.Folder;
    // With AdjustGrid off, the grid question seen in the GEDCOM test is not expected here, so no
    // step is there to answer it.
    w->Settings.AdjustGrid = false;
    TUser user;
    QString offered, caption;
    // The command is triggered only once no dialog is open, so the dialogs it opens come up under
    // the user's steps.
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Descendanttree1->trigger(); });
    user.Then(QStringLiteral("the database selection"), DialogReady<TDatabaseForm>, [&] {
        auto *form = qobject_cast<TDatabaseForm *>(Modal());
        offered = form->Edit1->text();
        // Return takes the database the dialog offers, without editing the box.
        Key(form, Qt::Key_Return);
    });
    user.Then(QStringLiteral("the root selection"), DialogReady<TRootSelForm>, [&] {
        auto *form = qobject_cast<TRootSelForm *>(Modal());
        caption = form->windowTitle();
        Key(form, Qt::Key_O, Qt::AltModifier);
        Key(form, Qt::Key_A, Qt::ControlModifier);
        // Code 1 is typed after Ctrl+A, so it replaces whatever code the box held.
        Type(form->CodeEdit, QStringLiteral("1"));
        Key(form, Qt::Key_Return);
    });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && w->LastGeneration.Ran; })) << user.Failure.toStdString();
    // The offered text is the folder's last name, "db", not the full path.
    EXPECT_EQ(offered, QStringLiteral("db")) << "the dialog offers the database in use by its folder name";
    EXPECT_EQ(caption, QStringLiteral("Import descendant tree from \"db\""));
    // After the import, the shared family tables have the linked database open.
    EXPECT_EQ(FamilyTables().DatabaseName(), db.Folder);
    EXPECT_TRUE(w->LinkedImport);
    EXPECT_EQ(w->Previousimport1->text(), QStringLiteral("Descendant tree from \"db\""));
    EXPECT_FALSE(w->Elements().empty());
    EXPECT_FALSE(w->Busy);
}

// Opens a chart whose header claims a later version and another screen resolution. Each warning is
// answered by its own step, and the chart must be fully loaded once both are gone.
TEST_F(StartUp, LaterVersionChartOpensAfterItsWarnings)
{
    // Written by a later version on a screen of another resolution: two warnings, both
    // answered with Return while the opening is under way.
    const QString chart = Path(QStringLiteral("later.orc"));
    // Forty elements, portrait, a default page block, version 430 and 144 dpi. These are the two
    // marks that make the two warnings appear.
    WriteChart(chart, 40, true, TPageBlock{}, 430, 144);
    auto w = MakeWindow({chart});
    TUser user;
    QString warning, resolution;
    // The first step takes the first error form shown, which is expected to be the later-version
    // warning.
    user.Then(QStringLiteral("the later-version warning"), DialogReady<TErrorHelpForm>, [&] {
        auto *form = static_cast<TErrorHelpForm *>(Modal());
        warning = form->MessageMemo->toPlainText();
        Key(form, Qt::Key_Return);
    });
    user.Then(
        QStringLiteral("the resolution warning"),
        [&] {
            // The first warning may still be the modal form while this step starts polling.
            // Excluding its opening words keeps that same form from being answered a second time
            // as the resolution warning.
            return DialogReady<TErrorHelpForm>() &&
                   !static_cast<TErrorHelpForm *>(Modal())->MessageMemo->toPlainText().startsWith(
                       QStringLiteral("You are about"));
        },
        [&] {
            auto *form = static_cast<TErrorHelpForm *>(Modal());
            resolution = form->MessageMemo->toPlainText();
            Key(form, Qt::Key_Return);
        });
    w->show();
    ASSERT_TRUE(user.Finish([&] { return w->StartupDone && !Modal(); }))
        << user.Failure.toStdString();
    // The version 430 is expected to be shown as "V4.3.0" at the start of the warning text.
    EXPECT_TRUE(warning.startsWith(QStringLiteral("You are about to open a V4.3.0 file.")))
        << warning.toStdString();
    EXPECT_EQ(resolution,
              QStringLiteral("This file was created on a PC with a different screen resolution."));
    EXPECT_EQ(w->CurrentChartFile, chart);
    // All 40 generated elements are present, so the warnings did not cut the loading short.
    EXPECT_EQ(w->Elements().size(), 40u);
    EXPECT_FALSE(w->Busy);
}

// Declared here because the auto-update test below saves pictures and the definition comes later
// in the file.
void Snapshot(QWidget *w, const QString &name);

// A chart with one text linked to person 1 of each database folder given.
void WriteLinkedChart(const QString &path, const QStringList &folders, bool autoUpdate)
{
    // As in WriteChart, the scope keeps `ed` in place through SaveChartFile.
    TChartEditor ed;
    TScopedEditor scope(ed);
    // The auto-update flag is stored in the file. The auto-update test sets it so texts are
    // refreshed on opening; the dialog tests clear it so the texts stay "old" until a command
    // refreshes them.
    ed.ChartSettings.AutoUpdateText = autoUpdate;
    // Link i and text i are made together, and DbIndex i points text i at link i, so the order of
    // `folders` decides which text belongs to which database.
    for (int i = 0; i < folders.size(); ++i) {
        // Links are appended in folder order, which the DbIndex values below rely on.
        ed.DbLinks().push_back(new TDBLink{folders[i], 1, false});
        auto *t = new TChartText(0);
        // "old 0", "old 1" and so on let the tests tell a refreshed text from one left alone.
        t->Text = QStringLiteral("old %1").arg(i);
        t->Left = 10;
        // Texts are stacked 40 units apart, so each sits on its own line: 10, 50, 90 and so on.
        t->Top = 10 + 40 * i;
        t->Link.DbIndex = i;
        t->Link.TableName = QStringLiteral("People");
        t->Link.RecordCode = 1;
        // A refresh replaces the text with the record's first names and surname, separated by a
        // blank.
        t->Link.Format = QStringLiteral("<Firstnames> <Surname>");
        t->Link.Locked = 0;
        // Measured before it is added, so the element has its size when the chart is saved.
        t->Measure();
        ed.AddElement(t);
    }
    ASSERT_TRUE(SaveChartFile(path));
}

QString TextOf(TMainForm &w, size_t i)
{
    // An index past the end gives an empty string, so a comparison fails instead of reading
    // outside the list. The cast assumes every element is a TChartText, as in the charts
    // WriteLinkedChart writes.
    return i < w.Elements().size() ? static_cast<TChartText *>(w.Elements()[i])->Text : QString();
}

// The text a refresh is expected to produce for person 1, using the format WriteLinkedChart gives
// each text.
const QString LinkedName = QStringLiteral("\u00C5sa \u00D6berg");

// Opening a chart with auto-update on refreshes the text whose database can be read, leaves the
// other alone, and names only the unreadable folder in a warning.
TEST_F(StartUp, AutoUpdateRefreshesLinkedTextsAndNamesTheDatabasesItCannotRead)
{
    // One text linked to a database that is there and one linked to a folder that is gone.
    FormatDb data;
    // A path inside the test folder that is never created, so its link cannot be read.
    const QString gone = Path(QStringLiteral("moved away"));
    const QString chart = Path(QStringLiteral("linked.orc"));
    WriteLinkedChart(chart, {data.Folder, gone}, true);
    auto w = MakeWindow({chart});
    TUser user;
    QString said;
    user.Then(QStringLiteral("the unreadable-databases warning"), DialogReady<TErrorHelpForm>, [&] {
        auto *form = static_cast<TErrorHelpForm *>(Modal());
        said = form->MessageMemo->toPlainText();
        Snapshot(form, QStringLiteral("auto_update_unreadable"));
        Key(form, Qt::Key_Return);
    });
    w->show();
    ASSERT_TRUE(user.Finish([&] { return w->StartupDone && !Modal(); })) << user.Failure.toStdString();
    // The warning names the missing folder, and the readable one is kept out of it.
    EXPECT_TRUE(said.contains(gone)) << said.toStdString();
    EXPECT_FALSE(said.contains(data.Folder)) << said.toStdString();
    ASSERT_EQ(w->Elements().size(), 2u);
    // Only the first text, linked to the readable database, changes. The second keeps its saved
    // "old 1".
    EXPECT_EQ(TextOf(*w, 0), LinkedName);
    EXPECT_EQ(TextOf(*w, 1), QStringLiteral("old 1"));
    // Refreshed texts may differ from the saved ones: the chart counts as changed, with no
    // undo step of its own.
    EXPECT_TRUE(w->ChartModified);
    // An empty undo label means there is no step to undo after the refresh.
    EXPECT_TRUE(w->History.UndoLabel.isEmpty());
}

// ---------------------------------------------------------------------------------------------

struct TPdfPage
{
    // In PDF points, as pdfinfo prints them.
    double Width = 0, Height = 0;
};

// Page sizes in points, from pdfinfo.
std::vector<TPdfPage> PdfPages(const QString &pdf)
{
    // Pages 1 to 999 are asked for so pdfinfo prints one size line per page instead of a single
    // line for the first page.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("999"), pdf});
    // If pdfinfo is missing or fails, no line matches below and an empty list is returned, which
    // the caller's page-count assertion reports.
    p.waitForFinished(60000);
    std::vector<TPdfPage> pages;
    for (const QString &line :
         QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // "Page    1 size: 841.89 x 595.276 pts (A4)"
        if (!line.startsWith(QLatin1String("Page")) || !line.contains(QLatin1String(" size:")))
            continue;
        // For the sample line, the text after "size:" simplifies to "841.89 x 595.276 pts (A4)";
        // split on blanks, parts[0] is the width, parts[1] is "x" and parts[2] is the height.
        const QStringList parts =
            line.section(QLatin1String("size:"), 1).simplified().split(QLatin1Char(' '));
        // Lines that do not yield at least width, "x" and height are skipped rather than read as
        // zero.
        if (parts.size() >= 3)
            pages.push_back({parts[0].toDouble(), parts[2].toDouble()});
    }
    return pages;
}

// The pages drawn at a low resolution, one image each.
std::vector<QImage> RenderPdf(const QString &pdf, const QString &prefix)
{
    QProcess p;
    // At 40 dpi each page becomes a small PNG named from the prefix, the page number and ".png",
    // written beside the prefix.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(120000);
    std::vector<QImage> images;
    QDir dir = QFileInfo(prefix).absoluteDir();
    // Only files starting with this prefix are taken, sorted by name, so the three renderings of
    // one test line up page by page.
    QStringList files = dir.entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")},
                                      QDir::Files, QDir::Name);
    for (const QString &f : files)
        images.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return images;
}

using Printing = RealX;

// Prints a landscape chart to PDF twice, once with the window still and once while it is resized,
// and checks the sheet sizes. Both PDFs and the command-line companion's PDF must render to
// identical pages.
TEST_F(Printing, LandscapePdfIsWholeAndTheSameWhileTheWindowIsResized)
{
    const QString chart = Path(QStringLiteral("landscape.orc"));
    // Columns 0 to 3 and rows 0 to 2 are selected, and the expected page count is the block's
    // Columns() times Rows().
    const TPageBlock block{0, 0, 3, 2};
    WriteChart(chart, 400, false, block);
    auto w = MakeWindow({chart});
    w->show();
    // Thirty seconds, because 400 generated elements take longer to open than the default wait
    // allows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_EQ(w->CurrentChartFile, chart);
    // The page setup follows the orientation saved in the chart.
    ASSERT_FALSE(w->PageSetup.Portrait);

    // Prints through Ctrl+P and the print dialog into a PDF file. While `resize` is set the
    // window changes its size at every step of the printing's progress, as a user dragging its
    // frame would: the new size arrives as an event that the printing's own event processing
    // delivers.
    auto print = [&](const QString &pdf, bool resize) {
        // A fresh printer for each run, so the second PDF does not inherit any state from the
        // first.
        w->Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        w->Printer->setOutputFormat(QPrinter::PdfFormat);
        w->Printer->setOutputFileName(pdf);
        int resizes = 0;
        // The resizer is the connection's context object. When it is destroyed at the end of this
        // call, the connection goes and pending queued calls to it are dropped, so the second
        // print's resizing cannot reach later code.
        QObject resizer;
        if (resize)
            QObject::connect(w->ProgressBar, &QProgressBar::valueChanged, &resizer, [&] {
                // Queued rather than done inside the signal, so the resize is carried out when the
                // printing next processes events, the way a user's drag arrives.
                QMetaObject::invokeMethod(
                    &resizer,
                    [&] {
                        // A queued call delivered after the printing has ended does nothing, so
                        // only resizes during the work are counted.
                        if (!w->Busy)
                            return;
                        // Alternates sizes: the first call (resizes 0) gives 1000x760, the second
                        // 640x420, the third 1000x760 again.
                        w->resize(resizes % 2 ? QSize(640, 420) : QSize(1000, 760));
                        ++resizes;
                    },
                    Qt::QueuedConnection);
            });
        TUser user;
        bool printed = false;
        user.Then(
            QStringLiteral("the main window"), [&] { return !Modal() && !w->Busy && TakeKeyboard(w.get()); },
            [&] { Key(w.get(), Qt::Key_P, Qt::ControlModifier); });
        // Return accepts the print dialog with the PDF printer prepared above.
        user.Then(QStringLiteral("the print dialog"), DialogReady<QPrintDialog>,
                  [&] { Key(Modal(), Qt::Key_Return); });
        // Ctrl+P returns once the printing is over.
        user.Then(
            QStringLiteral("the end of printing"), [&] { return !w->Busy && !Modal(); },
            [&] { printed = QFileInfo(pdf).size() > 0; });
        // EXPECT rather than ASSERT because this lambda returns a value, and googletest's ASSERT
        // macros can only be used in functions returning void. Finish's final condition is always
        // true, so only the steps themselves decide the outcome.
        EXPECT_TRUE(user.Finish([] { return true; })) << user.Failure.toStdString();
        EXPECT_TRUE(printed);
        return resizes;
    };
    const QString still = Path(QStringLiteral("still.pdf")),
                  moving = Path(QStringLiteral("moving.pdf"));
    // The still run comes first and serves as the reference for both comparisons.
    print(still, false);
    const int resizes = print(moving, true);
    EXPECT_GT(resizes, 0) << "the window was not resized while printing";

    // Landscape sheets, one for each cell of the block.
    const std::vector<TPdfPage> pages = PdfPages(still);
    // One PDF page for each cell of the selected block.
    ASSERT_EQ(pages.size(), size_t(block.Columns() * block.Rows()));
    for (const TPdfPage &p : pages) {
        // A4 landscape in points is about 841.89 by 595.28, and the tolerance of 1 allows for
        // rounding in pdfinfo's output.
        EXPECT_NEAR(p.Width, 841.9, 1.0);
        EXPECT_NEAR(p.Height, 595.3, 1.0);
    }

    // The companion prints the same chart into the same sheets.
    const QString companion = Path(QStringLiteral("companion.pdf"));
    QProcess cli;
    // The companion is given the window's horizontal screen dpi, so both lay the chart out at the
    // same resolution.
    cli.start(testpaths::binary(QStringLiteral("orrimber")),
              {QStringLiteral("print"), chart, QStringLiteral("--to"), companion,
               QStringLiteral("--dpi"), QString::number(w->ScreenDpiX)});
    ASSERT_TRUE(cli.waitForFinished(120000));
    // A non-zero exit fails here, with the companion's error output printed.
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const std::vector<QImage> a = RenderPdf(still, Path(QStringLiteral("still")));
    const std::vector<QImage> b = RenderPdf(moving, Path(QStringLiteral("moving")));
    const std::vector<QImage> c = RenderPdf(companion, Path(QStringLiteral("companion")));
    // Each rendering must have as many images as pdfinfo counted pages before pages are compared
    // one by one.
    ASSERT_EQ(a.size(), pages.size());
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(c.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // QImage == compares size, format and every pixel, so any difference in drawing at 40 dpi
        // fails the page.
        EXPECT_TRUE(a[i] == b[i]) << "page " << i + 1
                                  << " differs when the window is resized while printing";
        EXPECT_TRUE(a[i] == c[i]) << "page " << i + 1 << " differs from the companion's";
    }
}

// ---------------------------------------------------------------------------------------------

// Saves a picture of a window (or of the screen) when ORRIMBER_SCREENSHOTS names a folder.
void Snapshot(QWidget *w, const QString &name)
{
    // Without ORRIMBER_SCREENSHOTS this does nothing, so tests can call it freely.
    const QString folder = qEnvironmentVariable("ORRIMBER_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // With no widget, window 0 of the primary screen, the whole screen on X, is grabbed. That way
    // separate dialogs and frames are in the picture too.
    const QPixmap picture = w ? w->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Whether two visible widgets of the status bar overlap, or one reaches outside it.
QString StatusBarClash(QStatusBar *bar)
{
    QList<QWidget *> shown;
    // Only direct children are checked, and only those that are visible. The size grip sits in the
    // bar's corner and is left out.
    for (QWidget *w : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<QSizeGrip *>(w))
            shown << w;
    for (QWidget *w : shown) {
        // rect() and each child's geometry are both in the bar's coordinates, so containment
        // checks that the child lies wholly inside the bar.
        if (!bar->rect().contains(w->geometry()))
            return w->objectName() + QStringLiteral(" leaves the bar");
        // Every ordered pair is tested, and the first clash found is returned with both object
        // names. An empty string means no clash, which is what the tests compare against.
        for (QWidget *o : shown)
            if (o != w && o->geometry().intersects(w->geometry()))
                return w->objectName() + QStringLiteral(" overlaps ") + o->objectName();
    }
    return QString();
}

using Window = RealX;

// For the small and then the large icon setting, checks that each visible tool bar action has an
// icon of the right logical size with enough drawn pixels.
TEST_F(Window, EveryBarButtonHasAPictureAtBothSizes)
{
    auto w = MakeWindow({});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    for (QAction *large : {w->Smallicons1, w->Largeicons1}) {
        large->trigger();
        // The small setting gives 16-pixel icons and the large one 24.
        const int size = large == w->Smallicons1 ? 16 : 24;
        EXPECT_EQ(w->ToolBar->iconSize(), QSize(size, size));
        // Lets the updates queued by the size change run before the icons are read.
        QApplication::processEvents();
        for (QAction *a : w->ToolBar->actions()) {
            // Separators have no picture, and hidden actions are not on the bar for a user.
            if (a->isSeparator() || !a->isVisible())
                continue;
            SCOPED_TRACE(a->objectName().toStdString());
            const QImage picture = a->icon().pixmap(size, size).toImage();
            ASSERT_FALSE(picture.isNull());
            // The pixel width is divided by the device pixel ratio, so a high-density pixmap of
            // the right logical size also passes.
            EXPECT_EQ(picture.width() / picture.devicePixelRatio(), size);
            // Something is drawn: not every pixel is transparent.
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    drawn += qAlpha(picture.pixel(x, y)) > 0;
            // More than a tenth of the pixels must be non-transparent: for 16x16, 256/10 is 25 in
            // integer division, so at least 26 drawn pixels.
            EXPECT_GT(drawn, picture.width() * picture.height() / 10);
        }
        Snapshot(w.get(), size == 16 ? QStringLiteral("main-small-icons")
                                     : QStringLiteral("main-large-icons"));
    }
}

// Checks that the status panels fit their texts, that a long busy caption is shortened in its
// middle, and that at a narrow width the panels neither overlap nor leave the bar, whether busy or
// not.
TEST_F(Window, NarrowWindowKeepsItsStatusPanelsApart)
{
    auto w = MakeWindow({});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    // Panel 0 names the program whole; there is no web page in this settings file.
    const QString product = w->PanelText(w->CoordPanel);
    EXPECT_EQ(product.trimmed(), QStringLiteral("Orrimber Viewer"));
    // The panel's inner width must be at least the text's advance in the panel's own font, so none
    // of the name is cut.
    EXPECT_GE(w->CoordPanel->contentsRect().width(),
              w->CoordPanel->fontMetrics().horizontalAdvance(product));
    // A zoom below 1 % keeps its per cent sign in view.
    w->NavControl->ZoomEdit->setText(QStringLiteral("0.125"));
    w->ApplyZoom(false);
    QApplication::processEvents();
    // The panel shows the value with no blank after "Zoom:" and no rounding.
    EXPECT_EQ(w->ZoomPanel->text(), QStringLiteral("Zoom:0.125%"));
    EXPECT_GE(w->ZoomPanel->contentsRect().width(),
              w->ZoomPanel->fontMetrics().horizontalAdvance(w->ZoomPanel->text()));
    EXPECT_EQ(StatusBarClash(w->statusBar()), QString());

    // A long caption while busy is shortened in its middle; both ends stay.
    const QString caption =
        QStringLiteral("Reading GEDCOM file /home/someone/Family history/A very long folder name/"
                       "and another one/kennedy-family.ged");
    // Enters the busy state with a caption far longer than the caption panel can show.
    w->BeginBusy(10, caption, true);
    QApplication::processEvents();
    const QString shown = w->CaptionPanel->text();
    EXPECT_NE(shown, caption);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Reading"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ged"))) << shown.toStdString();
    // U+2026 is the single-character ellipsis that stands for the cut middle.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();

    w->resize(320, 300);
    // Waits until the width is at most 330 rather than exactly 320, allowing the window system
    // some pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->width() <= 330; }));
    QApplication::processEvents();
    EXPECT_EQ(StatusBarClash(w->statusBar()), QString());
    EXPECT_TRUE(w->ProgressPanel->isVisible()) << "the progress of the running work goes first";
    Snapshot(w.get(), QStringLiteral("main-narrow-busy"));
    // After the work ends, the same narrow width must still give a clean bar, now with the zoom
    // panel visible.
    w->EndBusy();
    QApplication::processEvents();
    EXPECT_EQ(StatusBarClash(w->statusBar()), QString());
    EXPECT_TRUE(w->ZoomPanel->isVisible()) << "with no work running the zoom goes first";
    Snapshot(w.get(), QStringLiteral("main-narrow"));
}

// Opens a generated chart, searches for one text through the find dialog using the tool bar button
// and keys, and checks that the view is centred on that text.
TEST_F(Window, FindDialogFindsByKeysAndCentresTheText)
{
    const QString chart = Path(QStringLiteral("find.orc"));
    WriteChart(chart, 600, true, TPageBlock{});
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const TChartElement *found = nullptr;
    // If more than one text contains the tag, the last one in the list is kept.
    for (TChartElement *e : w->Elements())
        if (auto *t = dynamic_cast<TChartText *>(e);
            t && t->Text.contains(QStringLiteral("[P400]")))
            found = e;
    ASSERT_NE(found, nullptr);
    // The button on the bar, clicked through the window.
    QWidget *button = w->ToolBar->widgetForAction(w->FindBtn);
    ASSERT_NE(button, nullptr);
    ClickCentre(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FindTextForm && w->FindTextForm->isVisible(); }));
    ASSERT_TRUE(WaitForKeyboard(w->FindTextForm)) << "the find dialog did not get the keyboard";
    Type(w->FindTextForm->FindEdit, QStringLiteral("[P400]"));
    Key(w->FindTextForm, Qt::Key_Return);
    // The centre of the visible area in chart coordinates: for OX 100 and ViewRight 500 it is 100
    // + 400 / 2 = 300.
    const auto centreX = [&] { return w->Draw.OX + (w->ViewRight - w->Draw.OX) / 2; };
    const auto centreY = [&] { return w->Draw.OY + (w->ViewBottom - w->Draw.OY) / 2; };
    (void)QTest::qWaitFor([&] {
        // A tolerance of 2 allows for integer halving of the view and of the text's size.
        return std::abs(centreX() - (found->Left + found->Width / 2)) <= 2 &&
               std::abs(centreY() - (found->Top + found->Height / 2)) <= 2;
    });
    EXPECT_NEAR(centreX(), found->Left + found->Width / 2, 2);
    EXPECT_NEAR(centreY(), found->Top + found->Height / 2, 2);
    // The whole screen is grabbed because the find dialog is a window of its own.
    Snapshot(nullptr, QStringLiteral("find-dialog-found"));
}

// Opens the chart view control and checks that, once the window system has framed it, its frame
// lies inside the screen's work area with its bottom-right corner at the work area's corner.
TEST_F(Window, ChartViewControlStartsAtTheWorkAreasLowerRight)
{
    auto w = MakeWindow({});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    w->Nav1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->NavControl));
    // The control is placed again once the window system has framed it.
    const auto work = [&] { return w->NavControl->screen()->availableGeometry(); };
    (void)QTest::qWaitFor([&] {
        const QRect frame = w->NavControl->frameGeometry();
        return work().contains(frame) && std::abs(frame.right() - work().right()) <= 2 &&
               std::abs(frame.bottom() - work().bottom()) <= 2;
    });
    const QRect frame = w->NavControl->frameGeometry();
    EXPECT_TRUE(work().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_NEAR(frame.right(), work().right(), 2);
    EXPECT_NEAR(frame.bottom(), work().bottom(), 2);
    Snapshot(nullptr, QStringLiteral("chart-view-control-at-start"));
}

// Checks that a busy window ignores the zoom key, that the abort button sets the abort request and
// stops the work's steps, and that the same key works again once the busy state has ended.
TEST_F(Window, BusyWindowTakesTheAbortButtonAndRefusesCommands)
{
    auto w = MakeWindow({});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    // Keys are delivered at once: a refused command has had its chance when Key returns.
    ASSERT_TRUE(WaitForKeyboard(w.get())) << "the window did not get the keyboard";
    // The scale is read only after the busy state has begun, so any change it later shows comes
    // from the key press.
    w->BeginBusy(100, QStringLiteral("Working"), true);
    const float scale = w->Draw.S;
    Key(w.get(), Qt::Key_I, Qt::ControlModifier);
    // Lets any command the key could have started run before the scale is compared.
    QApplication::processEvents();
    EXPECT_EQ(w->Draw.S, scale) << "a command ran while busy";
    EXPECT_FALSE(w->AbortRequested);
    // The abort button, clicked through the window as a user clicks it.
    ClickCentre(w->AbortBtn);
    // The click is through the window system, yet the flag is already set when ClickCentre
    // returns, so no wait is needed.
    EXPECT_TRUE(w->AbortRequested);
    // StepBusy is expected to return false once an abort has been asked for.
    EXPECT_FALSE(w->StepBusy());
    w->EndBusy();
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    Key(w.get(), Qt::Key_I, Qt::ControlModifier);
    // Waited for rather than read at once, because the command may run only when events are next
    // processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Draw.S != scale; }))
        << "the command does not run once the work has ended";
}

// Closing a chart with unsaved changes, by the bar's Exit button: the question comes up and
// is answered with keys. Cancel keeps the window and the changes; Discard closes without
// writing the file.
TEST_F(Window, ClosingAModifiedChartAsksWhetherToSaveIt)
{
    // Makes an unsaved change to a saved chart, then closes it with the bar's Exit button twice.
    // Escape must keep the window and the change, D must close it, and the file on disk must not
    // change either way.
    const QString chart = Path(QStringLiteral("edited.orc"));
    WriteChart(chart, 60, true, TPageBlock{});
    // The file's bytes, or an empty array if it cannot be opened, read fresh on every call.
    const auto bytes = [&chart] {
        QFile f(chart);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray original = bytes();
    auto w = MakeWindow({FullEditionSwitch, chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // A change as a command makes it.
    const size_t count = w->Elements().size();
    // The undo snapshot is taken before the change, as a command does, so the history records the
    // state to return to.
    w->TakeUndoSnapshot(QStringLiteral("delete"));
    // The element is freed and then removed from the list, so the list holds no dangling pointer
    // afterwards.
    delete w->Elements().back();
    w->Elements().pop_back();
    // Marking the chart modified is what makes closing ask the question, and UpdateCommandStates
    // brings the bar's buttons up to date.
    w->MarkModified();
    w->UpdateCommandStates();
    QWidget *exit = w->ToolBar->widgetForAction(w->CloseBtn);
    ASSERT_NE(exit, nullptr);

    // Escape comes first because it must leave the window open for the second round; D closes the
    // window, so it has to come last.
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_D}) {
        QString asked;
        TUser user;
        user.Then(QStringLiteral("the window"), [&] { return TakeKeyboard(w.get()); }, [&] { ClickCentre(exit); });
        user.Then(QStringLiteral("the save question"), [] { return DialogReady<QMessageBox>(); }, [&, answer] {
            QMessageBox *box = Dialog<QMessageBox>();
            asked = box->text();
            Snapshot(nullptr, QStringLiteral("save-question"));
            Key(box, answer);
        });
        // After Escape only the question has to be gone; after D the window must also be hidden.
        ASSERT_TRUE(user.Finish([&] { return !Modal() && (answer == Qt::Key_Escape || !w->isVisible()); }))
            << user.Failure.toStdString();
        EXPECT_EQ(asked, QStringLiteral("Save changes to edited.orc?"));
        // Checked in both rounds: neither Cancel nor Discard writes the file.
        EXPECT_EQ(bytes(), original) << "the file was written";
        if (answer == Qt::Key_Escape) {
            EXPECT_TRUE(w->isVisible()) << "Cancel closed the window";
            EXPECT_TRUE(w->ChartModified);
            // The deletion is still in place after Cancel, so the window kept the unsaved state.
            EXPECT_EQ(w->Elements().size(), count - 1);
        } else {
            EXPECT_FALSE(w->isVisible()) << "Discard kept the window open";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The dialogs over a chart's linked family databases. Their commands sit in menus that this
// window keeps hidden, so the tests start them as the menu would; the dialogs themselves are
// answered with keys and clicks through the window system.

// A click at a point of `w`, through its window.
// Clicks the list line that starts with `text`; false when there is none.
bool ClickLine(QListWidget *list, const QString &text)
{
    // The first line whose text starts with `text` is clicked at the centre of its rectangle, in
    // the viewport's coordinates where items are drawn. Later matches are ignored.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(text)) {
            Click(list->viewport(), list->visualItemRect(list->item(i)).center());
            return true;
        }
    return false;
}

using LinkDialogs = RealX;

// Runs Update text three times on a chart linked to one readable and one missing database. Cancel
// changes nothing, one database chosen from the list refreshes only its text, and every database
// names the missing one. Each run that does something adds one undo step.
TEST_F(LinkDialogs, UpdateTextRefreshesTheChosenDatabasesAsOneUndoStep)
{
    FormatDb data;
    const QString gone = Path(QStringLiteral("moved away"));
    const QString chart = Path(QStringLiteral("update.orc"));
    // Auto-update is off, so the texts are still the saved "old" ones when the window has opened.
    WriteLinkedChart(chart, {data.Folder, gone}, false);
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    ASSERT_EQ(TextOf(*w, 0), QStringLiteral("old 0"));
    // The undo state count before any command, used to count the steps each run adds.
    const int states = w->History.StateCount();

    TUser user;
    bool cancelledQuietly = false, listShown = false, clicked = false;
    QString said;
    // Escape: nothing happens.
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Updatetext1Click(); });
    user.Then(QStringLiteral("the dialog to cancel"), DialogReady<TUpdateTextForm>, [&] { Key(Modal(), Qt::Key_Escape); });
    user.Then(QStringLiteral("the window again"), [] { return !Modal(); }, [&] {
        // Checked once the cancelled dialog has closed, before the second run starts.
        cancelledQuietly = TextOf(*w, 0) == QStringLiteral("old 0") && w->History.StateCount() == states;
        w->Updatetext1Click();
    });
    // One database chosen from the list: its text is refreshed and nothing is reported.
    user.Then(QStringLiteral("the dialog"), DialogReady<TUpdateTextForm>, [&] {
        Key(Modal(), Qt::Key_D, Qt::AltModifier); // "All &databases" off
    });
    // Turning off "All databases" enables the list, so the list step waits for that.
    user.Then(
        QStringLiteral("the database list"),
        [&] { return DialogReady<TUpdateTextForm>() && static_cast<TUpdateTextForm *>(Modal())->DBList->isEnabled(); },
        [&] {
            auto *form = static_cast<TUpdateTextForm *>(Modal());
            // Two links give two lines in the list.
            listShown = form->DBList->count() == 2;
            clicked = ClickLine(form->DBList, data.Folder);
        });
    // OK becomes enabled only once a line is chosen, so Return is not sent before the click has
    // taken effect.
    user.Then(
        QStringLiteral("the chosen database"),
        [&] { return DialogReady<TUpdateTextForm>() && static_cast<TUpdateTextForm *>(Modal())->OKBtn->isEnabled(); },
        [&] {
            Snapshot(Modal(), QStringLiteral("update_text_dialog"));
            Key(Modal(), Qt::Key_Return);
        });
    // Every database: the one that is gone is named.
    user.Then(QStringLiteral("the window after the update"), [] { return !Modal(); }, [&] { w->Updatetext1Click(); });
    // Return straight away: this run is expected to cover every database.
    user.Then(QStringLiteral("the dialog for every database"), DialogReady<TUpdateTextForm>,
              [&] { Key(Modal(), Qt::Key_Return); });
    user.Then(QStringLiteral("the unreadable-databases warning"), DialogReady<TErrorHelpForm>, [&] {
        said = static_cast<TErrorHelpForm *>(Modal())->MessageMemo->toPlainText();
        Key(Modal(), Qt::Key_Return);
    });
    user.EachTick = [&] {
        // The text of the chosen database is refreshed before the second run begins.
        if (!Modal() && TextOf(*w, 0) == LinkedName && w->History.StateCount() == states + 1) {
            EXPECT_EQ(TextOf(*w, 1), QStringLiteral("old 1"));
        }
    };
    ASSERT_TRUE(user.Finish([&] { return !Modal(); })) << user.Failure.toStdString();
    EXPECT_TRUE(cancelledQuietly);
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(TextOf(*w, 0), LinkedName);
    EXPECT_EQ(TextOf(*w, 1), QStringLiteral("old 1"));
    EXPECT_TRUE(said.contains(gone)) << said.toStdString();
    // Two steps: one for each update that ran; the cancelled run added none.
    EXPECT_EQ(w->History.StateCount(), states + 2);
    EXPECT_TRUE(w->ChartModified);
}

// Points a link to a missing folder at another database folder through the linked-databases
// dialog. The list line, the chart's link and the history must all follow, with one undo step.
TEST_F(LinkDialogs, LinkedDatabasesPointsAMovedDatabaseAtItsNewFolder)
{
    FormatDb moved;
    const QString gone = Path(QStringLiteral("moved away"));
    const QString chart = Path(QStringLiteral("links.orc"));
    WriteLinkedChart(chart, {gone}, false);
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    const int states = w->History.StateCount();

    TUser user;
    QString line;
    bool typedInto = false;
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Databases1Click(); });
    user.Then(QStringLiteral("the linked-databases dialog"), DialogReady<TLinksForm>, [&] {
        auto *form = static_cast<TLinksForm *>(Modal());
        // Choosing the missing folder's line is what enables the replace box.
        ClickLine(form->DBList, gone);
    });
    user.Then(
        QStringLiteral("the replace box"),
        [&] { return DialogReady<TLinksForm>() && static_cast<TLinksForm *>(Modal())->NewNameEdit->isEnabled(); },
        [&] {
            auto *form = static_cast<TLinksForm *>(Modal());
            // Alt+W is the replace box's shortcut; focus is checked so the typing below is known
            // to have gone into the box.
            Key(form, Qt::Key_W, Qt::AltModifier);
            typedInto = form->NewNameEdit->hasFocus();
            Type(form->NewNameEdit, moved.Folder);
        });
    user.Then(
        QStringLiteral("the replace button"),
        [&] { return DialogReady<TLinksForm>() && static_cast<TLinksForm *>(Modal())->ReplaceBtn->isEnabled(); },
        [&] { Key(Modal(), Qt::Key_R, Qt::AltModifier); });
    user.Then(
        QStringLiteral("the replaced line"),
        [&] {
            // The first list line starting with the new folder shows that the replacement has
            // reached the dialog.
            return DialogReady<TLinksForm>() &&
                   static_cast<TLinksForm *>(Modal())->DBList->item(0)->text().startsWith(moved.Folder);
        },
        [&] {
            auto *form = static_cast<TLinksForm *>(Modal());
            line = form->DBList->item(0)->text();
            Snapshot(form, QStringLiteral("linked_databases_dialog"));
            ClickCentre(form->CloseBtn);
        });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && !line.isEmpty(); })) << user.Failure.toStdString();
    EXPECT_TRUE(typedInto);
    EXPECT_EQ(line, moved.Folder + QStringLiteral(" (1)"));
    ASSERT_EQ(w->DbLinks().size(), 1u);
    EXPECT_EQ(w->DbLinks()[0]->Path, moved.Folder);
    // Replacing the link is one undo step.
    EXPECT_EQ(w->History.StateCount(), states + 1);
    EXPECT_TRUE(w->ChartModified);
}

// Drags with the real pointer, ending with a small move that a drag and drop needs to find
// its target.
void DragWithPointer(QWidget *from, QPoint fromLocal, QWidget *to, QPoint toLocal)
{
    // Both points are mapped to screen coordinates, because the real pointer moves in screen space
    // across the two widgets.
    PointerDrag(from->mapToGlobal(fromLocal), to->mapToGlobal(toLocal), {.EndWiggle = true});
}

// "&Select..." in the database-link dialog: the person selection opens on the typed code, a
// surname typed into its search box moves the grid, and Return copies the code back; the
// linked database became the active one, so the previous import is forgotten.
TEST_F(LinkDialogs, SelectButtonChoosesThePersonFromTheSelectionDialog)
{
    // The Select button of the database-link dialog opens the person selection on the link's code;
    // typing a surname moves its grid, and Return brings the code back. Opening the link also
    // makes its database the active one and clears the previous import.
    FormatDb data;
    const QString chart = Path(QStringLiteral("select.orc"));
    WriteLinkedChart(chart, {data.Folder}, false);
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    // A previous import is set first, so its clearing can be seen.
    w->SetPrevImport(QStringLiteral("\"family.ged\""), ckDescendant);
    // Element 0 is selected as a click would, which the link command needs.
    w->Elements()[0]->Select(false, true);
    ASSERT_EQ(w->SelectionList.size(), 1u);

    // qobject_cast gives null whenever the modal dialog is not the link form.
    auto link = [] { return qobject_cast<TTreeLinkForm *>(Modal()); };
    TUser user;
    QString caption;
    qint64 opened = -1;
    QString code;
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Databaselink1Click(); });
    user.Then(QStringLiteral("the link dialog"), DialogReady<TTreeLinkForm>, [&] {
        ClickCentre(link()->SelectBtn);
    });
    user.Then(QStringLiteral("the person selection"), DialogReady<TPersonSelForm>, [&] {
        auto *form = qobject_cast<TPersonSelForm *>(Modal());
        caption = form->windowTitle();
        // The grid row current on opening, expected to be code 1, the code WriteLinkedChart gave
        // the link.
        opened = form->Model->CodeAt(form->Grid->currentIndex().row());
        // The search box is clicked first, so the typed letters go into it.
        ClickCentre(form->ShortEdit); // the search box
        Type(form->ShortEdit, QStringLiteral("as"));
    });
    user.Then(
        QStringLiteral("the grid on the typed surname"),
        [] {
            auto *form = Dialog<TPersonSelForm>();
            // The step waits until the code box shows 3, the person the test expects the typed
            // surname to reach.
            return form && form->CodeEdit->text() == QStringLiteral("3");
        },
        [&] { Key(Modal(), Qt::Key_Return); });
    user.Then(
        QStringLiteral("the code back in the link dialog"),
        [&] { return DialogReady<TTreeLinkForm>() && link()->CodeEdit->text() == QStringLiteral("3"); },
        [&] {
            code = link()->CodeEdit->text();
            Key(Modal(), Qt::Key_Escape);
        });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && !code.isEmpty(); })) << user.Failure.toStdString();
    EXPECT_EQ(caption, QStringLiteral("Select person"));
    EXPECT_EQ(FamilyTables().DatabaseName(), data.Folder);
    EXPECT_EQ(opened, 1) << "the dialog opens on the link's code";
    EXPECT_EQ(code, QStringLiteral("3"));
    // After the linked database became the active one, the previous-import entry goes back to its
    // empty label and is disabled.
    EXPECT_EQ(w->Previousimport1->text(), QStringLiteral("(Previous import)"));
    EXPECT_FALSE(w->Previousimport1->isEnabled());
}

// With "&Family" chosen by its key, "&Select..." opens the family selection on the typed
// code; a code typed into its code box and Return copy it back.
TEST_F(LinkDialogs, SelectButtonChoosesTheFamilyFromTheSelectionDialog)
{
    FormatDb data;
    {
        // A family with code 2 is added before the chart is opened; the table is closed at the end
        // of this block, before the window reads the database.
        TTable f(data.Db, QStringLiteral("Families"));
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Insert());
        f.SetValue(QStringLiteral("Code"), 2);
        f.SetValue(QStringLiteral("Husband"), 3);
        f.SetValue(QStringLiteral("Wife"), 1);
        // On failure, the table's last error is printed.
        ASSERT_TRUE(f.Post()) << qPrintable(f.LastError());
    }
    const QString chart = Path(QStringLiteral("family.orc"));
    WriteLinkedChart(chart, {data.Folder}, false);
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    w->Elements()[0]->Select(false, true);
    ASSERT_EQ(w->SelectionList.size(), 1u);

    auto link = [] { return qobject_cast<TTreeLinkForm *>(Modal()); };
    TUser user;
    QString caption, code;
    qint64 opened = -1;
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Databaselink1Click(); });
    user.Then(QStringLiteral("the link dialog"), DialogReady<TTreeLinkForm>, [&] {
        // Alt+F chooses the family button, Alt+O moves to the code box, and Ctrl+A selects its
        // text, so typing "1" replaces it.
        Key(link(), Qt::Key_F, Qt::AltModifier);
        Key(link(), Qt::Key_O, Qt::AltModifier); // "Family c&ode"
        Key(link(), Qt::Key_A, Qt::ControlModifier);
        Type(link()->CodeEdit, QStringLiteral("1"));
    });
    user.Then(
        QStringLiteral("the family button chosen"),
        [&] { return DialogReady<TTreeLinkForm>() && link()->FamRB->isChecked() && link()->CodeEdit->text() == QStringLiteral("1"); },
        [&] { ClickCentre(link()->SelectBtn); });
    user.Then(QStringLiteral("the family selection"), DialogReady<TFamilySelForm>, [&] {
        auto *form = qobject_cast<TFamilySelForm *>(Modal());
        caption = form->windowTitle();
        // The grid row current on opening, expected to be the code typed in the link dialog.
        opened = form->Model->CodeAt(form->Grid->currentIndex().row());
        Key(form, Qt::Key_O, Qt::AltModifier); // "C&ode"
        Key(form, Qt::Key_A, Qt::ControlModifier);
        Type(form->CodeEdit, QStringLiteral("2"));
    });
    user.Then(
        QStringLiteral("the grid on the typed code"),
        [] {
            auto *form = Dialog<TFamilySelForm>();
            // Waits until the grid has followed the typed code to family 2.
            return form && form->Model->CodeAt(form->Grid->currentIndex().row()) == 2;
        },
        [&] { Key(Modal(), Qt::Key_Return); });
    user.Then(
        QStringLiteral("the code back in the link dialog"),
        [&] { return DialogReady<TTreeLinkForm>() && link()->CodeEdit->text() == QStringLiteral("2"); },
        [&] {
            code = link()->CodeEdit->text();
            // Escape closes the link dialog; the code has already been read, and nothing is
            // checked on the chart.
            Key(Modal(), Qt::Key_Escape);
        });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && !code.isEmpty(); })) << user.Failure.toStdString();
    EXPECT_EQ(caption, QStringLiteral("Select family"));
    EXPECT_EQ(opened, 1) << "the dialog opens on the typed code";
    EXPECT_EQ(code, QStringLiteral("2"));
}

// Cancels the database-link dialog once, then links the text to person 2 by typed code, with a
// format made of two fields dragged from the list. An unknown field added to the format is refused
// with a question. The finished link is one undo step.
TEST_F(LinkDialogs, DatabaseLinkTakesATypedCodeAndDroppedFieldsAsOneUndoStep)
{
    FormatDb data;
    {
        // Person 2's description is given accented characters, so the dialog's record display can
        // be checked against them.
        TTable p(data.Db, QStringLiteral("People"));
        ASSERT_TRUE(p.Open());
        ASSERT_TRUE(p.FindKey({2}));
        p.Edit();
        p.SetValue(QStringLiteral("Description"), QStringLiteral("J\u00F6rg \u00D1\u00FA\u00F1ez"));
        ASSERT_TRUE(p.Post());
    }
    const QString chart = Path(QStringLiteral("dblink.orc"));
    WriteLinkedChart(chart, {data.Folder}, false);
    auto w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }));
    const int states = w->History.StateCount();
    // The text is selected as a click on it would; the command starts as its menu item would.
    w->Elements()[0]->Select(false, true);
    ASSERT_EQ(w->SelectionList.size(), 1u);

    // The cast assumes the modal dialog is the link form, which each step's condition ensures
    // before the form is used.
    auto form = [] { return static_cast<TTreeLinkForm *>(Modal()); };
    TUser user;
    QString shownCode, asked, description;
    bool cancelledQuietly = false;
    // Escape leaves the text alone.
    user.Then(QStringLiteral("the window"), [] { return !Modal(); }, [&] { w->Databaselink1Click(); });
    user.Then(QStringLiteral("the dialog to cancel"), DialogReady<TTreeLinkForm>, [&] {
        // The code shown on opening, expected to be the link's saved code 1.
        shownCode = form()->CodeEdit->text();
        Key(Modal(), Qt::Key_Escape);
    });
    user.Then(QStringLiteral("the window again"), [] { return !Modal(); }, [&] {
        cancelledQuietly = TextOf(*w, 0) == QStringLiteral("old 0") && w->History.StateCount() == states;
        w->Databaselink1Click();
    });
    // Another person, typed.
    user.Then(QStringLiteral("the dialog"), DialogReady<TTreeLinkForm>, [&] {
        Key(Modal(), Qt::Key_O, Qt::AltModifier); // "Person c&ode"
        Key(Modal(), Qt::Key_A, Qt::ControlModifier);
        Type(form()->CodeEdit, QStringLiteral("2"));
    });
    user.Then(
        QStringLiteral("the person's description"),
        [&] { return DialogReady<TTreeLinkForm>() && !form()->RecordDisplay->text().isEmpty(); },
        [&] {
            description = form()->RecordDisplay->text();
            // An empty format box, then two fields dragged into it.
            Click(form()->FormatMemo->viewport(), QPoint(20, 10));
            Key(Modal(), Qt::Key_A, Qt::ControlModifier);
            Key(Modal(), Qt::Key_Delete);
            QListWidget *list = form()->FieldList;
            ClickLine(list, QStringLiteral("Firstnames"));
            QListWidgetItem *surname = list->findItems(QStringLiteral("Surname"), Qt::MatchExactly).value(0);
            // Scrolled into view first, so the rectangle used for the Ctrl+click lies inside the
            // viewport.
            list->scrollToItem(surname);
            Click(list->viewport(), list->visualItemRect(surname).center(), Qt::ControlModifier);
        });
    user.Then(
        QStringLiteral("two fields chosen"),
        [&] { return DialogReady<TTreeLinkForm>() && form()->FieldList->selectedItems().size() == 2; },
        [&] {
            QListWidget *list = form()->FieldList;
            QListWidgetItem *surname = list->findItems(QStringLiteral("Surname"), Qt::MatchExactly).value(0);
            // Dragging the selected Surname line carries both selected fields onto the format box.
            DragWithPointer(list->viewport(), list->visualItemRect(surname).center(), form()->FormatMemo->viewport(),
                            QPoint(30, 12));
        });
    user.Then(
        QStringLiteral("the dropped fields"),
        [&] { return DialogReady<TTreeLinkForm>() && !form()->FormatMemo->toPlainText().isEmpty(); },
        [&] {
            // A field the table does not have: the question is asked and answered No.
            Key(form()->FormatMemo, Qt::Key_End, Qt::ControlModifier);
            // " <Nothing>" is ten characters, a blank and nine more, which is why ten Backspaces
            // later remove exactly it.
            Type(form()->FormatMemo, QStringLiteral(" <Nothing>"));
            Snapshot(Modal(), QStringLiteral("database_link_dialog"));
            ClickCentre(form()->OKBtn);
        });
    user.Then(QStringLiteral("the invalid-format question"), DialogReady<TErrorHelpForm>, [&] {
        auto *q = static_cast<TErrorHelpForm *>(Modal());
        asked = q->MessageMemo->toPlainText();
        // No returns to the link dialog with the format still in it.
        ClickCentre(q->NoBtn);
    });
    user.Then(QStringLiteral("the format box again"), DialogReady<TTreeLinkForm>, [&] {
        Key(form()->FormatMemo, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 10; ++i)
            Key(form()->FormatMemo, Qt::Key_Backspace);
        ClickCentre(form()->OKBtn);
    });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && TextOf(*w, 0) != QStringLiteral("old 0"); }))
        << user.Failure.toStdString();
    EXPECT_EQ(shownCode, QStringLiteral("1"));
    EXPECT_TRUE(cancelledQuietly);
    EXPECT_EQ(description, QStringLiteral("J\u00F6rg \u00D1\u00FA\u00F1ez"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Unknown field \"<Nothing>\""))) << asked.toStdString();
    auto *text = static_cast<TChartText *>(w->Elements()[0]);
    EXPECT_EQ(text->Link.RecordCode, 2);
    // The format begins with a blank because the drop put one before the first field.
    EXPECT_EQ(text->Link.Format, QStringLiteral(" <Firstnames> <Surname>"));
    EXPECT_EQ(text->Text, QStringLiteral(" J\u00F6rg \u00D1\u00FA\u00F1ez")); // the blank before a dropped field
    // The whole link change is a single undo step, though it changed both the code and the format.
    EXPECT_EQ(w->History.StateCount(), states + 1);
    EXPECT_TRUE(w->ChartModified);
}

// Runs the database selection dialog three times on its own. A typed folder without a database is
// refused and a double-clicked listed database is taken; Alt+G returns the GEDCOM result; Escape
// returns 0.
TEST_F(LinkDialogs, DatabaseSelectionTakesATypedOrListedDatabaseOrTheGedcomRoute)
{
    // Two databases and an empty folder are made in the test's folder, so the list has entries and
    // a typed name can miss.
    CreateFamilyDatabase(Path(QStringLiteral("Kin")));
    CreateFamilyDatabase(Path(QStringLiteral("Data")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Empty")));
    // The form is used directly, not through the window. exec is called from a step, so the user's
    // steps go on while the form is modal.
    TDatabaseForm form;
    std::vector<int> results;
    QString chosen;
    bool refusedEmpty = false;
    auto run = [&] {
        // Each run prepares the form afresh with the Kin folder.
        form.Prepare(Path(QStringLiteral("Kin")));
        // exec's result is stored in order. Only a result of 1, QDialog::Accepted, reads the
        // chosen path.
        results.push_back(form.exec());
        if (results.back() == 1)
            chosen = form.ChosenPath();
    };
    // The dialog counts as shown only once its name box has the keyboard, so Ctrl+A and the typing
    // go into it.
    auto shown = [&] { return DialogReady<TDatabaseForm>() && form.Edit1->hasFocus(); };
    TUser user;
    // A typed folder without a database is refused; a double-clicked listed one is taken.
    user.Then(QStringLiteral("nothing shown"), [] { return !Modal(); }, run);
    user.Then(QStringLiteral("the database dialog"), shown, [&] {
        // Ctrl+A selects the box's text, so the typed "Empty" replaces it.
        Key(&form, Qt::Key_A, Qt::ControlModifier);
        Type(form.Edit1, QStringLiteral("Empty"));
        Key(&form, Qt::Key_Return);
    });
    user.Then(QStringLiteral("the refused name"), [&] { return DialogReady<TDatabaseForm>(); }, [&] {
        // Refused means OK is disabled and exec has not returned.
        refusedEmpty = !form.OKBtn->isEnabled() && results.empty();
        Snapshot(&form, QStringLiteral("database_selection_dialog"));
        QListWidgetItem *item = form.DatabaseList->findItems(QStringLiteral("Data"), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        // A double-click on the "Data" line takes it and ends the first run with result 1.
        DoubleClick(form.DatabaseList->viewport(), form.DatabaseList->visualItemRect(item).center());
    });
    // "&GEDCOM", then Escape.
    user.Then(QStringLiteral("the dialog closed"), [&] { return !Modal() && results.size() == 1; }, run);
    user.Then(QStringLiteral("the dialog again"), shown, [&] { Key(&form, Qt::Key_G, Qt::AltModifier); });
    user.Then(QStringLiteral("the dialog closed again"), [&] { return !Modal() && results.size() == 2; }, run);
    user.Then(QStringLiteral("the dialog a third time"), shown, [&] { Key(&form, Qt::Key_Escape); });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && results.size() == 3; })) << user.Failure.toStdString();
    EXPECT_TRUE(refusedEmpty);
    // The order of the three runs: accepted, GEDCOM, cancelled.
    EXPECT_EQ(results, (std::vector<int>{1, TDatabaseForm::GedcomResult, 0}));
    // Only the first run sets `chosen`, and it holds the cleaned path of the Data folder.
    EXPECT_EQ(chosen, QDir::cleanPath(Path(QStringLiteral("Data"))));
}

} // namespace
