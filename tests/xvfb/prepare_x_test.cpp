// "Prepare to send..." under a real X server, used as a user would: Alt+F opens the File menu, a
// click the command; the folder is typed into the dialog, Return says OK, the clearing warning
// is answered with its check box ticked and Return; the chart's picture files are copied.
#include "app/MainForm.h"
#include "chart/ChartImage.h"
#include "output/forms/PrepareForm.h"
#include "support/ScopedHome.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using PrepareX = RealX;

TEST_F(PrepareX, FilesAreCopiedAfterTheClearingWarning)
{
    const QString home = Path(QStringLiteral("home"));
    // Points home at a folder inside the test directory for the test's lifetime. The trash path
    // checked at the end comes from it.
    TScopedHome scopedHome(home);
    const QString pics = Path(QStringLiteral("pics"));
    QDir().mkpath(pics);
    // Two small images are written to disk, so that Prepare has real picture files to copy.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (const char *name : {"one.png", "two.png"})
        ASSERT_TRUE(picture.save(pics + u'/' + QLatin1String(name)));
    const QString chart = Path(QStringLiteral("pictures.orc"));
    ASSERT_TRUE(SaveTestChart(chart, [&](TChartEditor &ed) {
        for (const char *name : {"one.png", "two.png"}) {
            auto *image = new TChartImage(-1);
            image->Left = 50;
            image->Width = image->Height = 10;
            image->Picture = picture;
            // Each chart image keeps the path of its saved file. Those paths are what get copied
            // to the send folder.
            image->FileName = pics + u'/' + QLatin1String(name);
            ed.AddElement(image);
            image->UpdateBounds();
        }
    }));
    const QString folder = Path(QStringLiteral("send"));
    // The folder is made non-empty with an empty old.txt, so the clearing warning has something to
    // clear. The inner scope closes the file before the window starts.
    QDir().mkpath(folder);
    {
        QFile old(folder + QStringLiteral("/old.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }

    std::unique_ptr<TMainForm> w = MakeWindow({QStringLiteral("--full"), chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    // ClearPrep must start true, or the warning step below would never be reached.
    ASSERT_TRUE(w->Settings.ClearPrep);
    QMenu *file = w->File1;

    TUser user;
    user.Then(QStringLiteral("the File menu"), [&] { return !Modal() && TakeKeyboard(w.get()); },
              [&] { Key(w.get(), Qt::Key_F, Qt::AltModifier); });
    user.Then(QStringLiteral("Prepare to send..."), [&] { return OnScreen(file); },
              [&] { Click(file, file->actionGeometry(w->Preparetosend1).center()); });
    user.Then(QStringLiteral("the dialog"), DialogReady<TPrepareForm>, [&] {
        auto *form = Dialog<TPrepareForm>();
        // Two images are counted, one per element added to the chart.
        EXPECT_EQ(form->ImageCountEdit->text(), QStringLiteral("2"));
        EXPECT_FALSE(form->NotNeededLabel->isVisible());
        EXPECT_TRUE(form->ClearCB->isChecked());
        Type(form->DirEdit, folder);  // replaces the selected folder of the settings
    });
    // Return is pressed only once the typed folder is in the field.
    user.Then(QStringLiteral("OK"), [&] {
        auto *form = Dialog<TPrepareForm>();
        return form && form->DirEdit->text() == folder;
    }, [&] { Key(Modal(), Qt::Key_Return); });
    user.Then(QStringLiteral("the clearing warning"), [&] {
        auto *box = Dialog<QMessageBox>();
        // The warning is told apart from other message boxes by its object name.
        return box && box->objectName() == QStringLiteral("ClearWarning");
    }, [&] {
        auto *box = qobject_cast<QMessageBox *>(Modal());
        EXPECT_TRUE(box->text().contains(folder));
        // Ticking the box should turn ClearPrep off, as checked at the end.
        ClickCentre(box->checkBox());
    });
    user.Then(QStringLiteral("OK to the warning"), [&] {
        auto *box = Dialog<QMessageBox>();
        // Return goes to the warning only after the tick has registered.
        return box && box->checkBox()->isChecked();
    }, [&] { Key(Modal(), Qt::Key_Return); });
    // Copying is done once the second picture exists in the folder.
    ASSERT_TRUE(user.Finish([&] { return !Modal() && QFileInfo::exists(folder + QStringLiteral("/two.png")); }))
        << user.Failure.toStdString();

    // Only the two copied pictures remain, since old.txt was moved out.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"one.png", "two.png"}));
    EXPECT_TRUE(QFileInfo::exists(scopedHome.TrashFiles() + QStringLiteral("/old.txt"))) << "the old file went to the trash";
    EXPECT_EQ(w->Settings.PrepDir, folder);
    EXPECT_FALSE(w->Settings.ClearPrep) << "\"Don't warn me about this again.\" switched the warning off";
    // Preparing leaves the open chart as it was: the same file, not marked modified.
    EXPECT_EQ(w->CurrentChartFile, chart);
    EXPECT_FALSE(w->ChartModified);
}

} // namespace
