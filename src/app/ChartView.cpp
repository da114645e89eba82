// The chart view of the main window: painting through the view image, zoom, scrolling and
// the status-bar readouts.
#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/ToolCursors.h"
#include "app/MainForm.h"
#include "app/NavControl.h"
#include "app/TextOverForm.h"
#include "accessories/RulerTicks.h"
#include "accessories/forms/RulerForm.h"
#include "chart/ChartElement.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

// The drawing area paints every pixel of each exposed rectangle itself from the form's off-screen
// image, so Qt is told not to clear it first; mouse tracking sends moves without a button to the
// router, and strong focus lets it receive the scrolling keys.
TDrawingArea::TDrawingArea(TMainForm *form) : QWidget(form), Form(form)
{
    setObjectName(QStringLiteral("DrawingArea"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TDrawingArea::paintEvent(QPaintEvent *event)
{
    Form->FormPaint(event->rect());
}

void TDrawingArea::wheelEvent(QWheelEvent *event)
{
    // Only vertical wheel steps zoom; the event is accepted even when delta is 0, so a horizontal
    // wheel does not reach the parent.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        Form->FormMouseWheel(delta);
    event->accept();
}

void TDrawingArea::mouseMoveEvent(QMouseEvent *event)
{
    Form->Router->Move(event);
}

void TDrawingArea::mousePressEvent(QMouseEvent *event)
{
    Form->Router->Press(event);
}

void TDrawingArea::mouseReleaseEvent(QMouseEvent *event)
{
    Form->Router->Release(event);
}

void TDrawingArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    Form->Router->DoubleClick(event);
}

void TDrawingArea::leaveEvent(QEvent *)
{
    Form->HideTextOver();
}

void TDrawingArea::resizeEvent(QResizeEvent *)
{
    Form->FormResize();
}

void TDrawingArea::keyPressEvent(QKeyEvent *event)
{
    // Keys the router does not take go to QWidget's default handling.
    if (!Form->Router->Key(event))
        QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

QRect TMainForm::DrawingArea() const
{
    // Before the widget exists the base class's area is used; after that, the widget's rectangle
    // in the form's coordinates.
    if (!DrawingAreaWidget)
        return TChartEditor::DrawingArea();
    return QRect(DrawingAreaWidget->mapTo(this, QPoint(0, 0)), DrawingAreaWidget->size());
}

int TMainForm::UsableClientBottom() const
{
    // One past the last row, since QRect::bottom() would be top + height - 1.
    const QRect a = DrawingArea();
    return a.top() + a.height();
}

QPaintDevice *TMainForm::WindowSurface()
{
    return TChartEditor::WindowSurface();
}

void TMainForm::InvalidateWindowRect(const QRect &rect)
{
    TChartEditor::InvalidateWindowRect(rect);
    FullRedraw = true;
    // Window coordinates are moved into drawing-area ones: with the area at (0, 40), a window rect
    // at (10, 50) becomes (10, 10). A full redraw is also forced.
    MyInvalidateRect(rect.translated(-DrawingArea().topLeft()), true);
}

void TMainForm::MyInvalidateRect(const QRect &rect, bool now)
{
    // Accumulates the union of invalid rectangles until FormPaint clears it; only `now` asks the
    // widget to repaint.
    DirtyRect = DirtyRect.isNull() ? rect : DirtyRect.united(rect);
    if (now && DrawingAreaWidget)
        DrawingAreaWidget->update(rect);
}

void TMainForm::InvalidateDrawingArea()
{
    FullRedraw = true;
    if (DrawingAreaWidget)
        DrawingAreaWidget->update();
}

bool TMainForm::GridShown() const
{
    // GridKill is a zoom threshold in per cent: the grid shows only while Draw.S <= 100 /
    // GridKill. With GridKill 25 that is S <= 4, a zoom of 25 per cent or more, as ApplyZoom sets
    // S to 100 / percent. Zero hides the grid before the division is reached.
    return Settings.GridOn && Settings.GridVis && Settings.GridKill > 0 &&
           100.0f / float(Settings.GridKill) >= Draw.S;
}

bool TMainForm::PageBreaksShown() const
{
    // With percent = 100 / S, the breaks show only at zooms of 0.5 per cent and above.
    return Displaypagebreaks1->isChecked() && Draw.S <= 200.0f;
}

TViewOverlay TMainForm::CurrentOverlay() const
{
    // Built fresh for each paint from the current settings, so a changed setting shows at the next
    // full redraw.
    TViewOverlay o;
    o.Grid = GridShown();
    o.GridLines = Settings.GridLines;
    o.GridSnap = Settings.GridOn;
    // Spacings read from files are kept to a sane range: zero would never end a line.
    o.GridX = std::clamp<int32_t>(ChartSettings.GridX, 1, 100000);
    o.GridY = std::clamp<int32_t>(ChartSettings.GridY, 1, 100000);
    o.GridColour = Settings.GridColour;
    o.PageBreaks = PageBreaksShown();
    // Page cells also stay at least 1 wide and high.
    o.CellWidth = std::max<int32_t>(1, PageSetup.CellWidth);
    o.CellHeight = std::max<int32_t>(1, PageSetup.CellHeight);
    o.SelFirstCol = ChartSettings.SelFirstCol;
    o.SelFirstRow = ChartSettings.SelFirstRow;
    o.SelLastCol = ChartSettings.SelLastCol;
    o.SelLastRow = ChartSettings.SelLastRow;
    return o;
}

// Double buffered: the whole view is painted into OffscreenBitmap only when FullRedraw is set, and
// every paint copies its clip from that image and draws the router's overlay on top, so a change
// to the overlay alone needs no chart repaint.
void TMainForm::FormPaint(const QRect &clip)
{
    QPainter wp(DrawingAreaWidget);
    if (OutputRunning()) {
        // Printing or exporting: the window keeps its last picture.
        if (!OffscreenBitmap.isNull())
            wp.drawImage(QPoint(0, 0), OffscreenBitmap);
        return;
    }
    if (FirstPaintPending) {
        wp.fillRect(clip, palette().color(QPalette::Window));
        return;
    }
    const int w = DrawingAreaWidget->width(), h = DrawingAreaWidget->height();
    const qreal dpr = DrawingAreaWidget->devicePixelRatioF();
    // The image is in device pixels: 801 x 600 at ratio 1.25 needs 1002 x 750, rounded up and
    // never below 1.
    const QSize need(std::max(1, int(std::ceil(w * dpr))), std::max(1, int(std::ceil(h * dpr))));
    // A new image holds no picture yet, so a size change forces a full redraw.
    if (OffscreenBitmap.size() != need) {
        OffscreenBitmap = QImage(need, QImage::Format_RGB32);
        OffscreenBitmap.setDevicePixelRatio(dpr);
        FullRedraw = true;
    }
    QRect copy = clip;
    if (FullRedraw) {
        Draw.DisplayThickLines = Settings.ThickLines;
        // ClampViewOrigin updates ViewRight, ViewBottom and the clip for the current size before
        // painting.
        ClampViewOrigin();
        PaintViewImage(*this, OffscreenBitmap, w, h, CurrentOverlay());
        ++FullRedrawCount;
        RefreshMagnifier();
    }
    // The source rectangle is the clip scaled to device pixels: (10, 20, 30, 40) at ratio 2 reads
    // (20, 40, 60, 80).
    wp.drawImage(QRectF(copy), OffscreenBitmap,
                 QRectF(copy.x() * dpr, copy.y() * dpr, copy.width() * dpr, copy.height() * dpr));
    wp.setClipRect(copy);
    Router->PaintOverlay(wp);
    DirtyRect = QRect();
    InvalidatedRect = QRect();
    RepaintRequested = false;
    // KeepFullRedraw holds FullRedraw set for one more paint and is reset by every paint.
    if (!KeepFullRedraw)
        FullRedraw = false;
    KeepFullRedraw = false;
    // ScrollTimerTimer stops the timer and sets KeepScrolling, so the timer restarts only after
    // the scrolled view has painted; it stops here once no direction is set and the navigator
    // image is not held.
    if (KeepScrolling)
        ScrollTimer->start();
    else if (ScrollDirection == 0 && !(NavControl && NavControl->Image1->Held))
        ScrollTimer->stop();
}

bool TMainForm::OutputRunning() const
{
    return Draw.OutputCanvas || Draw.Printing;
}

void TMainForm::FormResize()
{
    // Printing and exporting own the drawing state; the view catches up when they end.
    if (OutputRunning()) {
        // FullRedraw stays set, and an output-time paint returns before clearing it, so the first
        // paint after output ends repaints the view at the new size.
        FullRedraw = true;
        return;
    }
    ClampViewOrigin();
    // A single selected element has its handles placed again, as the origin may have moved.
    if (SelectionList.size() == 1 && SelectionList.front()->Element)
        SelectionList.front()->Element->PlaceHandles();
    InvalidateDrawingArea();
}

// Keeps the origin between 0 and MaxCoordinate minus the visible extent, and sets ViewRight and
// ViewBottom as the chart coordinates of the view's far edges. With w 800 and S 2 the view spans
// 1600 units, so OX may not pass MaxCoordinate - 1600; if the view spans more than the whole
// range, the limit is negative and OX becomes 0.
void TMainForm::ClampViewOrigin()
{
    const int w = DrawingAreaWidget ? DrawingAreaWidget->width() : DrawingAreaRect.width();
    const int h = DrawingAreaWidget ? DrawingAreaWidget->height() : DrawingAreaRect.height();
    const float S = Draw.S;
    if (Draw.OX < 0)
        Draw.OX = 0;
    if (Draw.OY < 0)
        Draw.OY = 0;
    const int64_t limX = int64_t(MaxCoordinate) - R(double(w) * S);
    const int64_t limY = int64_t(MaxCoordinate) - R(double(h) * S);
    if (Draw.OX > limX)
        Draw.OX = int32_t(std::max<int64_t>(0, limX));
    if (Draw.OY > limY)
        Draw.OY = int32_t(std::max<int64_t>(0, limY));
    // Sums are taken in 64 bits and capped at INT32_MAX.
    ViewRight = int32_t(std::min<int64_t>(INT32_MAX, int64_t(R(double(w) * S)) + Draw.OX));
    ViewBottom = int32_t(std::min<int64_t>(INT32_MAX, int64_t(R(double(h) * S)) + Draw.OY));
    // The clip belongs to the page while printing or exporting runs.
    if (!OutputRunning())
        Draw.SetClip(0, 0, w, h);
}

// Moves origin by delta between 0 and the same limit as ClampViewOrigin and tells whether it
// moved: origin 50 with delta -80 becomes 0 and returns true; origin 0 with delta -80 stays and
// returns false, which ends timed scrolling.
bool TMainForm::ChangeWindowOrigin(int32_t delta, int32_t &origin, int extent)
{
    const int32_t before = origin;
    if (delta < 0) {
        origin = int32_t(std::max<int64_t>(0, int64_t(origin) + delta));
    } else if (delta > 0) {
        const int64_t limit = int64_t(MaxCoordinate) - R(double(extent) * Draw.S);
        const int64_t next = int64_t(origin) + delta;
        origin = int32_t(next > limit ? std::max<int64_t>(0, limit) : next);
    }
    return origin != before;
}

void TMainForm::CentreView(TPointI point)
{
    // Takes half the visible span from the current ViewRight and ViewBottom: with 1600 units
    // visible, centring on x 5000 puts OX at 4200; negative results become 0 and ClampViewOrigin
    // then applies the upper limit.
    Draw.OX = int32_t(std::clamp<int64_t>(int64_t(point.x) - (int64_t(ViewRight) - Draw.OX) / 2, 0, INT32_MAX));
    Draw.OY = int32_t(std::clamp<int64_t>(int64_t(point.y) - (int64_t(ViewBottom) - Draw.OY) / 2, 0, INT32_MAX));
    ClampViewOrigin();
}

void TMainForm::CentreOnElement(bool selectedOnly)
{
    TChartElement *e = nullptr;
    if (selectedOnly) {
        if (!SelectionList.empty())
            e = SelectionList.front()->Element;
    } else if (!Elements().empty()) {
        e = Elements().front();
    }
    if (!e)
        return;
    // Clamped first so ViewRight and ViewBottom match the current size before the half-span is
    // taken.
    ClampViewOrigin();
    Draw.OX = int32_t(std::clamp<int64_t>(int64_t(e->Left) + e->Width / 2 - (int64_t(ViewRight) - Draw.OX) / 2, 0, INT32_MAX));
    Draw.OY = int32_t(std::clamp<int64_t>(int64_t(e->Top) + e->Height / 2 - (int64_t(ViewBottom) - Draw.OY) / 2, 0, INT32_MAX));
    ClampViewOrigin();
    UpdateAllBounds(*this);
    if (SelectionList.size() == 1 && SelectionList.front()->Element)
        SelectionList.front()->Element->PlaceHandles();
    InvalidateDrawingArea();
}

void TMainForm::DisplayZoomInStatusBar()
{
    SetPanelText(ZoomPanel, ZoomStatusText(Draw.S));
}

void TMainForm::UpdateStatusCoords(int x, int y)
{
    // Nothing is shown before startup is done.
    if (!StartupDone)
        return;
    // With the ruler shown, the distance from its origin.
    if (RulerForm && RulerForm->isVisible())
        SetPanelText(CoordPanel, RulerDistanceText(QPoint(x, y), RulerForm->Origin(), Draw.S, ScreenDpiX, ScreenDpiY,
                                                   PageSetup.Inches));
    else
        SetPanelText(CoordPanel, QStringLiteral(" X:%1  Y:%2").arg(Draw.cx(x)).arg(Draw.cy(y)));
}

// A smaller S is a larger zoom, so zooming in stays possible while S is above MinZoomScale.
bool TMainForm::ZoomInEnabled() const { return Draw.S > MinZoomScale; }
bool TMainForm::ZoomOutEnabled() const { return Draw.S < MaxZoomScale; }

void TMainForm::ZoomUpdBtnClick()
{
    ApplyZoom(true);
}

// Reads the zoom per cent from the navigator's box and applies it, keeping a chosen chart point in
// the middle. On text that does not parse, the previous text comes back with a beep and nothing
// else changes.
void TMainForm::ApplyZoom(bool withSender)
{
    QLineEdit *box = NavControl->ZoomEdit;
    double percent = 0;
    if (!ParseZoomPercent(box->text(), percent)) {
        box->setText(PreviousZoomText);
        QApplication::beep();
        return;
    }
    FinishEditingText();
    // The point to keep in the middle, taken from the view before the change.
    TPointI keep;
    // withSender is used by the middle click and the update button, both keeping NavPoint;
    // otherwise the first selected element's centre, else the current view centre.
    if (withSender) {
        keep = NavPoint;
    } else if (!SelectionList.empty() && SelectionList.front()->Element) {
        const TChartElement *e = SelectionList.front()->Element;
        keep = {int32_t(e->Left + e->Width / 2), int32_t(e->Top + e->Height / 2)};
    } else {
        keep = {int32_t(Draw.OX + (int64_t(ViewRight) - Draw.OX) / 2),
                int32_t(Draw.OY + (int64_t(ViewBottom) - Draw.OY) / 2)};
    }
    // Per cent to scale: 200 per cent gives S 0.5 units per pixel, 25 per cent gives 4.
    Draw.S = float(100.0 / percent);
    const bool in = ZoomInEnabled(), out = ZoomOutEnabled();
    // setProperty("enabled") reaches buttons and actions alike, as both have an enabled property.
    for (QObject *o : {static_cast<QObject *>(NavControl->InBtn), static_cast<QObject *>(ZoomInBtn),
                       static_cast<QObject *>(Zoomin1)})
        o->setProperty("enabled", in);
    for (QObject *o : {static_cast<QObject *>(NavControl->OutBtn), static_cast<QObject *>(ZoomOutBtn),
                       static_cast<QObject *>(Zoomout1)})
        o->setProperty("enabled", out);
    // Kept as the text to restore after a later bad entry.
    PreviousZoomText = box->text();
    // Clamping first recomputes ViewRight and ViewBottom at the new scale, which CentreView needs
    // for its half-span.
    ClampViewOrigin();
    CentreView(keep);
    KeepChartInView();
    DisplayZoomInStatusBar();
    UpdateAllBounds(*this);
    if (SelectionList.size() == 1 && SelectionList.front()->Element)
        SelectionList.front()->Element->PlaceHandles();
    InvalidateDrawingArea();
    // A synthetic move at the cursor refreshes the status coordinates and the hover state for the
    // new scale, only when the cursor is over the area.
    const QPoint cursor = DrawingAreaWidget->mapFromGlobal(QCursor::pos());
    if (DrawingAreaWidget->rect().contains(cursor))
        DrawingAreaMouseMove(cursor);
}

void TMainForm::Zoomin1Click()
{
    // The navigator's button state, kept in step with ZoomInEnabled by ApplyZoom, also guards the
    // menu command.
    if (!NavControl->InBtn->isEnabled())
        return;
    NavControl->ZoomEdit->setText(GetNextZoomPercent(true, Draw.S));
    ApplyZoom(false);
}

void TMainForm::Zoomout1Click()
{
    if (!NavControl->OutBtn->isEnabled())
        return;
    NavControl->ZoomEdit->setText(GetNextZoomPercent(false, Draw.S));
    ApplyZoom(false);
}

void TMainForm::Normal1Click()
{
    NavControl->ZoomEdit->setText(QStringLiteral("100"));
    ApplyZoom(false);
}

bool TMainForm::ChartExtent(TRectI &extent) const
{
    // Bounds of all elements, with Left + Width summed in 64 bits and the result clamped into 32
    // bits; returns false on an empty chart and leaves extent untouched.
    const auto &elements = const_cast<TMainForm *>(this)->Elements();
    if (elements.empty())
        return false;
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const TChartElement *e : elements) {
        left = std::min<int64_t>(left, e->Left);
        top = std::min<int64_t>(top, e->Top);
        right = std::max<int64_t>(right, int64_t(e->Left) + e->Width);
        bottom = std::max<int64_t>(bottom, int64_t(e->Top) + e->Height);
    }
    auto clampI = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    extent = {clampI(left), clampI(top), clampI(right), clampI(bottom)};
    return true;
}

void TMainForm::KeepChartInView()
{
    TRectI extent;
    if (!ChartExtent(extent))
        return;
    // The view already overlaps the chart; touching edges count.
    if (Draw.OX <= extent.right && ViewRight >= extent.left && Draw.OY <= extent.bottom && ViewBottom >= extent.top)
        return;
    const TPointI centre{int32_t(Draw.OX + (int64_t(ViewRight) - Draw.OX) / 2),
                         int32_t(Draw.OY + (int64_t(ViewBottom) - Draw.OY) / 2)};
    // Otherwise centres on the extent point nearest the current centre: extent x 0 to 1000 with
    // the centre at x 5000 gives 1000.
    CentreView({std::clamp(centre.x, extent.left, std::max(extent.left, extent.right)),
                std::clamp(centre.y, extent.top, std::max(extent.top, extent.bottom))});
}

void TMainForm::Wholechart1Click()
{
    TRectI extent;
    if (!ChartExtent(extent) || !DrawingAreaWidget)
        return;
    FinishEditingText();
    // A little room around the chart; the zoom stays within the commands' limits.
    const double w = std::max(1, DrawingAreaWidget->width()), h = std::max(1, DrawingAreaWidget->height());
    // The larger of the width and height ratios, plus 4 per cent: a chart 4000 x 1000 in an 800 x
    // 600 area gives max(5, 1.67) x 1.04 = 5.2, about 19 per cent.
    const double scale = std::max((double(extent.right) - extent.left) / w, (double(extent.bottom) - extent.top) / h) * 1.04;
    const float S = std::clamp(float(scale), MinZoomScale, MaxZoomScale);
    NavControl->ZoomEdit->setText(GetNewZoomPercent(S));
    ApplyZoom(false);
    // ApplyZoom centres on the selection or the old view centre, so the chart's middle is centred
    // again afterwards.
    CentreView({int32_t((int64_t(extent.left) + extent.right) / 2), int32_t((int64_t(extent.top) + extent.bottom) / 2)});
    UpdateAllBounds(*this);
    InvalidateDrawingArea();
}

bool TMainForm::DrawingAreaKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Returns false while busy, during output or text editing, or with Control, Alt or Meta held.
    if (Busy || OutputRunning() || (InPlaceEditor && InPlaceEditor->IsEditing()) ||
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Arrows move a tenth of the visible span and page keys nine tenths: with 3000 units visible,
    // 300 and 2700.
    const int64_t viewW = int64_t(ViewRight) - Draw.OX, viewH = int64_t(ViewBottom) - Draw.OY;
    int64_t dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -viewW / 10; break;
    case Qt::Key_Right: dx = viewW / 10; break;
    case Qt::Key_Up: dy = -viewH / 10; break;
    case Qt::Key_Down: dy = viewH / 10; break;
    case Qt::Key_PageUp: dy = -viewH * 9 / 10; break;
    case Qt::Key_PageDown: dy = viewH * 9 / 10; break;
    default: return false;
    }
    // Shift scrolls sideways with the page keys.
    if (modifiers & Qt::ShiftModifier)
        std::swap(dx, dy);
    ScrollViewBy(dx, dy);
    return true;
}

bool TMainForm::ScrollViewBy(int64_t dx, int64_t dy)
{
    // Each delta is capped to plus or minus INT32_MAX before narrowing to 32 bits.
    const auto step = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -INT32_MAX, INT32_MAX)); };
    const int32_t oldX = Draw.OX, oldY = Draw.OY;
    ChangeWindowOrigin(step(dx), Draw.OX, DrawingAreaWidget->width());
    ChangeWindowOrigin(step(dy), Draw.OY, DrawingAreaWidget->height());
    ClampViewOrigin();
    KeepChartInView();
    UpdateAllBounds(*this);
    if (SelectionList.size() == 1 && SelectionList.front()->Element)
        SelectionList.front()->Element->PlaceHandles();
    InvalidateDrawingArea();
    // True when either origin coordinate changed, measured after KeepChartInView.
    return Draw.OX != oldX || Draw.OY != oldY;
}

void TMainForm::ToolCursor()
{
    static const TCursorShape shapes[9] = {TCursorShape::Default, TCursorShape::Cross,      TCursorShape::Cross,
                                           TCursorShape::Cross,   TCursorShape::Cross,      TCursorShape::IBeam,
                                           TCursorShape::Cross,   TCursorShape::PageSelect, TCursorShape::Cross};
    // Indexed by tool number; a CurrentTool outside 0 to 8 takes the nearest end of the table.
    DrawingAreaWidget->setCursor(CursorOf(shapes[std::clamp(CurrentTool, 0, 8)]));
}

void TMainForm::FormMouseWheel(int delta)
{
    if (Busy)
        return;
    // The wheel picks the next scale, applied through the zoom box as a typed value would be.
    NavControl->ZoomEdit->setText(GetNewZoomPercent(WheelScale(Draw.S, delta)));
    ApplyZoom(false);
}

void TMainForm::DrawingAreaMiddleClick(const QPoint &pos)
{
    if (Busy)
        return;
    // The chart point under the click becomes NavPoint, which ApplyZoom(true) centres at the box's
    // zoom.
    NavPoint = {Draw.cx(pos.x()), Draw.cy(pos.y())};
    ApplyZoom(true);
}

void TMainForm::ScrollTimerTimer()
{
    // Stopped on each tick; FormPaint restarts it while KeepScrolling is set.
    ScrollTimer->stop();
    if (OutputRunning())
        return;
    FinishEditingText();
    const float S = Draw.S;
    // ScrollStep is scaled by S so each tick moves the same screen distance at any zoom.
    const int32_t step = R(ScrollStep * double(S));
    int32_t dx = 0, dy = 0;
    // Directions 1 to 4 are up, left, right and down; any other value follows JoystickVector,
    // scaled by twice S.
    switch (ScrollDirection) {
    case 1: dy = -step; break;
    case 2: dx = -step; break;
    case 3: dx = step; break;
    case 4: dy = step; break;
    default:
        dx = R(2.0 * JoystickVector.x() * S);
        dy = R(2.0 * JoystickVector.y() * S);
        break;
    }
    const bool changedX = ChangeWindowOrigin(dx, Draw.OX, DrawingAreaWidget->width());
    const bool changedY = ChangeWindowOrigin(dy, Draw.OY, DrawingAreaWidget->height());
    // Neither axis moved, as at the chart edge: KeepScrolling goes off so the next paint leaves
    // the timer stopped.
    if (!changedX && !changedY) {
        KeepScrolling = false;
        return;
    }
    ClampViewOrigin();
    if (SelectionList.size() == 1 && SelectionList.front()->Element)
        SelectionList.front()->Element->PlaceHandles();
    // InScrollTick is set while pending events are processed and the area is invalidated.
    InScrollTick = true;
    QCoreApplication::processEvents();
    InvalidateDrawingArea();
    InScrollTick = false;
    KeepScrolling = true;
    Router->ScrollTicked();
}

void TMainForm::DrawingAreaMouseMove(const QPoint &pos)
{
    // Coordinates update even while busy.
    UpdateStatusCoords(pos.x(), pos.y());
    if (Busy)
        return;
    const TPointI point{Draw.cx(pos.x()), Draw.cy(pos.y())};
    TChartElement *hit = nullptr;
    TChartText *textHit = nullptr;
    // Only the elements near the point, topmost first.
    const auto &elements = ViewIndex.Query(Elements(), TRectI{point.x, point.y, point.x, point.y}, ViewIndexRoom(*this));
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TChartText *t = nullptr;
        // The first shown element that reports a hit is the one under the cursor; HitTest also
        // gives the text hit, if any.
        if ((*it)->Shown && (*it)->HitTest(point, t)) {
            hit = *it;
            textHit = t;
            break;
        }
    }
    if (!hit) {
        HideTextOver();
        UnderCursor = nullptr;
        return;
    }
    UnderCursor = hit;
    if (!textHit) {
        HideTextOver();
        return;
    }
    // Enlarged text shows when the item is checked and S exceeds 100 / ETSpin: with ETSpin 50, at
    // zooms below 50 per cent. The same text is not shown again while it is up.
    const bool enlarge = Enlarge1->isChecked() && Settings.ETSpin > 0 && 100.0f / float(Settings.ETSpin) < Draw.S;
    if (enlarge && TextOverForm->Shown != textHit)
        ShowTextOver(textHit, DrawingAreaWidget->mapToGlobal(pos));
}

void TMainForm::ShowTextOver(TChartText *text, const QPoint &globalPos)
{
    TextOverForm->ShowText(text, Settings.EnlargeFont, Settings.EFSOn, Settings.TextOver);
    // 20 pixels right of and 40 above the cursor, never higher than screen y 0.
    TextOverForm->move(globalPos.x() + 20, std::max(0, globalPos.y() - 40));
    TextOverForm->show();
    TextOverForm->raise();
    TextOverForm->update();
}

void TMainForm::HideTextOver()
{
    if (TextOverForm) {
        TextOverForm->hide();
        // Clearing Shown lets the next hover over the same text show it again.
        TextOverForm->Shown = nullptr;
    }
}
