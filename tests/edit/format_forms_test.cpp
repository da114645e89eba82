// The Format dialogs driven with real key and mouse events, offscreen: the rotation dial and
// spin edit, the line-style list with its mixed state, the get-styles boxes; OK and Cancel.
#include "edit/forms/FormatForms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens a dialog window-modally and waits until it is shown, as a user would see it.
void Open(QDialog &dialog)
{
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// A click in the middle of a push button, on the box of a check box.
void Click(QAbstractButton *button)
{
    const QPoint at = qobject_cast<QCheckBox *>(button) ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Types into a spin edit as a user does: everything selected first, then the digits.
void Type(QSpinBox *spin, const QString &digits)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, digits);
}

} // namespace

TEST(FormatForms, TextRotationDialAndSpin)
{
    TTextRotForm form;
    form.Prime(QStringLiteral("Text rotation"), 2700);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text rotation"));
    EXPECT_EQ(form.RotSpin->value(), 90);
    ASSERT_NO_FATAL_FAILURE(Open(form));

    // A click on the dial takes the direction of the pointer, in steps of 45 degrees.
    QTest::mouseClick(form.RotImage, Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(form.RotSpin->value(), 135);
    EXPECT_TRUE(form.isVisible());
    // Typing and Enter closes with OK.
    Type(form.RotSpin, QStringLiteral("30"));
    QTest::keyClick(form.RotSpin, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Rotation(), 3300);

    // A double-click on the dial chooses and closes with OK.
    form.Prime(QStringLiteral("Text rotation (default)"), 0);
    ASSERT_NO_FATAL_FAILURE(Open(form));
    QTest::mouseDClick(form.RotImage, Qt::LeftButton, {}, QPoint(10, 60));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.RotSpin->value(), 180);
    EXPECT_EQ(form.Rotation(), 1800);

    // Escape cancels.
    form.Prime(QStringLiteral("Text rotation"), 900);
    ASSERT_NO_FATAL_FAILURE(Open(form));
    QTest::keyClick(form.RotSpin, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(FormatForms, LineStyleLeavesTheMixedStateWhenAPartIsChosen)
{
    TLineStyleForm form;
    form.Prime(QStringLiteral("Selection line style"), TCommonPen{});
    ASSERT_NO_FATAL_FAILURE(Open(form));
    EXPECT_TRUE(form.Mixed());
    EXPECT_EQ(form.SelectedRow(), -1);
    EXPECT_TRUE(form.WidthSpin->text().trimmed().isEmpty());
    TLineStyleChoice c = form.Choice();
    EXPECT_FALSE(c.Style || c.Width || c.Colour);

    // A click on "Double" (the sixth style) chooses it; the width stays mixed.
    QListWidget *list = form.LineStyleList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    EXPECT_FALSE(form.Mixed());
    c = form.Choice();
    ASSERT_TRUE(c.Style);
    EXPECT_EQ(*c.Style, psDoubleCode);
    EXPECT_FALSE(c.Width);

    Type(form.WidthSpin, QStringLiteral("7"));
    Click(form.Buttons->button(QDialogButtonBox::Ok));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    c = form.Choice();
    ASSERT_TRUE(c.Width);
    EXPECT_EQ(*c.Width, 7);
    EXPECT_FALSE(c.Colour);

    // Primed with a pen: its style and width show; the colour counts only when changed.
    TCommonPen pen;
    pen.Style = psSquareCode;
    pen.Width = 3;
    pen.Colour = clBlue;
    form.Prime(QStringLiteral("Default line style"), pen);
    ASSERT_NO_FATAL_FAILURE(Open(form));
    EXPECT_EQ(form.SelectedRow(), 7);
    EXPECT_EQ(form.WidthSpin->value(), 3);
    form.SetColour(clBlue);
    EXPECT_FALSE(form.Choice().Colour);
    form.SetColour(clGrey);
    EXPECT_EQ(form.Choice().Colour, std::optional<TColour>(clGrey));
    // The width cannot be typed beyond 1000.
    Type(form.WidthSpin, QStringLiteral("5000"));
    EXPECT_LE(form.WidthSpin->value(), 1000);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(FormatForms, GetStylesOffersOnlyTheEnabledBoxes)
{
    TGetStylesForm form;
    form.FillColourCB->setChecked(true); // left checked from last time
    TStyleChoice enabled;
    enabled.Font = true;
    enabled.LineStyle = true;
    form.Prime(enabled);
    EXPECT_FALSE(form.FillColourCB->isEnabled());
    EXPECT_FALSE(form.FillColourCB->isChecked());
    ASSERT_NO_FATAL_FAILURE(Open(form));

    Click(form.FontCB);
    Click(form.AlignCB); // disabled: the click does nothing
    Click(form.Buttons->button(QDialogButtonBox::Ok));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TStyleChoice want;
    want.Font = true;
    EXPECT_EQ(form.Checked(), want);

    ASSERT_NO_FATAL_FAILURE(Open(form));
    Click(form.LineStyleCB);
    Click(form.Buttons->button(QDialogButtonBox::Cancel));
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(FormatForms, FontDialogRecordsKeepTheChartNames)
{
    TFontSpec f;
    f.Name = QStringLiteral("Times New Roman");
    f.Size = 12;
    f.Style = fsBoldBit | fsUnderlineBit;
    const QFont shown = DialogFont(f);
    EXPECT_EQ(shown.pointSize(), 12);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.underline());
    const TFontSpec back = FontFromDialog(shown, clBlue, 0, 96);
    EXPECT_EQ(back.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(back.Size, 12);
    EXPECT_EQ(back.Height, -16);
    EXPECT_EQ(back.Style, fsBoldBit | fsUnderlineBit);
    EXPECT_EQ(back.Colour, clBlue);
}
