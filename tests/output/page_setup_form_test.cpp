// The page setup dialog driven offscreen: units, typed sizes, positions, OK and Cancel.
#include "messages/HelpMessage.h"
#include "support/MessageCapture.h"
#include "output/forms/CustomPaperForm.h"
#include "output/forms/PageSetupForm.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// setText alone does not emit textEdited, which Qt emits only for user edits. Emitting it by hand
// makes the form react as it would to typing.
void Type(QLineEdit *e, const QString &text)
{
    e->setText(text);
    Q_EMIT e->textEdited(text);
}

} // namespace

TEST(PageSetupForm, UnitsSwitchBackAndForthLosesNothing)
{
    TPaperList papers;
    TPageSetup setup(papers);
    setup.LeftMargin = 250; // 25 mm: 0.98" when shown in inches
    TPageSetupForm form(setup);
    form.ShowValues();
    EXPECT_EQ(form.LeftEdit->text(), QStringLiteral("25"));
    form.InchesRB->setChecked(true);
    // 25 mm / 25.4 = 0.984 inches, shown as 0.98. Switching back to millimetres restores 25, not
    // 24.9.
    EXPECT_EQ(form.LeftEdit->text(), QStringLiteral("0.98"));
    EXPECT_EQ(form.WidthEdit->text(), QStringLiteral("8.27"));
    form.MMRB->setChecked(true);
    EXPECT_EQ(form.LeftEdit->text(), QStringLiteral("25"));
    // 30 mm / 25.4 = 1.181, shown as 1.18 inches.
    Type(form.TopEdit, QStringLiteral("30"));
    form.InchesRB->setChecked(true);
    EXPECT_EQ(form.TopEdit->text(), QStringLiteral("1.18"));
    Type(form.RightEdit, QStringLiteral("abc"));
    form.MMRB->setChecked(true);
    EXPECT_EQ(form.RightEdit->text(), QStringLiteral("abc")) << "what is no number stays as typed";
}

TEST(PageSetupForm, OkStoresCancelRestores)
{
    TPaperList papers;
    TPageSetup setup(papers);
    TPageSetupForm form(setup);
    TMessageCapture capture;
    form.ShowValues();
    Type(form.WidthEdit, QStringLiteral("500"));
    // Row 0 of the paper list is the custom size.
    EXPECT_EQ(form.PaperList->currentRow(), 0) << "typing a size chooses the custom size";
    form.LandscapeRB->setChecked(true);
    // Landscape swaps the boxes, so the 500 typed as the width now shows as the height.
    EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("500"));
    form.NumberRightRB->setChecked(true);
    form.FooterLeftRB->setChecked(true);
    // The number is on the right and the footer on the left, so the choice that would put both on
    // the same side is disabled in each group.
    EXPECT_FALSE(form.FooterRightRB->isEnabled());
    EXPECT_FALSE(form.NumberLeftRB->isEnabled());
    ASSERT_TRUE(form.ApplyValues()) << capture.Shown.size();
    EXPECT_EQ(setup.PaperIndex, 0);
    EXPECT_FALSE(setup.Portrait);
    // Typed in portrait: 500 mm wide, and the height taken from the box (A4's 296.9 mm).
    EXPECT_EQ(papers.At(0).PaperWidth, 5000);
    EXPECT_EQ(papers.At(0).PaperHeight, 2969);
    EXPECT_EQ(setup.PageWidth, 2969) << "landscape turns the paper";
    EXPECT_EQ(setup.PageHeight, 5000);
    EXPECT_EQ(setup.FooterAlign, paLeft);
    EXPECT_EQ(setup.NumberAlign, paRight);

    // Refusals keep the values that were in force.
    Type(form.LeftEdit, QStringLiteral("-3"));
    EXPECT_FALSE(form.ApplyValues());
    EXPECT_EQ(capture.Shown.back().Message, QStringLiteral("This field must contain a positive number."));
    Type(form.LeftEdit, QStringLiteral("300"));
    Type(form.RightEdit, QStringLiteral("300"));
    Type(form.WidthEdit, QStringLiteral("500"));
    Type(form.HeightEdit, QStringLiteral("200"));
    EXPECT_FALSE(form.ApplyValues());
    EXPECT_EQ(capture.Shown.back().Message, QStringLiteral("Left plus right margins are greater than the width of the page."));
    // After both refusals the left margin keeps the 254 (25.4 mm) in force before them.
    EXPECT_EQ(setup.LeftMargin, 254);
    EXPECT_EQ(papers.At(0).PaperWidth, 5000) << "a refused size is not kept";

    // Cancel: nothing typed reaches the page setup.
    QTimer::singleShot(0, &form, &QDialog::reject);
    EXPECT_FALSE(form.Execute(96, 96, nullptr));
    EXPECT_EQ(setup.LeftMargin, 254);
}
