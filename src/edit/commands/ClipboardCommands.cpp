// Copy, cut and paste: chart data under a private type, PNG, SVG and EMF pictures of the selection
// and the text of a single text element; a paste adds its elements as a pending paste that the mouse
// places.
#include "edit/commands/EditCommands.h"
#include "edit/commands/PictureLimits.h"
#include "edit/commands/SelectionPicture.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFile.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"
#include "edit/Selection.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace {

void ShowCopyFailed()
{
    // Message 1 from the catalogue, shown as an error with an OK button.
    ShowHelpMessage(MsgText[1], MsgInfo[1], MsgDo[1], 0, mbOK, mkError);
}

void ShowImageTooLarge()
{
    ShowHelpMessage(QStringLiteral("The picture on the clipboard is too large to paste."), QString(), QString(), 0,
                    mbOK, mkError);
}

} // namespace

QMimeData *SelectionMimeData(TChartEditor &editor)
{
    QByteArray bytes;
    // When the chart data cannot be written, nullptr is answered and no mime data is made.
    if (!WriteChart(bytes, editor.Elements(), editor.DbLinks(), editor.ChartSettings, &editor.SelectionList, true))
        return nullptr;
    // The caller receives this object and is responsible for it from here on.
    auto *data = new QMimeData;
    data->setData(QLatin1String(ChartMimeType), bytes);
    const QImage picture = SelectionPicture(editor);
    // Each picture format is added only when it was produced; the chart data alone is enough for a
    // paste inside this program.
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    const QByteArray svg = SelectionSvg(editor);
    if (!svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), svg);
    const QByteArray emf = SelectionEmf(editor);
    if (!emf.isEmpty())
        data->setData(QStringLiteral("image/emf"), emf);
    const std::vector<TChartElement *> top = SelectedTopLevel(editor);
    // Plain text is offered only when the selection is a single text element.
    if (top.size() == 1 && top.front()->Kind == ekText)
        data->setText(static_cast<TChartText *>(top.front())->Text);
    return data;
}

namespace {

// Puts the selection on the clipboard; on failure message 1 is shown and false answered.
bool PutSelectionOnClipboard(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    // An empty selection answers false without showing the failure message.
    if (ed.SelectionList.empty())
        return false;
    QMimeData *data = SelectionMimeData(ed);
    bool put = false;
    if (data && context.Clipboard)
        put = context.Clipboard->Put(data);
    else
        delete data;
    if (!put)
        ShowCopyFailed();
    return put;
}

} // namespace

bool CopySelection(TCommandContext &context)
{
    // The result is ignored; a failure has already been reported by the message.
    PutSelectionOnClipboard(context);
    return false; // the chart is unchanged
}

bool CutSelection(TCommandContext &context)
{
    if (!PutSelectionOnClipboard(context))
        return false;
    // The snapshot is taken only after the clipboard took the data, so a failed copy leaves both
    // the chart and the undo history untouched.
    context.Snapshot();
    return DeleteSelection(context);
}

namespace {

// A picture from the clipboard's encoded image formats, its size judged before it is decoded.
QImage ClipboardPicture(const QMimeData &data, bool &refused)
{
    // Formats are tried in the order the mime data lists them; the first one that decodes wins.
    for (const QString &format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray bytes = data.data(format);
        if (bytes.isEmpty())
            continue;
        // An oversized encoded image refuses the whole paste instead of trying the next format.
        if (bytes.size() > MaxPastedImageBytes) {
            refused = true;
            return {};
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // A format the reader cannot handle is skipped.
        if (!reader.canRead())
            continue;
        // The reader gives the size from the image header, so the size is judged before any pixels
        // are decoded.
        const QSize size = reader.size();
        if (!PictureSizeAllowed(size)) {
            refused = true;
            return {};
        }
        QImage image;
        // A failed decode falls through to the next format.
        if (reader.read(&image))
            return image;
    }
    // An image put by this process (or converted by Qt) comes decoded already.
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (image.isNull())
            return {};
        if (!PictureSizeAllowed(image.size())) {
            refused = true;
            return {};
        }
        return image;
    }
    return {};
}

void DeleteAll(std::vector<TChartElement *> &elements)
{
    for (TChartElement *e : elements)
        delete e;
    elements.clear();
}

} // namespace

void MergePastedLinks(TChartEditor &editor, std::vector<TChartElement *> &pasted, const std::vector<TDBLink> &pastedLinks)
{
    // The pasted texts' links point into the pasted link list: map them into the chart's,
    // adding the databases it does not know yet (stored, never opened).
    std::vector<int32_t> map(pastedLinks.size(), -1);
    std::vector<TDBLink *> &links = editor.DbLinks();
    for (size_t i = 0; i < pastedLinks.size(); ++i)
        for (size_t j = 0; j < links.size(); ++j)
            if (links[j]->Path == pastedLinks[i].Path) {
                map[i] = int32_t(j);
                break;
            }
    // Depth-first over a stack, so texts inside groups get remapped too.
    std::vector<TChartElement *> stack(pasted.begin(), pasted.end());
    while (!stack.empty()) {
        TChartElement *e = stack.back();
        stack.pop_back();
        if (e->Kind == ekGroup) {
            for (TChartElement *child : static_cast<TChartGroup *>(e)->Children)
                stack.push_back(child);
            continue;
        }
        if (e->Kind != ekText)
            continue;
        TTreeLink &link = static_cast<TChartText *>(e)->Link;
        if (link.DbIndex < 0)
            continue;
        // An index beyond the pasted list is dropped to -1.
        if (size_t(link.DbIndex) >= map.size()) {
            link.DbIndex = -1;
            continue;
        }
        int32_t &target = map[size_t(link.DbIndex)];
        // The reference into map means a database is added once; later texts with the same index
        // reuse it. Pasted [P, Q] into a chart holding [Q] gives a map of [-1, 0], and the first
        // text pointing at P adds P at index 1.
        if (target < 0) {
            auto *added = new TDBLink;
            added->Path = pastedLinks[size_t(link.DbIndex)].Path;
            links.push_back(added);
            target = int32_t(links.size() - 1);
        }
        link.DbIndex = target;
        // Each pasted text that keeps a link adds one use to it.
        ++links[size_t(target)]->UseCount;
    }
}

std::vector<TChartElement *> GatherPaste(TChartEditor &editor, const QMimeData &data, bool &refusedImage,
                                         std::vector<TDBLink> &links)
{
    std::vector<TChartElement *> list;
    refusedImage = false;
    // Chart data takes priority over text, and text over pictures.
    if (data.hasFormat(QLatin1String(ChartMimeType))) {
        TChartReadResult result;
        // On a failed read any elements already made are deleted and an empty list is answered.
        if (ReadChart(data.data(QLatin1String(ChartMimeType)), list, true, result) != rcRead) {
            DeleteAll(list);
            return list;
        }
        links = std::move(result.Links);
        return list;
    }
    if (data.hasText()) {
        QString text = data.text();
        if (text.isEmpty())
            return list;
        // Longer text is cut to MaxPastedText characters, not refused.
        if (text.size() > MaxPastedText)
            text.truncate(MaxPastedText);
        auto *t = new TChartText(-1);
        t->Text = text;
        t->Font = editor.DefaultTextFont;
        t->Alignment = editor.DefaultTextAlignment;
        t->WordWrap = editor.DefaultWordWrap ? 1 : 0;
        t->Rotation = editor.DefaultTextRotation;
        // A word-wrapped text starts 100 units wide before Measure lays it out.
        if (editor.DefaultWordWrap)
            t->Width = 100;
        t->Measure();
        t->UpdateBounds();
        list.push_back(t);
        return list;
    }
    // Pictures are tried last; a refusal is reported through refusedImage.
    const QImage image = ClipboardPicture(data, refusedImage);
    if (!image.isNull()) {
        auto *picture = new TChartImage(-1);
        picture->Picture = image;
        picture->Width = image.width();
        picture->Height = image.height();
        picture->UpdateBounds();
        list.push_back(picture);
    }
    return list;
}

namespace {

void ShowDeep(TChartElement *e, bool shown)
{
    if (e->Kind == ekGroup)
        static_cast<TChartGroup *>(e)->SetShownDeep(shown);
    else
        e->Shown = shown;
}

} // namespace

void BeginPasting(TEditHost &host, std::vector<TChartElement *> &pasted)
{
    TChartEditor &ed = host.ChartEditor();
    // An empty paste does nothing, and PastePending stays unset.
    if (pasted.empty())
        return;
    ed.PastePending = true;
    host.ChoosePointer();
    ed.DeselectAll();
    for (TChartElement *e : pasted) {
        // Hidden until placed; committing the outlines shows the elements again.
        ShowDeep(e, false);
        ed.AddElement(e);
    }
    // The first element comes to the middle of the drawing area.
    const TChartElement *first = pasted.front();
    const QRect area = ed.DrawingArea();
    // Converts the middle of the drawing area to chart units and subtracts the first element's
    // centre: an area 800 pixels wide with Left 0 and Width 100 gives dx = cx(400) - 50.
    const int32_t dx = ClampInt32(int64_t(ed.Draw.cx(area.width() / 2)) - (int64_t(first->Left) + first->Width / 2));
    const int32_t dy = ClampInt32(int64_t(ed.Draw.cy(area.height() / 2)) - (int64_t(first->Top) + first->Height / 2));
    for (TChartElement *e : pasted) {
        switch (e->Kind) {
        case ekLine: {
            auto *line = static_cast<TChart1D *>(e);
            line->X1 += dx, line->Y1 += dy, line->X2 += dx, line->Y2 += dy;
            break;
        }
        case ekGroup:
            static_cast<TChartGroup *>(e)->MoveBy(dx, dy);
            break;
        case ekArc: {
            // A curved line moves its end points and circle together.
            auto *arc = static_cast<TChartArc *>(e);
            arc->X1 += dx, arc->Y1 += dy, arc->X2 += dx, arc->Y2 += dy;
            arc->ArcLeft += dx, arc->ArcRight += dx, arc->ArcTop += dy, arc->ArcBottom += dy;
            break;
        }
        default:
            e->Left += dx;
            e->Top += dy;
            break;
        }
        // Bounds are updated after the move, and selecting makes the elements the set that the
        // place tool picks up from the selection.
        e->UpdateBounds();
        e->Select(false, true);
    }
    // The outline drag starts from the selection just made.
    StartOutlineDrag(host);
    host.SelectionChanged();
}

bool PasteClipboard(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    const QMimeData *data = context.Clipboard ? context.Clipboard->Contents() : nullptr;
    if (!data)
        return false;
    // Taken before GatherPaste, which can advance the counter while making elements.
    const int32_t remembered = ed.NextId;
    bool refused = false;
    std::vector<TDBLink> links;
    std::vector<TChartElement *> pasted = GatherPaste(ed, *data, refused, links);
    if (refused)
        ShowImageTooLarge();
    if (pasted.empty())
        return false;
    // The snapshot keeps the counter from before the paste.
    const int32_t next = ed.NextId;
    // The counter is put back for the snapshot and then restored: with 40 before and 43 after
    // gathering, the snapshot stores 40 and the chart goes on from 43.
    ed.NextId = remembered;
    context.Snapshot();
    ed.NextId = next;
    // Links are merged after the snapshot, so undoing also drops any databases the paste added.
    MergePastedLinks(ed, pasted, links);
    BeginPasting(context.Host, pasted);
    // Tells the caller that a paste is now waiting to be placed.
    context.PasteStarted = true;
    return true;
}
