// A contact sheet of every pen style at several widths and zooms, and of curved lines, for
// looking at: lines.png in the folder ORRIMBER_SNAPSHOT_DIR names.
#include "chart/ChartArc.h"
#include "chart/ChartLine.h"
#include "chart/PatternedLine.h"
#include "snapshots/SnapshotDir.h"
#include "chart/lines_support.h"

#include <QFont>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *const StyleNames[9] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot",
                                   "none", "Double", "Bullet", "Square"};

// Draws a line given in view pixels at the editor's current zoom.
void DrawLineAt(TLineCanvas &c, QPainter &p, int x1, int y1, int x2, int y2, uint8_t style,
                int width, TColour colour = clBlack)
{
    // Turns view pixels into chart units by multiplying by S, the chart units per view pixel: at S
    // = 4 (the 25 % column) x = 600 becomes 2400, which draws back at pixel 600.
    const float s = c.Ed.Draw.S;
    TChartLine line(0);
    line.X1 = R(x1 * s);
    line.Y1 = R(y1 * s);
    line.X2 = R(x2 * s);
    line.Y2 = R(y2 * s);
    line.Pen.Style = style;
    line.Pen.Width = width;
    line.Pen.Colour = colour;
    // The line paints through the editor's draw context, so the painter must be set there before
    // Draw.
    c.Ed.Draw.ViewCanvas = &p;
    line.Draw();
}

} // namespace

TEST(LinesContactSheet, WritesWhenAsked)
{
    // The test stops before drawing anything when SnapshotPath gives no path.
    const QString path = SnapshotPath(QStringLiteral("lines.png"));
    ASSERT_FALSE(path.isEmpty());

    const int rowHeight = 34;
    // Height: 60 for the headings, 27 rows (9 styles times 3 widths) of 34 pixels, and 420 for the
    // curved lines: 60 + 918 + 420 = 1398.
    TLineCanvas c(1500, 60 + 27 * rowHeight + 420);
    QPainter p(&c.Image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    const int widths[3] = {1, 5, 13};
    struct Column
    {
        int x;
        float scale;
        bool patterned;
        const char *title;
    };
    const Column columns[3] = {{140, 1.0f, true, "100 %, patterned"},
                               {600, 4.0f, true, "25 %, patterned"},
                               {1060, 1.0f, false, "100 %, plain (thick lines off)"}};
    for (const Column &col : columns) {
        p.setPen(Qt::black);
        p.drawText(col.x, 20, QString::fromLatin1(col.title));
    }
    int y = 50;
    // The style index is passed as the pen style code and also picks the row's label, so
    // StyleNames must follow the style codes in order.
    for (int style = 0; style < 9; ++style) {
        for (int w : widths) {
            p.setPen(Qt::darkGray);
            p.drawText(10, y + 4, QStringLiteral("%1 w%2").arg(QLatin1String(StyleNames[style])).arg(w));
            for (const Column &col : columns) {
                // Every column shares the one editor's draw context, so the zoom and thick-line
                // switch are set again before each column's lines.
                c.Ed.Draw.S = col.scale;
                c.Ed.Draw.DisplayThickLines = col.patterned;
                // A horizontal 260-pixel line, then a short blue diagonal falling 24 pixels, to
                // show the pattern on a slanted line.
                DrawLineAt(c, p, col.x, y, col.x + 260, y, uint8_t(style), w);
                DrawLineAt(c, p, col.x + 290, y - 12, col.x + 420, y + 12, uint8_t(style), w, clBlue);
            }
            y += rowHeight;
        }
    }

    // Curved lines: quarter, half and three-quarter arcs in several pens, and a straight one.
    c.Ed.Draw.S = 1.0f;
    p.setPen(Qt::black);
    p.drawText(10, y + 10, QStringLiteral("Curved lines at 100 % and 25 %; marks of a multiple selection"));
    y += 30;
    // The arcs are kept alive until their selection marks are drawn and they are deselected, then
    // cleared for the next zoom.
    std::vector<std::unique_ptr<TChartArc>> arcs;
    auto addArc = [&](int cx, int cy, int r, double fromDeg, double toDeg, uint8_t style, int width,
                      bool straight) {
        auto arc = std::make_unique<TChartArc>(0);
        const double s = c.Ed.Draw.S;
        // Angles run clockwise from the top: x uses sine and y minus cosine, because view y grows
        // downwards. For example, with cx = 90, r = 70 and 90 degrees, the point is (160, cy),
        // then scaled by s into chart units.
        auto at = [&](double deg, bool isX) {
            const double a = deg * M_PI / 180;
            return isX ? R((cx + r * std::sin(a)) * s) : R((cy - r * std::cos(a)) * s);
        };
        arc->X1 = at(fromDeg, true);
        arc->Y1 = at(fromDeg, false);
        arc->X2 = at(toDeg, true);
        arc->Y2 = at(toDeg, false);
        // The box is the circle's bounding square, in chart units.
        arc->ArcLeft = R((cx - r) * s);
        arc->ArcTop = R((cy - r) * s);
        arc->ArcRight = R((cx + r) * s);
        arc->ArcBottom = R((cy + r) * s);
        arc->Straight = straight;
        arc->Pen.Style = style;
        arc->Pen.Width = width;
        // Bounds are worked out from the ends and box just set, so Left, Top, Width and Height can
        // be checked against the drawn arc.
        arc->UpdateBounds();
        arcs.push_back(std::move(arc));
    };
    for (float scale : {1.0f, 4.0f}) {
        c.Ed.Draw.S = scale;
        // The 25 % set is moved 740 pixels right, so both sets sit side by side at the same
        // height.
        const int ox = scale == 1.0f ? 0 : 740;
        const int cy = y + 110;
        addArc(ox + 90, cy, 70, 90, 0, psSolidCode, 1, false);      // quarter
        addArc(ox + 250, cy, 70, 0, 180, psDashCode, 5, false);     // left half
        addArc(ox + 410, cy, 70, 45, 90, psDotCode, 13, false);     // three quarters and more
        addArc(ox + 570, cy, 70, 300, 60, psDoubleCode, 9, false);  // over the top
        addArc(ox + 680, cy, 40, 200, 20, psBulletCode, 5, true);   // straight
        // The arcs are selected for the selection marks the heading names; arcs with Outline set
        // are left out.
        for (auto &arc : arcs) {
            if (arc->Outline)
                continue;
            arc->Select(false, false);
        }
        c.Ed.Draw.ViewCanvas = &p;
        for (auto &arc : arcs) {
            arc->UpdateBounds();
            arc->Draw();
            // The element's box, to check it holds the arc.
            const TDrawContext &d = c.Ed.Draw;
            p.setPen(QPen(Qt::red, 0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // The box is turned back into view pixels: position through sx and sy, size divided by
            // S. For example, a width of 560 units at S = 4 draws 140 pixels wide.
            p.drawRect(d.sx(arc->Left), d.sy(arc->Top), R(arc->Width / d.S), R(arc->Height / d.S));
        }
        for (auto &arc : arcs)
            arc->Deselect(false);
        arcs.clear();
    }
    // The editor's pointer is cleared before the painter is ended, so it never points at a
    // finished painter.
    c.Ed.Draw.ViewCanvas = nullptr;
    p.end();
    ASSERT_TRUE(c.Image.save(path)) << path.toStdString();
}
