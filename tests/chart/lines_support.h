#pragma once
// A drawing area for line tests: an editor whose view canvas paints into a white image, with
// the clip rectangle set to the image.
#include "chart/ChartEditor.h"

#include <QImage>
#include <QPainter>
#include <utility>
#include <vector>

struct TLineCanvas
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    QImage Image;

    TLineCanvas(int width, int height, float scale = 1.0f) : Image(width, height, QImage::Format_RGB32)
    {
        Image.fill(Qt::white);
        Ed.Draw.S = scale;
        Ed.Draw.SetClip(0, 0, width - 1, height - 1);
    }

    template <typename Element> void Draw(Element &element)
    {
        QPainter p(&Image);
        Ed.Draw.ViewCanvas = &p;
        element.Draw();
        Ed.Draw.ViewCanvas = nullptr;
    }

    // Draws on an output canvas (printing, export) with an identity transform.
    template <typename Element> void DrawOutput(Element &element, bool alwaysPatterned)
    {
        QPainter p(&Image);
        Ed.Draw.OutputCanvas = &p;
        Ed.Draw.AlwaysPatterned = alwaysPatterned;
        element.Draw();
        Ed.Draw.OutputCanvas = nullptr;
        Ed.Draw.AlwaysPatterned = false;
    }

    bool Ink(int x, int y) const { return Image.pixel(x, y) != qRgb(255, 255, 255); }
    bool Blank() const
    {
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Ink(x, y))
                    return false;
        return true;
    }
    // Runs of inked pixels (first, length) along a row or a column.
    std::vector<std::pair<int, int>> RowRuns(int y) const { return Runs(true, y); }
    std::vector<std::pair<int, int>> ColumnRuns(int x) const { return Runs(false, x); }

private:
    std::vector<std::pair<int, int>> Runs(bool row, int at) const
    {
        std::vector<std::pair<int, int>> runs;
        const int n = row ? Image.width() : Image.height();
        for (int i = 0; i < n; ++i) {
            if (!(row ? Ink(i, at) : Ink(at, i)))
                continue;
            if (!runs.empty() && runs.back().first + runs.back().second == i)
                ++runs.back().second;
            else
                runs.push_back({i, 1});
        }
        return runs;
    }
};
