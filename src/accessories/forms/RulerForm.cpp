/*
 * Overlays the drawing area with a child widget whose mask leaves only the two ruler bands, so the
 * rest of the view keeps its mouse input. OX and OY, the inner corner of the bands, drive both the
 * mask and the painting; ShowRuler refits the widget to the area and clamps them, and the event
 * filter calls it again on each resize of the area. While a band is dragged, Drag swaps the bands
 * for two one-pixel lines through the origin until release.
 */
#include "accessories/forms/RulerForm.h"

#include "accessories/RulerTicks.h"
#include "chart/ChartEditor.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

TRulerForm::TRulerForm(QWidget *drawingArea, const TChartEditor &editor) : QWidget(drawingArea), Editor(editor)
{
    setObjectName(QStringLiteral("RulerForm"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *hide = PopupMenu->addAction(QStringLiteral("&Hide"));
    hide->setObjectName(QStringLiteral("Hide1"));
    connect(hide, &QAction::triggered, this, [this] { HideRuler(true); });
    drawingArea->installEventFilter(this);
    QWidget::hide();
}

QRegion TRulerForm::CreateRulerRegion() const
{
    // Each band ends at the origin line: the vertical one spans x from OX - 16 to OX, the
    // horizontal one y from OY - 16 to OY.
    return QRegion(OX - Band, 0, Band, height()) + QRegion(0, OY - Band, width(), Band);
}

void TRulerForm::KeepOrigin()
{
    // The upper bound never drops below Band, so clamp's range stays valid on an area narrower
    // than 16 pixels; example: width 10 pins OX to 16.
    OX = std::clamp(OX, Band, std::max(Band, width()));
    OY = std::clamp(OY, Band, std::max(Band, height()));
}

void TRulerForm::ShowRuler(bool reset)
{
    setGeometry(parentWidget()->rect());
    if (reset) {
        OX = 50;
        OY = 50;
    }
    KeepOrigin();
    setMask(CreateRulerRegion());
    show();
    raise();
    update();
}

void TRulerForm::HideRuler(bool updateMenu)
{
    Drag = false;
    hide();
    if (updateMenu && TurnedOff)
        TurnedOff();
}

bool TRulerForm::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes during a drag are skipped so the thin drag mask is not replaced; the event is never
    // consumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible() && !Drag)
        ShowRuler(false);
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TRulerForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (Drag)
        PaintOutline(p);
    else
        RulerPaint(p);
}

void TRulerForm::PaintOutline(QPainter &p)
{
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(OX, 0, OX, height() - 1);
    p.drawLine(0, OY, width() - 1, OY);
}

void TRulerForm::RulerPaint(QPainter &p)
{
    const QPalette &pal = palette();
    p.fillRect(OX - Band, 0, Band, height(), pal.color(QPalette::Button));
    p.fillRect(0, OY - Band, width(), Band, pal.color(QPalette::Button));
    p.setPen(QPen(pal.color(QPalette::ButtonText), 0));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // Without an Inches hook the scales are in millimetres; each axis uses its own screen dpi.
    const bool inches = Inches ? Inches() : false;
    const double S = Editor.Draw.S;

    const TRulerScale across = RulerScale(S, Editor.ScreenDpiX, inches);
    for (const TRulerTick &t : RulerTicks(across, OX, width())) {
        // Ticks hang from the band's inner edge at OY - 1, 3 or 6 pixels long, with labels
        // starting 15 pixels above OY.
        p.drawLine(t.Pos, OY - t.Length, t.Pos, OY - 1);
        if (t.Labelled) {
            const QString label = QString::number(t.Label);
            const int w = metrics.horizontalAdvance(label);
            p.drawText(QRect(t.Pos - w / 2 - 1, OY - 15, w + 2, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    const TRulerScale down = RulerScale(S, Editor.ScreenDpiY, inches);
    for (const TRulerTick &t : RulerTicks(down, OY, height())) {
        p.drawLine(OX - t.Length, t.Pos, OX - 1, t.Pos);
        if (t.Labelled) {
            // Read from below, as the band is turned a quarter left.
            const QString label = QString::number(t.Label);
            const int w = metrics.horizontalAdvance(label);
            p.save();
            p.translate(OX - 15, t.Pos);
            p.rotate(-90);
            p.drawText(QRect(-w / 2 - 1, 0, w + 2, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, label);
            p.restore();
        }
    }
    // The corner square where the bands cross is painted last, over anything the bands drew there.
    p.fillRect(OX - Band, OY - Band, Band, Band, pal.color(QPalette::Dark));
}

// ---------------------------------------------------------------------------------------------
// Dragging the bands

void TRulerForm::ShowOriginInStatus()
{
    if (ShowStatus)
        ShowStatus(QStringLiteral(" RX:%1  RY:%2").arg(Editor.Draw.cx(OX)).arg(Editor.Draw.cy(OY)));
}

void TRulerForm::SetBandCursor(QPoint pos)
{
    const bool vertical = pos.x() >= OX - Band && pos.x() <= OX;
    const bool horizontal = pos.y() >= OY - Band && pos.y() <= OY;
    // A point in the corner square moves both ways, one only in the vertical band moves sideways,
    // and anywhere else gets the vertical-resize cursor.
    setCursor(vertical && horizontal ? Qt::SizeAllCursor : vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TRulerForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || Drag) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    Drag = true;
    // Grabbing the corner square sets both flags, so the origin follows the pointer in both
    // directions.
    GrabVertical = pos.x() >= OX - Band && pos.x() <= OX;
    GrabHorizontal = pos.y() >= OY - Band && pos.y() <= OY;
    LastMouse = pos;
    ShowOriginInStatus();
    // While dragging only the two lines through the origin show.
    setMask(QRegion(OX, 0, 1, height()) + QRegion(0, OY, width(), 1));
    update();
}

void TRulerForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!Drag) {
        SetBandCursor(pos);
        if (MouseOverView)
            MouseOverView(pos);
        return;
    }
    // The origin moves by the pointer's change since the last event; the widget itself stays put,
    // so local positions serve.
    if (GrabVertical)
        OX += pos.x() - LastMouse.x();
    if (GrabHorizontal)
        OY += pos.y() - LastMouse.y();
    LastMouse = pos;
    setMask(QRegion(OX, 0, 1, height()) + QRegion(0, OY, width(), 1));
    update();
    ShowOriginInStatus();
}

void TRulerForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Drag || event->button() != Qt::LeftButton)
        return;
    Drag = false;
    const QPoint pos = event->position().toPoint();
    // Dropping the origin past the right or bottom edge turns the ruler off and puts the pointer's
    // position in the status bar instead.
    if (OX > width() || OY > height()) {
        HideRuler(true);
        if (ShowStatus)
            ShowStatus(QStringLiteral(" X:%1  Y:%2").arg(Editor.Draw.cx(pos.x())).arg(Editor.Draw.cy(pos.y())));
        return;
    }
    // Otherwise ShowRuler clamps the origin back into range and restores the band mask; for
    // example OX dragged to 5 returns to 16.
    ShowRuler(false);
}

void TRulerForm::wheelEvent(QWheelEvent *event)
{
    // No zooming under a band being dragged; otherwise the view takes the wheel.
    if (Drag)
        event->accept();
    else
        event->ignore();
}

void TRulerForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (!Drag)
        PopupMenu->popup(event->globalPos());
}

QIcon RulerIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Drawing in a 16-unit space scaled by u gives one picture for every size; the 1/u pen
        // width keeps outlines one pixel wide at each.
        const double u = size / 16.0;
        p.scale(u, u);
        p.setPen(QPen(QColor(60, 60, 60), 1.0 / u));
        p.setBrush(QColor(240, 210, 120));
        // An L of two bands with ticks.
        p.drawRect(QRectF(1.5, 1.5, 5, 13));
        p.drawRect(QRectF(1.5, 9.5, 13, 5));
        for (int i = 0; i < 5; ++i) {
            // Five ticks 1.6 units apart on each band, alternating 3 and 1.5 units long.
            p.drawLine(QPointF(6.5 - (i % 2 ? 1.5 : 3), 2.5 + i * 1.6), QPointF(6.5, 2.5 + i * 1.6));
            p.drawLine(QPointF(7.5 + i * 1.6, 9.5), QPointF(7.5 + i * 1.6, 9.5 + (i % 2 ? 1.5 : 3)));
        }
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
