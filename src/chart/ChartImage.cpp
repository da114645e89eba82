#include "chart/ChartImage.h"

#include "chart/ChartEditor.h"
#include "chart/PixelBox.h"
#include "platform/GdiCanvas.h"
#include "platform/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

QString TChartImage::PlaceholderText = QStringLiteral("(Image)");

TChartImage::TChartImage(int32_t id) : TChart2D(id)
{
    Kind = ekImage;
}

QString TChartImage::SourceCandidate(const QString &imageFolder) const
{
    if (FileName.isEmpty())
        return {};
    const QString candidate = imageFolder.isEmpty()
                                  ? FileName
                                  : QDir(imageFolder).filePath(FileNamePart(FileName));
    const QFileInfo info(candidate);
    return info.exists() && info.isFile() ? candidate : QString();
}

void StretchBitmapOutput(QPainter &painter, const QImage &picture, const TPixelBox &box)
{
    if (picture.isNull())
        return;
    TPixelBox b = box;
    if (b.Right - b.Left < 1 || b.Bottom - b.Top < 1) {
        b.Right = b.Left + picture.width();
        b.Bottom = b.Top + picture.height();
    }
    DrawPictureInBox(painter, picture, b);
}

void TChartImage::Draw()
{
    if (!Shown)
        return;
    const TDrawContext &d = Editor().Draw;
    const TDrawTarget t = d.Target();
    if (!t.Canvas)
        return;
    QPainter &p = *t.Canvas;
    // In 64 bits: at a far zoom a large picture passes the 32-bit pixel range.
    const TPixelBox box = PixelBox(t, Left, Top, Width, Height);
    if (t.Output && d.PrintingFullSizeImages) {
        // Printing prefers the source file at full resolution; a file that cannot be decoded
        // leaves the picture out of this output.
        const QString candidate = SourceCandidate(d.ImageFolder);
        if (!candidate.isEmpty()) {
            const QImage full = LoadPictureFile(candidate);
            if (!full.isNull())
                StretchBitmapOutput(p, full, box);
        } else {
            StretchBitmapOutput(p, Picture, box);
        }
    } else if (t.Output || d.DisplayImages) {
        DrawPictureInBox(p, Picture, box);
    } else if (!PaintableAsIs(box)) {
        // The placeholder's frame alone: its word sits in a corner far off the canvas.
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(gdi::MakePen(gdi::PenStyle::DashDot, 1, Qt::blue));
        DrawRectangle(p, box, 2);
        p.restore();
    } else {
        // Placeholder while "Display images" is off; the picture data is not touched.
        const int x = int(box.Left), y = int(box.Top), w = int(box.Right - box.Left), h = int(box.Bottom - box.Top);
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(Qt::NoBrush);
        p.setPen(gdi::MakePen(gdi::PenStyle::DashDot, 1, Qt::blue));
        gdi::Rectangle(p, x, y, x + w, y + h);
        p.setClipRect(QRect(x, y, w, h), Qt::IntersectClip);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        font.setStyleStrategy(QFont::PreferMatch);
        p.setFont(font);
        p.setPen(Qt::blue);
        const QFontMetrics fm(font, p.device());
        p.drawText(x + 3, y + 3 + fm.ascent(), PlaceholderText);
        p.restore();
    }
    DrawBoxMarks();
}

TChartElement *TChartImage::Clone()
{
    auto *copy = new TChartImage(Id);
    CloneBaseInto(copy);
    copy->FileName = FileName;
    copy->Picture = Picture;
    return copy;
}
