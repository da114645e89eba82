#include "edit/commands/SelectionPicture.h"

#include "output/SelectionExport.h"

#include <QPainter>
#include <cmath>

QImage SelectionPicture(TChartEditor &editor)
{
    const std::optional<TSelectionBox> box = SelectionBox(editor, MetafileMargin);
    if (!box)
        return {};
    // A very large selection gives a smaller picture rather than a huge allocation.
    const double area = double(box->Width) * double(box->Height);
    const double scale = area > double(MaxPictureArea) ? std::sqrt(area / double(MaxPictureArea)) : 1.0;
    const int w = std::max(1, int(std::ceil(double(box->Width) / scale)));
    const int h = std::max(1, int(std::ceil(double(box->Height) / scale)));
    // Opaque: the PNG then holds three bytes a pixel, which it writes faster.
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PaintSelection(editor, *box, painter, scale, w, h);
    return picture;
}

QByteArray SelectionSvg(TChartEditor &editor)
{
    return SelectionSvgDocument(editor, MaxSvgElements);
}

QByteArray SelectionEmf(TChartEditor &editor)
{
    QByteArray emf = SelectionMetafile(editor, MaxSvgElements);
    if (emf.size() > MaxCopiedMetafileBytes)
        emf.clear();
    return emf;
}
