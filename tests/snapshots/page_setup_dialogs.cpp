// Pictures of the page setup dialogs.
#include "output/PageSetup.h"
#include "output/PaperList.h"
#include "output/forms/CustomPaperForm.h"
#include "output/forms/PageSetupForm.h"
#include "snapshots/SnapshotDir.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// The page setup and custom paper dialogs: page_setup.png and custom_paper.png.
TEST(PageSetupForm, Snapshots)
{
    const QString pageSetup = SnapshotPath(QStringLiteral("page_setup.png"));
    const QString customPaper = SnapshotPath(QStringLiteral("custom_paper.png"));
    ASSERT_FALSE(pageSetup.isEmpty());
    TPaperList papers;
    // Adds a user paper with the same name the custom paper form is filled with below, so both
    // pictures show it.
    papers.AddUserPaper(QStringLiteral("Wall chart roll"), 9140, 30000);
    TPageSetup setup(papers);
    TPageSetupForm form(setup);
    // ShowValues fills the form from the setup. adjustSize lets the grab be taken at the layout's
    // own size.
    form.ShowValues();
    form.adjustSize();
    EXPECT_TRUE(form.grab().save(pageSetup)) << pageSetup.toStdString();
    TCustomPaperForm custom;
    // The custom form is filled through its edits, the way a user would type.
    custom.NameEdit->setText(QStringLiteral("Wall chart roll"));
    custom.WidthEdit->setText(QStringLiteral("914"));
    custom.HeightEdit->setText(QStringLiteral("3000"));
    custom.adjustSize();
    EXPECT_TRUE(custom.grab().save(customPaper)) << customPaper.toStdString();
}
