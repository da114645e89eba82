// PDF export under a real X server, as a user does it in the full edition: Alt+F opens the File
// menu, clicks go through Export to "PDF file...", the file name and the title are typed into
// the dialog and a click on OK writes the file.
#include "app/MainForm.h"
#include "output/forms/SavePdfForm.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include "output/print_support.h"
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using PdfExportX = RealX;

TEST_F(PdfExportX, FileExportPdfWritesTheSelectedPages)
{
    const QString chart = Path(QStringLiteral("two-pages.orc"));
    ASSERT_TRUE(SaveTestChart(chart, [](TChartEditor &ed) {
        AddTestText(ed, 100, 100, QStringLiteral("Ansel Dufresne"));
        AddTestText(ed, 1100, 100, QStringLiteral("Marthe Lavoie"));
        // Selects the page range from column 0 to column 1 in row 0, which is two pages, as the
        // page count below expects.
        ed.ChartSettings.SelFirstCol = ed.ChartSettings.SelFirstRow = ed.ChartSettings.SelLastRow = 0;
        ed.ChartSettings.SelLastCol = 1;
    }));
    std::unique_ptr<TMainForm> w = MakeWindow({QStringLiteral("--full"), chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    QMenu *file = w->File1, *exportMenu = w->Export1;
    auto *pdf = w->findChild<QAction *>(QStringLiteral("PDF1"));
    ASSERT_TRUE(pdf);
    // The caption is checked because the step names below follow the menu text.
    EXPECT_EQ(pdf->text(), QStringLiteral("PDF file..."));
    const QString target = Path(QStringLiteral("family.pdf"));

    TUser user;
    user.Then(QStringLiteral("the File menu"), [&] { return !Modal() && TakeKeyboard(w.get()); },
              [&] { Key(w.get(), Qt::Key_F, Qt::AltModifier); });
    user.Then(QStringLiteral("Export"), [&] { return OnScreen(file); },
              [&] { Click(file, file->actionGeometry(w->Export1Act).center()); });
    user.Then(QStringLiteral("PDF file..."), [&] { return OnScreen(exportMenu); },
              [&] { Click(exportMenu, exportMenu->actionGeometry(pdf).center()); });
    // Typing waits until the file name field holds focus, so no keystroke lands elsewhere.
    user.Then(QStringLiteral("the file name"), [] {
        auto *form = Dialog<TSavePDFForm>();
        return form && form->FileNameEdit->hasFocus();
    }, [&] {
        auto *form = Dialog<TSavePDFForm>();
        // chopped(4) drops the four characters ".pdf". For example, ".../family.pdf" becomes
        // ".../family".
        Type(form->FileNameEdit, target.chopped(4)); // the PDF filter adds ".pdf"
        Key(form, Qt::Key_Tab, Qt::ControlModifier); // the Info page
    });
    // Ctrl+Tab should have moved PageControl1 to index 1. The title field must also be on screen
    // before it is clicked.
    user.Then(QStringLiteral("the Info page"), [] {
        auto *form = Dialog<TSavePDFForm>();
        return form && form->PageControl1->currentIndex() == 1 && OnScreen(form->TitleEdit);
    }, [&] { ClickCentre(Dialog<TSavePDFForm>()->TitleEdit); });
    user.Then(QStringLiteral("the title"), [] {
        auto *form = Dialog<TSavePDFForm>();
        return form && form->TitleEdit->hasFocus();
    }, [&] {
        auto *form = Dialog<TSavePDFForm>();
        Type(form->TitleEdit, QStringLiteral("Dufresne family"));
        // The OK button is found by its object name, and clicking it closes the dialog and starts
        // the export.
        ClickCentre(form->findChild<QPushButton *>(QStringLiteral("OKBtn")));
    });
    // The test finishes once the dialog is gone, the window is no longer busy and the file exists.
    ASSERT_TRUE(user.Finish([&] { return !Modal() && !w->Busy && QFileInfo::exists(target); }))
        << user.Failure.toStdString();

    EXPECT_EQ(PdfInfo(target).Pages, 2);
    // The external pdfinfo tool reads the written file's metadata. If it cannot be started or runs
    // over 30 seconds, waitForFinished returns false.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {target});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Dufresne family")));
    // The typed title is also kept in the window's PDF settings.
    EXPECT_EQ(w->Settings.Pdf.Title, QStringLiteral("Dufresne family"));
}

} // namespace
