#include "chart/ChartImage.h"

#include "chart/ChartEditor.h"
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

void StretchBitmapOutput(QPainter &painter, const QImage &picture, int x, int y, int w, int h)
{
    if (picture.isNull())
        return;
    if (w < 1 || h < 1) {
        w = picture.width();
        h = picture.height();
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(x, y, w, h), picture);
    painter.restore();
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
    const int x = t.X(Left), y = t.Y(Top);
    const int w = R(Width / t.KX), h = R(Height / t.KY);
    if (t.Output && d.PrintingFullSizeImages) {
        // Printing prefers the source file at full resolution; a file that cannot be decoded
        // leaves the picture out of this output.
        const QString candidate = SourceCandidate(d.ImageFolder);
        if (!candidate.isEmpty()) {
            const QImage full = LoadPictureFile(candidate);
            if (!full.isNull())
                StretchBitmapOutput(p, full, x, y, w, h);
        } else {
            StretchBitmapOutput(p, Picture, x, y, w, h);
        }
    } else if (t.Output || d.DisplayImages) {
        if (!Picture.isNull() && w > 0 && h > 0) {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(QRect(x, y, w, h), Picture);
            p.restore();
        }
    } else {
        // Placeholder while "Display images" is off; the picture data is not touched.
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
