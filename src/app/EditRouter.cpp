/*
 * Turns the drawing area's mouse and key events into TPointerEvents and runs one edit tool at a
 * time, kept in Tool. On a press, GestureFor chooses the tool. Moves go to the tool and start the
 * form's auto-scroll timer at the edges, and each tick replays the last move against the scrolled
 * view. The matching release ends the tool and may open the pop-up. A paste waiting to be placed
 * is itself a TPlacePasteTool held in Tool with no button. The router also serves the tools'
 * requests to the window: grid, scrolling, status, dialogs and page blocks.
 */
#include "app/EditRouter.h"

#include "app/DrawingArea.h"
#include "app/FormatMenu.h"
#include "app/DrawingAreaPopup.h"
#include "app/MainForm.h"
#include "app/ToolCursors.h"
#include "chart/ChartElement.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/OutlineDrawing.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/CreateElementTool.h"
#include "edit/FrameSelectTool.h"
#include "edit/HandleDragTool.h"
#include "edit/MoveSelectionTool.h"
#include "edit/PageBlockTool.h"
#include "edit/PanTool.h"
#include "edit/PlacePasteTool.h"
#include "edit/Selection.h"
#include "edit/forms/ScaleForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

// Other buttons map to None, which Press ignores.
TPointerButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TPointerButton::Left;
    case Qt::RightButton: return TPointerButton::Right;
    case Qt::MiddleButton: return TPointerButton::Middle;
    default: return TPointerButton::None;
    }
}

// The direction of the auto-scroll when a drag leaves the drawing area (as the chart view
// control numbers them: 1 up, 2 left, 3 right, 4 down; 0 inside).
int EdgeDirection(const QPoint &pixel, const QSize &area)
{
    // The checks run in order, so a pixel past a corner gets the first match: (-5, -3) gives 1
    // (up), and (width, 10) gives 3.
    if (pixel.y() < 0)
        return 1;
    if (pixel.x() < 0)
        return 2;
    if (pixel.x() >= area.width())
        return 3;
    if (pixel.y() >= area.height())
        return 4;
    return 0;
}

// What a press on a handle would do, as its cursor says.
TCursorShape HandleCursor(TChartEditor &editor, int tag, bool ctrl)
{
    // With Ctrl held, a line's end handle shows the join cursor; an arc's other corner handles
    // show the curve cursor.
    const TChartElement *e = editor.SelectionList.empty() ? nullptr : editor.SelectionList.front()->Element;
    if (tag == htTR || tag == htBL)
        return TCursorShape::SizeNESW;
    if (tag == htLnS || tag == htLnE)
        return ctrl && e && e->Kind == ekLine ? TCursorShape::Join : TCursorShape::SizeAll;
    if (e && e->Kind == ekArc)
        return TCursorShape::Curve;
    return TCursorShape::SizeNWSE;
}

} // namespace

TEditRouter::TEditRouter(TMainForm &form) : Form(form) {}

TEditRouter::~TEditRouter() = default;

// Chart coordinates come from the form's pixel-to-chart mapping; on a move event, button() is
// NoButton, so Button is None.
TPointerEvent TEditRouter::PointerEvent(QMouseEvent *event) const
{
    TPointerEvent e;
    e.Pixel = event->position().toPoint();
    e.Chart = TPointI{Form.Draw.cx(e.Pixel.x()), Form.Draw.cy(e.Pixel.y())};
    e.Button = ButtonOf(event->button());
    e.Shift = event->modifiers() & Qt::ShiftModifier;
    e.Ctrl = event->modifiers() & Qt::ControlModifier;
    e.Alt = event->modifiers() & Qt::AltModifier;
    return e;
}

// The order sets priority: a handle, then a right-button pan, then the page block tool, then a
// creation tool, then select and move or a frame selection.
std::unique_ptr<TEditTool> TEditRouter::GestureFor(const TPointerEvent &event)
{
    // A handle of the one selected element comes first, with either button.
    if (event.Button != TPointerButton::Middle && Form.SelectedElements + Form.SelectedGroups == 1) {
        if (const int tag = HandleAt(Form, event.Pixel))
            return std::make_unique<THandleDragTool>(*this, tag);
    }
    if (event.Button == TPointerButton::Right)
        return std::make_unique<TPanTool>(*this);
    if (event.Button != TPointerButton::Left)
        return nullptr;
    if (Form.CurrentTool == ttSelectPages)
        return std::make_unique<TPageBlockTool>(*this);
    // Without editing tools, only handles, panning and page blocks are available.
    if (!EditingTools)
        return nullptr;
    if (Form.CurrentTool != ttPointer)
        return std::make_unique<TCreateElementTool>(*this, Form.CurrentTool);
    TChartElement *hit = TopElementAt(Form, event.Chart);
    if (!hit)
        return std::make_unique<TFrameSelectTool>(*this);
    // A Shift-click can deselect the element, in which case no move starts.
    SelectByClick(*this, hit, event.Shift);
    if (hit->IsSelected())
        return std::make_unique<TMoveSelectionTool>(*this);
    return nullptr;
}

void TEditRouter::Press(QMouseEvent *event)
{
    const TPointerEvent e = PointerEvent(event);
    // Pressing the left button on a waiting paste only moves it; its release places it. Any other
    // button places it now and is then handled as a normal press.
    if (PastePending()) {
        // The left release places the paste; another button places it at once.
        if (e.Button == TPointerButton::Left && !Form.Busy) {
            LeftDown = true;
            ToolButton = TPointerButton::Left;
            LastMove = e;
            Tool->Move(e);
            return;
        }
        PlacePendingPaste();
    }
    // Only one gesture runs at a time.
    if (Form.Busy || Tool)
        return;
    if (e.Button == TPointerButton::Middle) {
        Form.DrawingAreaMiddleClick(e.Pixel);
        return;
    }
    // A second button pressed during a press starts nothing.
    if (LeftDown || RightDown)
        return;
    if (e.Button == TPointerButton::Left) {
        LeftDown = true;
        Form.HideTextOver();
        if (EditByDoubleClick)
            return; // the press that completes a double-click
    } else if (e.Button == TPointerButton::Right) {
        RightDown = true;
        RightPressPixel = e.Pixel;
        // Restored on the right release, after panning may have changed the cursor.
        SavedCursor = Form.DrawingAreaWidget->cursor();
    } else {
        return;
    }
    // Open text editing ends before any new gesture.
    Form.FinishEditingText();
    Tool = GestureFor(e);
    if (!Tool)
        return;
    ToolButton = e.Button;
    LastMove = e;
    Tool->Press(e);
    Form.DrawingAreaWidget->setCursor(CursorOf(Tool->Cursor()));
}

void TEditRouter::Move(QMouseEvent *event)
{
    const TPointerEvent e = PointerEvent(event);
    Form.UpdateStatusCoords(e.Pixel.x(), e.Pixel.y());
    // Moves during a scroll tick, a double-click edit or busy work change nothing beyond the
    // status coordinates.
    if (Form.InScrollTick || EditByDoubleClick || Form.Busy)
        return;
    if (Tool) {
        LastMove = e;
        Tool->Move(e);
        Form.DrawingAreaWidget->setCursor(CursorOf(Tool->Cursor()));
        // Only left-button gestures auto-scroll; a pan or a paste still hovering does not.
        if (ToolButton == TPointerButton::Left)
            FollowEdges(e.Pixel);
        return;
    }
    if (RightDown || Form.CurrentTool == ttSelectPages) {
        Form.HideTextOver();
        Form.UnderCursor = nullptr;
    } else {
        Form.DrawingAreaMouseMove(e.Pixel); // hovering: the element under the cursor
    }
    ShowCursorFor(e);
}

void TEditRouter::Release(QMouseEvent *event)
{
    const TPointerEvent e = PointerEvent(event);
    // Inside a tick the view is moving, so the release is stored and ScrollTicked replays it
    // against the updated view.
    if (Form.InScrollTick) {
        // The auto-scroll tick replays it when it has moved the view.
        DeferredRelease = e;
        StopAutoScroll();
        return;
    }
    ReleaseAt(e);
}

void TEditRouter::ReleaseAt(const TPointerEvent &e)
{
    if (e.Button == TPointerButton::Left && LeftDown) {
        LeftDown = false;
        StopAutoScroll();
        if (EditByDoubleClick) {
            // The release that ends the double-click.
            EditByDoubleClick = false;
            return;
        }
    } else if (e.Button == TPointerButton::Right && RightDown) {
        RightDown = false;
        Form.DrawingAreaWidget->setCursor(SavedCursor);
    } else {
        return;
    }
    // A release only ends the tool started by the same button; a right release during a left drag
    // only clears RightDown.
    if (!Tool || e.Button != ToolButton)
        return;
    Tool->Release(e);
    // Whether the pan moved is read before EndGesture destroys the tool.
    const auto *pan = dynamic_cast<const TPanTool *>(Tool.get());
    const bool panned = pan && pan->Moved();
    EndGesture();
    // A right click without panning leaves a drawing tool; with the pointer, one that did not
    // move opens the pop-up (on release, so that a press can pan).
    const bool leavesTool = pan && !panned && Form.CurrentTool != ttPointer;
    if (leavesTool)
        ChoosePointer();
    ShowCursorFor(e);
    // Measured from the right press: with a drag distance of 10, a release 4 right and 3 down has
    // length 7 and counts as still.
    const bool still = (e.Pixel - RightPressPixel).manhattanLength() < QApplication::startDragDistance();
    if (pan && !panned && !leavesTool && still && EditingTools && !Form.Busy)
        OpenPopup(e);
}

// The menu opens at the release point mapped to screen coordinates.
void TEditRouter::OpenPopup(const TPointerEvent &e)
{
    // A right click on an element outside the selection makes it the selection, as a left
    // click would; elsewhere the selection stays for the commands.
    TChartElement *hit = TopElementAt(Form, e.Chart);
    if (hit && !hit->IsSelected())
        SelectByClick(*this, hit, false);
    Form.DrawingAreaPopup->Open(Form.DrawingAreaWidget->mapToGlobal(e.Pixel));
}

void TEditRouter::DoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || Form.Busy || Tool)
        return;
    // Qt sends press, release, double-click, release: the double-click stands for the second
    // press, and its release ends it.
    LeftDown = true;
    // The element under the pointer, as hovering would have found it had the pointer moved.
    const TPointerEvent e = PointerEvent(event);
    // UnderCursor is refreshed here because the pointer may not have moved since the first click.
    Form.UnderCursor = TopElementAt(Form, e.Chart);
    auto *text = Form.UnderCursor && Form.UnderCursor->Kind == ekText ? static_cast<TChartText *>(Form.UnderCursor)
                                                                        : nullptr;
    // LeftDown stays set even when no edit starts, so the next left release clears it.
    if (!text || Form.CurrentTool != ttPointer || !Form.InPlaceEditor)
        return;
    EditByDoubleClick = true;
    Form.HideTextOver();
    Form.InPlaceEditor->BeginTextEdit(text);
    Form.History.ShowEditorUndoState(false);
    Form.UpdateCommandStates();
}

// Returns whether the key was used; while a gesture runs, every key is swallowed, and Escape also
// cancels the gesture.
bool TEditRouter::Key(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (Tool) {
        if (key == Qt::Key_Escape)
            CancelGesture();
        return true; // keys wait for the gesture
    }
    const bool editing = Form.InPlaceEditor && Form.InPlaceEditor->IsEditing();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && EditingTools && !editing && !Form.Busy && !Form.SelectionList.empty() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Shift nudges by 1 chart unit; otherwise by the grid step even when the grid is off. With
        // a grid of 20 by 10, Up moves by -10.
        const TGridSnap grid = Grid();
        const int32_t stepX = (mods & Qt::ShiftModifier) ? 1 : std::max<int32_t>(1, grid.X);
        const int32_t stepY = (mods & Qt::ShiftModifier) ? 1 : std::max<int32_t>(1, grid.Y);
        const int32_t dx = key == Qt::Key_Left ? -stepX : key == Qt::Key_Right ? stepX : 0;
        const int32_t dy = key == Qt::Key_Up ? -stepY : key == Qt::Key_Down ? stepY : 0;
        return NudgeSelection(*this, dx, dy);
    }
    return Form.DrawingAreaKey(key, mods);
}

// When the pointer is already over the area, the paste is pressed there so it shows at once;
// otherwise it appears on the first move.
void TEditRouter::BeginPlacingPaste()
{
    if (Tool || !Form.PastePending)
        return;
    Tool = std::make_unique<TPlacePasteTool>(*this);
    // Until the button goes down the pointer only hovers: no auto-scroll at the edges.
    ToolButton = TPointerButton::None;
    const QPoint pixel = Form.DrawingAreaWidget->mapFromGlobal(QCursor::pos());
    if (Form.DrawingAreaWidget->rect().contains(pixel)) {
        TPointerEvent e;
        e.Pixel = pixel;
        e.Chart = TPointI{Form.Draw.cx(pixel.x()), Form.Draw.cy(pixel.y())};
        LastMove = e;
        Tool->Press(e);
    }
    Form.DrawingAreaWidget->setCursor(CursorOf(Tool->Cursor()));
}

bool TEditRouter::PastePending() const
{
    return dynamic_cast<const TPlacePasteTool *>(Tool.get()) != nullptr;
}

// Does nothing unless a paste is waiting; afterwards the cursor goes back to the current tool's
// cursor.
void TEditRouter::PlacePendingPaste()
{
    auto *paste = dynamic_cast<TPlacePasteTool *>(Tool.get());
    if (!paste)
        return;
    paste->Place();
    EndGesture();
    StopAutoScroll();
    Form.DrawingAreaWidget->unsetCursor();
    Form.ToolCursor();
}

// Like placing a paste, but the tool undoes its effect instead of applying it.
void TEditRouter::CancelGesture()
{
    if (!Tool)
        return;
    Tool->Cancel();
    EndGesture();
    StopAutoScroll();
    Form.DrawingAreaWidget->unsetCursor();
    Form.ToolCursor();
}

void TEditRouter::EndGesture()
{
    Tool.reset();
    ToolButton = TPointerButton::None;
    // Repaints so that the finished tool's overlay disappears.
    OverlayChanged();
}

void TEditRouter::ScrollTicked()
{
    // A stored release is handled first and ends the gesture, so no move is replayed after it.
    if (DeferredRelease) {
        const TPointerEvent e = *DeferredRelease;
        DeferredRelease.reset();
        StopAutoScroll();
        ReleaseAt(e);
        return;
    }
    if (!Tool || ToolButton != TPointerButton::Left)
        return;
    // The pointer stayed where it was; the chart under it moved.
    LastMove.Chart = TPointI{Form.Draw.cx(LastMove.Pixel.x()), Form.Draw.cy(LastMove.Pixel.y())};
    Tool->Move(LastMove);
}

void TEditRouter::StopAutoScroll()
{
    Form.ScrollDirection = 0;
    Form.KeepScrolling = false;
    Form.ScrollTimer->stop();
}

void TEditRouter::FollowEdges(const QPoint &pixel)
{
    const int direction = EdgeDirection(pixel, Form.DrawingAreaWidget->size());
    // The timer changes only when the direction changes, not on every move.
    if (direction == Form.ScrollDirection)
        return;
    Form.ScrollDirection = direction;
    if (direction == 0)
        StopAutoScroll();
    else
        Form.ScrollTimer->start();
}

void TEditRouter::ShowCursorFor(const TPointerEvent &event)
{
    if (Form.Busy)
        return;
    TCursorShape shape = TCursorShape::Default;
    // The handle cursor takes priority; otherwise the pointer tool shows a move cursor over an
    // element, and any other case takes the current tool's cursor.
    if (Form.SelectedElements + Form.SelectedGroups == 1 && HandleAt(Form, event.Pixel)) {
        shape = HandleCursor(Form, HandleAt(Form, event.Pixel), event.Ctrl);
    } else if (EditingTools && Form.CurrentTool == ttPointer && Form.UnderCursor) {
        shape = TCursorShape::SizeAll;
    } else {
        Form.ToolCursor();
        return;
    }
    Form.DrawingAreaWidget->setCursor(CursorOf(shape));
}

void TEditRouter::PaintOverlay(QPainter &painter)
{
    // Tool overlays are painted over the outlines, and handles over both.
    if (!Form.SelectionList.empty() || !Form.FollowerList.empty())
        PaintShownOutlines(painter, Form);
    if (Tool)
        Tool->PaintOverlay(painter);
    PaintHandles(painter);
}

void TEditRouter::PaintHandles(QPainter &painter)
{
    // Handle geometry is relative to the form; subtracting the drawing area's origin gives the
    // painter's coordinates.
    const QPoint origin = Form.DrawingArea().topLeft();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int tag = htTL; tag <= htLnE; ++tag) {
        const THandleControl &h = Form.Handle(tag);
        if (!h.Visible)
            continue;
        const QRect r = h.Geometry().translated(-origin);
        // Line-end handles are green, all others black; round handles are shrunk by one pixel so
        // the outlined ellipse stays inside the rectangle.
        const QColor fill = tag >= htLnS ? QColor(0, 255, 0) : QColor(Qt::black);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(fill);
        if (h.Round)
            painter.drawEllipse(r.adjusted(0, 0, -1, -1));
        else
            painter.fillRect(r, fill);
    }
    painter.restore();
}

// ---- what the tools ask of the window ----

TChartEditor &TEditRouter::ChartEditor()
{
    return Form;
}

TGridSnap TEditRouter::Grid() const
{
    // Clamping keeps zero or negative grid settings from giving a zero step.
    return TGridSnap{Form.Settings.GridOn, std::clamp<int32_t>(Form.ChartSettings.GridX, 1, 100000),
                     std::clamp<int32_t>(Form.ChartSettings.GridY, 1, 100000)};
}

bool TEditRouter::SnapHandlesToCursor() const
{
    return Form.Settings.HandleSnap;
}

void TEditRouter::ShowStatus(const QString &text)
{
    Form.SetPanelText(Form.CoordPanel, text);
}

void TEditRouter::OverlayChanged()
{
    // The view's image stays; only what lies over it is painted again.
    Form.DrawingAreaWidget->update();
}

bool TEditRouter::ScrollView(int32_t dx, int32_t dy)
{
    return Form.ScrollViewBy(dx, dy);
}

void TEditRouter::PageCell(int32_t &width, int32_t &height) const
{
    // At least 1, so the tools never get a zero cell size.
    width = std::max<int32_t>(1, Form.PageSetup.CellWidth);
    height = std::max<int32_t>(1, Form.PageSetup.CellHeight);
}

// Stores the block in the chart settings, so the document counts as modified.
void TEditRouter::SetPageBlock(int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow)
{
    TChartFileSettings &s = Form.ChartSettings;
    s.SelFirstCol = firstCol;
    s.SelFirstRow = firstRow;
    s.SelLastCol = lastCol;
    s.SelLastRow = lastRow;
    Form.MarkModified();
    Form.InvalidateDrawingArea();
}

void TEditRouter::ChoosePointer()
{
    Form.Pointer1Click();
}

void TEditRouter::BeginNewText(QPoint pixel, int width)
{
    if (!Form.InPlaceEditor)
        return;
    Form.InPlaceEditor->BeginNewText(pixel.x(), pixel.y(), width);
    Form.History.ShowEditorUndoState(false);
    Form.UpdateCommandStates();
}

TFormatPort *TEditRouter::FormatPort()
{
    return Form.FormatMenu.get();
}

void TEditRouter::SelectionChanged()
{
    Form.InvalidateDrawingArea();
    Form.UpdateCommandStates();
}

std::optional<TScaleChoice> TEditRouter::AskScale(const TScaleOffer &offer)
{
    // Made once with the form as its parent, then reused; a cancelled dialog gives nullopt.
    if (!ScaleForm)
        ScaleForm = new TScaleForm(&Form);
    ScaleForm->Prime(offer);
    if (ScaleForm->exec() != QDialog::Accepted)
        return std::nullopt;
    return ScaleForm->Choice();
}

QString TEditRouter::AskImageFile(const QStringList &filters)
{
    // Returns an empty path on cancel; only a chosen file's folder is remembered for the next
    // dialog.
    const QString path = QFileDialog::getOpenFileName(&Form, QStringLiteral("Image from file"), ImageFolder,
                                                      filters.join(QStringLiteral(";;")));
    if (!path.isEmpty())
        ImageFolder = QFileInfo(path).absolutePath();
    return path;
}
