/*
 * Hosts the magnifier lens as a round child widget of the drawing area. Every change to size or
 * magnification, from the menu, the wheel or the keys, updates State and then goes through
 * Changed, which resizes, re-enables the menu items and schedules a repaint. Painting redraws the
 * chart under the lens into Composed through ComposeMagnifier, adds the page breaks, then the rim;
 * the main window takes part only through the hooks.
 */
#include "accessories/forms/MagnifierForm.h"

#include "chart/ChartEditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TMagnifierForm::TMagnifierForm(TChartEditor &editor, QWidget *area, TMagnifierHooks hooks)
    : QWidget(area), Editor(editor), Hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("MagnifierForm"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeAllCursor);
    setFocusPolicy(Qt::ClickFocus);
    MagPopup = new QMenu(this);
    MagPopup->setObjectName(QStringLiteral("MagPopup"));
    // Each menu item is named for lookup and wired to its slot; the returned action lets SetMenu
    // enable it later.
    auto item = [this](const char *name, const QString &caption, void (TMagnifierForm::*slot)()) {
        QAction *a = MagPopup->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    Zoomin1 = item("Zoomin1", QStringLiteral("Zoom &in\tI"), &TMagnifierForm::Zoomin1Click);
    Zoomout1 = item("Zoomout1", QStringLiteral("Zoom &out\tO"), &TMagnifierForm::Zoomout1Click);
    Bigger1 = item("Bigger1", QStringLiteral("&Bigger\tB"), &TMagnifierForm::Bigger1Click);
    Smaller1 = item("Smaller1", QStringLiteral("&Smaller\tS"), &TMagnifierForm::Smaller1Click);
    Hide1 = item("Hide1", QStringLiteral("&Hide"), &TMagnifierForm::Hide1Click);
    // The lens starts hidden; SetState with State's own values applies its limits, sizes the
    // widget and sets the menu items once.
    hide();
    SetState(State.Size, State.Factor);
}

void TMagnifierForm::SetState(int size, double factor)
{
    State.SetSize(size);
    State.SetFactor(factor);
    resize(State.Size, State.Size);
    Changed();
}

TRectI TMagnifierForm::ShownChartRect() const
{
    return MagnifiedChartRect(Editor.Draw, geometry(), State.Factor);
}

void TMagnifierForm::SetMenu()
{
    Bigger1->setEnabled(State.CanGrow());
    Smaller1->setEnabled(State.CanShrink());
    Zoomin1->setEnabled(State.CanZoomIn());
    Zoomout1->setEnabled(State.CanZoomOut());
}

void TMagnifierForm::Changed()
{
    // Resizing only on a real change avoids a resize event, and with it a new mask, when only the
    // factor changed.
    if (size() != QSize(State.Size, State.Size))
        resize(State.Size, State.Size);
    SetMenu();
    update();
}

void TMagnifierForm::Zoomin1Click()
{
    ApplyMagnifierKey(State, TMagnifierKey::ZoomIn, Hooks.NextZoomPercent);
    Changed();
}

void TMagnifierForm::Zoomout1Click()
{
    ApplyMagnifierKey(State, TMagnifierKey::ZoomOut, Hooks.NextZoomPercent);
    Changed();
}

void TMagnifierForm::Bigger1Click()
{
    ApplyMagnifierKey(State, TMagnifierKey::Bigger, Hooks.NextZoomPercent);
    Changed();
}

void TMagnifierForm::Smaller1Click()
{
    ApplyMagnifierKey(State, TMagnifierKey::Smaller, Hooks.NextZoomPercent);
    Changed();
}

void TMagnifierForm::Hide1Click()
{
    hide();
    if (Hooks.HiddenByUser)
        Hooks.HiddenByUser();
}

void TMagnifierForm::resizeEvent(QResizeEvent *)
{
    // The round shape follows the size.
    setMask(QRegion(rect(), QRegion::Ellipse));
}

void TMagnifierForm::paintEvent(QPaintEvent *)
{
    const QSize want(width(), height());
    // With no MayDraw hook the lens always draws; when the hook refuses, the previous picture is
    // shown unchanged.
    if (!Hooks.MayDraw || Hooks.MayDraw()) {
        // The image buffer is reallocated only when the lens size changes.
        if (Composed.size() != want)
            Composed = QImage(want, QImage::Format_RGB32);
        // The rectangle depends on geometry(), so dragging the lens alone changes what it shows.
        const TRectI chart = ShownChartRect();
        ComposeMagnifier(Editor, Composed, chart, State.Factor);
        if (Hooks.PaintPageBreaks) {
            QPainter p(&Composed);
            Hooks.PaintPageBreaks(p, chart, State.Factor, want);
        }
        ++ComposedCount;
    }
    QPainter painter(this);
    // Before any picture has been composed the lens is plain white.
    if (Composed.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, Composed);
    PaintMagnifierRim(painter, width());
}

void TMagnifierForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    Dragging = true;
    Moved = false;
    // Global positions are used because the widget moves under the pointer while dragging, so its
    // local coordinates would shift with each step.
    Anchor = event->globalPosition().toPoint();
    raise();
}

void TMagnifierForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!Dragging)
        return;
    const QPoint now = event->globalPosition().toPoint();
    if (now == Anchor)
        return;
    move(pos() + (now - Anchor));
    Anchor = now;
    Moved = true;
    update();
}

void TMagnifierForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !Dragging)
        return;
    Dragging = false;
    // A click without movement needs no repaint.
    if (Moved)
        update();
}

void TMagnifierForm::wheelEvent(QWheelEvent *event)
{
    // Qt hands the wheel to the widget under the pointer: over the magnifier it is ours.
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        State.Wheel(delta);
        Changed();
    }
    // Every wheel event is accepted, even one with no vertical delta, so none reaches the view
    // underneath.
    event->accept();
}

void TMagnifierForm::keyPressEvent(QKeyEvent *event)
{
    const TMagnifierKey key = MagnifierKeyOf(event->text());
    if (key == TMagnifierKey::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Changed runs only when ApplyMagnifierKey reports that the key altered the state.
    if (ApplyMagnifierKey(State, key, Hooks.NextZoomPercent))
        Changed();
    event->accept();
}

void TMagnifierForm::contextMenuEvent(QContextMenuEvent *event)
{
    // Refreshing the enables here keeps the popup matching the current limits.
    SetMenu();
    MagPopup->popup(event->globalPos());
    event->accept();
}
