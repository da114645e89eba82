#pragma once
// A chart editor drawing into an image, for tests that draw elements and look at pixels.
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"

#include <QImage>
#include <QPainter>

class TChartCanvas
{
public:
    explicit TChartCanvas(int width = 200, int height = 200)
        : Scope(Ed), Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Ed.Draw.SetClip(0, 0, width, height);
    }

    // Paints with the view transform; `draw` calls the elements' Draw.
    template <typename F> void PaintView(F draw)
    {
        QPainter p(&Image);
        Ed.Draw.ViewCanvas = &p;
        draw();
        Ed.Draw.ViewCanvas = nullptr;
    }

    // Paints every shown top-level element, in list order.
    void DrawAll()
    {
        PaintView([&] {
            for (TChartElement *e : Ed.Elements())
                if (e->Shown)
                    e->Draw();
        });
    }

    QColor Pixel(int x, int y) const { return Image.pixelColor(x, y); }
    bool IsWhite(int x, int y) const { return Image.pixel(x, y) == qRgb(255, 255, 255); }
    int CountNonWhite(QRect area) const
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += IsWhite(x, y) ? 0 : 1;
        return n;
    }

    TChartEditor Ed;
    TScopedEditor Scope;
    QImage Image;
};
