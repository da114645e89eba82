// Pictures of the Format dialogs: text rotation, line style (primed and mixed) and get styles.
#include "edit/forms/FormatForms.h"
#include "snapshots/SnapshotDir.h"

#include <QApplication>
#include <QCheckBox>
#include <gtest/gtest.h>

// text_rotation.png, line_style.png, line_style_mixed.png, get_styles.png.
TEST(FormatDialogs, Snapshots)
{
    TTextRotForm rot;
    rot.Prime(QStringLiteral("Text rotation"), 3150); // shown as 45
    SaveSnapshot(rot, QStringLiteral("text_rotation.png"));

    TLineStyleForm style;
    TCommonPen pen;
    pen.Style = psDoubleCode;
    pen.Width = 4;
    pen.Colour = RGBColour(0, 0, 160);
    style.Prime(QStringLiteral("Selection line style"), pen);
    SaveSnapshot(style, QStringLiteral("line_style.png"));
    style.Prime(QStringLiteral("Selection line style"), TCommonPen{});
    SaveSnapshot(style, QStringLiteral("line_style_mixed.png"));

    TGetStylesForm get;
    TStyleChoice enabled;
    enabled.Font = enabled.TextAlignment = enabled.LineStyle = enabled.FillPattern = true;
    get.Prime(enabled);
    get.FontCB->setChecked(true);
    SaveSnapshot(get, QStringLiteral("get_styles.png"));
}
