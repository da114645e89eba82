// The chart view of the full edition with each kind of element selected by a click, its
// handles showing (handles_<kind>.png), a text being turned with the right button
// (rotation.png), and the chart itself (element_kinds.orc) to open in the viewer.
#include "snapshots/SnapshotDir.h"
#include "app/DrawingArea.h"
#include "app/MainForm.h"
#include "chart/ChartArc.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "edit/CreateElementTool.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each shape is placed by left, top, width and height in chart units, with a fill colour.
TChartShape *Shape(uint8_t kind, int32_t l, int32_t t, int32_t w, int32_t h, TColour fill)
{
    auto *s = new TChartShape(-1);
    s->ShapeKind = kind;
    s->Left = l, s->Top = t, s->Width = w, s->Height = h;
    s->SetFillColour(fill);
    return s;
}

void WriteElementKinds(const QString &path)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    ed.AddElement(Shape(skRectangle, 40, 40, 140, 70, RGBColour(255, 255, 210)));
    ed.AddElement(Shape(skEllipse, 240, 40, 140, 70, RGBColour(210, 235, 255)));
    auto *text = new TChartText(-1);
    // Width and TextWidth are both set to 160 before Measure lays out the two lines of text.
    text->Left = 440, text->Top = 50, text->Width = text->TextWidth = 160;
    text->Text = QStringLiteral("Anna Maria Lindqvist\r\nb. 1843 Uppsala");
    text->Measure();
    ed.AddElement(text);
    auto *line = new TChartLine(-1);
    line->X1 = 40, line->Y1 = 200, line->X2 = 220, line->Y2 = 260;
    ed.AddElement(line);
    auto *arc = new TChartArc(-1);
    // The arc's ends are 160 apart on one level. QuarterArcBox fills box with the left, top, right
    // and bottom of the circle whose quarter joins them.
    arc->X1 = 260, arc->Y1 = 260, arc->X2 = 420, arc->Y2 = 260;
    int32_t box[4];
    QuarterArcBox({arc->X1, arc->Y1}, {arc->X2, arc->Y2}, box);
    arc->ArcLeft = box[0], arc->ArcTop = box[1], arc->ArcRight = box[2], arc->ArcBottom = box[3];
    ed.AddElement(arc);
    auto *picture = new TChartImage(-1);
    picture->Left = 460, picture->Top = 180, picture->Width = 120, picture->Height = 90;
    picture->Picture = QImage(120, 90, QImage::Format_RGB32);
    // The painter is ended before the image is handed to the editor.
    QPainter p(&picture->Picture);
    p.fillRect(picture->Picture.rect(), QColor(120, 160, 200));
    p.fillRect(QRect(20, 50, 80, 40), QColor(90, 140, 80));
    p.end();
    ed.AddElement(picture);
    auto *group = new TChartGroup(-1);
    group->AddNewChild(Shape(skRoundRect, 60, 340, 120, 60, RGBColour(255, 225, 225)));
    group->AddNewChild(Shape(skRectangle, 200, 340, 120, 60, RGBColour(225, 255, 225)));
    group->RecalcBounds();
    ed.AddElement(group);
    // Bounds are brought up to date for every element before the chart is saved.
    for (TChartElement *e : ed.Elements())
        e->UpdateBounds();
    ASSERT_TRUE(SaveChartFile(path));
}

void Send(QWidget *area, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

} // namespace

TEST(Snapshots, HandlesOfEveryElementKindAndARotation)
{
    const QString chart = SnapshotPath(QStringLiteral("element_kinds.orc"));
    ASSERT_FALSE(chart.isEmpty());
    WriteElementKinds(chart);
    QTemporaryDir dir;
    // The settings file lives in the temporary folder, so the user's own settings are not read or
    // changed.
    TMainForm w({QStringLiteral("--full"), chart}, dir.filePath(QStringLiteral("settings.ini")));
    w.resize(760, 560);
    w.show();
    QApplication::processEvents();
    w.RunStartup();
    QApplication::processEvents();
    // Scale 1 with origin 0,0 makes view coordinates equal chart coordinates. The fixed points
    // used below rely on this.
    w.Draw.S = 1.0f;
    w.Draw.OX = w.Draw.OY = 0;
    w.InvalidateDrawingArea();
    QWidget *area = w.DrawingAreaWidget;
    // Each point lies inside its element in chart units, and sx and sy turn it into a view point.
    const struct { const char *kind; TPointI at; } clicks[] = {
        {"rectangle", {100, 60}}, {"ellipse", {310, 75}},  {"text", {480, 60}},    {"line", {130, 230}},
        {"curved_line", {340, 293}}, {"picture", {520, 220}}, {"group", {120, 370}},
    };
    for (const auto &c : clicks) {
        // A click on empty chart first, so that each picture shows one selection.
        for (const QPoint at : {QPoint(700, 480), QPoint(w.Draw.sx(c.at.x), w.Draw.sy(c.at.y))}) {
            // A move comes before each press, so the area knows where the pointer is before the
            // button goes down.
            Send(area, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            Send(area, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Send(area, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        }
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(SnapshotPath(QStringLiteral("handles_%1.png").arg(QLatin1String(c.kind)))));
    }

    // The text turned by its top-right handle with the right button, caught half way.
    Send(area, QEvent::MouseButtonPress, QPoint(700, 480), Qt::LeftButton, Qt::LeftButton);
    Send(area, QEvent::MouseButtonRelease, QPoint(700, 480), Qt::LeftButton, Qt::NoButton);
    Send(area, QEvent::MouseButtonPress, QPoint(480, 60), Qt::LeftButton, Qt::LeftButton);
    Send(area, QEvent::MouseButtonRelease, QPoint(480, 60), Qt::LeftButton, Qt::NoButton);
    // The turning starts from the top-right handle, so that handle must be showing.
    ASSERT_TRUE(w.Handle(htTR).Visible);
    // The handle's centre is moved from window coordinates into the drawing area widget by
    // subtracting the area's top-left corner.
    const QPoint handle = w.Handle(htTR).Geometry().center() - w.DrawingArea().topLeft();
    Send(area, QEvent::MouseButtonPress, handle, Qt::RightButton, Qt::RightButton);
    // Four moves of 8 left and 14 up, with the right button held, end 32 and 56 away from the
    // handle. The release later happens at that same point.
    for (int step = 1; step <= 4; ++step)
        Send(area, QEvent::MouseMove, handle + QPoint(-8 * step, -14 * step), Qt::NoButton, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(SnapshotPath(QStringLiteral("rotation.png"))));
    Send(area, QEvent::MouseButtonRelease, handle + QPoint(-32, -56), Qt::RightButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(SnapshotPath(QStringLiteral("rotation_done.png"))));
    w.ChartModified = false; // a picture, not an edit to keep
}
