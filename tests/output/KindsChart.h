#pragma once
// A chart with one element of every kind (box, rounded box, ellipse, line, curved line, text,
// picture, and a group holding a box), all selected: the pictures of the selection are checked
// and looked at with it.
#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "platform/StyleTypes.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdint>

namespace kindschart {

inline TChartShape *AddShape(TChartEditor &ed, uint8_t kind, int32_t l, int32_t t, int32_t w, int32_t h, QColor fill)
{
    auto *s = new TChartShape(-1);
    s->ShapeKind = kind;
    s->Left = l, s->Top = t, s->Width = w, s->Height = h;
    s->Pen.Width = 1;
    s->FillColour = FromQColor(fill);
    s->Brush.Style = bsSolidCode;
    ed.AddElement(s);
    s->UpdateBounds();
    return s;
}

inline void SelectAll(TChartEditor &ed)
{
    for (TChartElement *e : ed.Elements())
        e->Select(false, false);
}

// One element of each kind, a group holding a box, and the chart point each is found at.
struct TKindsChart
{
    TChartShape *Box, *Rounded, *Ellipse, *GroupedBox;
    TChartLine *Line;
    TChartArc *Arc;
    TChartText *Text;
    TChartImage *Picture;
    int64_t Left = 0, Top = 0; // the selection's box, before its margin
};

inline TKindsChart MakeKindsChart(TChartEditor &ed)
{
    TKindsChart k;
    k.Box = AddShape(ed, skRectangle, 20, 20, 100, 50, Qt::blue);
    k.Rounded = AddShape(ed, skRoundRect, 140, 20, 100, 50, Qt::yellow);
    k.Ellipse = AddShape(ed, skEllipse, 260, 20, 100, 50, Qt::green);
    k.Line = new TChartLine(-1);
    k.Line->X1 = 20, k.Line->Y1 = 100, k.Line->X2 = 120, k.Line->Y2 = 100;
    k.Line->Pen.Width = 3;
    ed.AddElement(k.Line);
    // A quarter circle counter-clockwise from the top of the circle to its left.
    k.Arc = new TChartArc(-1);
    k.Arc->ArcLeft = 140, k.Arc->ArcTop = 100, k.Arc->ArcRight = 240, k.Arc->ArcBottom = 200;
    k.Arc->X1 = 190, k.Arc->Y1 = 100, k.Arc->X2 = 140, k.Arc->Y2 = 150;
    k.Arc->Pen.Width = 3;
    ed.AddElement(k.Arc);
    k.Text = new TChartText(-1);
    k.Text->Left = 260, k.Text->Top = 100, k.Text->Width = k.Text->TextWidth = 150;
    k.Text->Font.Size = 14;
    k.Text->Font.Height = -19;
    k.Text->Text = QStringLiteral("Anna Smith");
    ed.AddElement(k.Text);
    k.Text->Measure();
    k.Picture = new TChartImage(-1);
    k.Picture->Left = 20, k.Picture->Top = 140, k.Picture->Width = 60, k.Picture->Height = 40;
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    k.Picture->Picture = green;
    ed.AddElement(k.Picture);
    auto *group = new TChartGroup(-1);
    k.GroupedBox = new TChartShape(-1);
    k.GroupedBox->Left = 260, k.GroupedBox->Top = 220, k.GroupedBox->Width = 80, k.GroupedBox->Height = 30;
    k.GroupedBox->Pen.Width = 1;
    k.GroupedBox->Brush.Style = bsSolidCode;
    k.GroupedBox->FillColour = RGBColour(255, 0, 0);
    k.GroupedBox->UpdateBounds();
    group->AddChild(k.GroupedBox);
    group->RecalcBounds();
    ed.AddElement(group);
    k.Left = k.Top = INT64_MAX;
    for (TChartElement *e : ed.Elements()) {
        e->UpdateBounds();
        k.Left = std::min<int64_t>(k.Left, e->ExtentLeft());
        k.Top = std::min<int64_t>(k.Top, e->ExtentTop());
    }
    SelectAll(ed);
    return k;
}

} // namespace kindschart
