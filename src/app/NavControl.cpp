/*
 * Builds the floating chart-view window and passes its scroll and zoom gestures on to the main
 * form. The window owns no scroll state: the buttons and the joystick disc write ScrollDirection,
 * JoystickVector and KeepScrolling on the form and start or stop the form's ScrollTimer, which
 * then does the moving. Zoom buttons repeat through the window's own 200 ms ZoomTimer, calling the
 * form's zoom commands. The zoom box, its Enter key, the 1:1 button and a zero-size button all end
 * in Form->ApplyZoom(true). The form must already have Draw.S and ScrollTimer set up before this
 * window is built.
 */
#include "app/NavControl.h"

#include "app/MainForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <cmath>

namespace {

// Limits typing to five characters without cutting what the program puts in the box.
class TZoomValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Six or more characters is rejected outright, never Intermediate, so a keystroke that would
    // lengthen a five-character entry is refused.
    State validate(QString &input, int &) const override
    {
        return input.size() > 5 ? Invalid : Acceptable;
    }
};

} // namespace

TJoystickDisc::TJoystickDisc(TMainForm *form, QWidget *parent) : QWidget(parent), Form(form)
{
    setFixedSize(Size, Size);
    setObjectName(QStringLiteral("Image1"));
}

// Offsets inside or on the circle come back unchanged; others are scaled onto it along the same
// direction. With radius 44, offset (30, 40) lies 50 away: the angle is atan(30/40), sin 0.6 and
// cos 0.8 give (26.4, 35.2), truncated to (26, 35).
QPoint TJoystickDisc::LimitToRadius(QPoint offset, int radius)
{
    const int dx = offset.x(), dy = offset.y();
    // The squares are taken in 64 bits so that large drag offsets cannot overflow int.
    if (int64_t(dx) * dx + int64_t(dy) * dy <= int64_t(radius) * radius)
        return offset;
    // A flat offset is handled apart because atan(dx/dy) would divide by zero.
    if (dy == 0)
        return QPoint(dx > 0 ? radius : -radius, 0);
    const double a = std::atan(double(dx) / double(dy));
    int nx = int(std::trunc(std::sin(a) * radius));
    int ny = int(std::trunc(std::cos(a) * radius));
    // atan only yields angles whose cosine is positive, so an offset above the centre comes out
    // mirrored and is flipped back: (30, -40) first gives (-26, 35), then (26, -35).
    if (dy < 0) {
        nx = -nx;
        ny = -ny;
    }
    return QPoint(nx, ny);
}

void TJoystickDisc::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int r = Radius();
    // The gradient's centre sits up and to the left of the disc's centre, giving it a lit, raised
    // look.
    QRadialGradient g(QPointF(r * 0.7, r * 0.7), r * 1.4);
    g.setColorAt(0, QColor(250, 250, 250));
    g.setColorAt(1, QColor(170, 180, 200));
    p.setBrush(g);
    p.setPen(QColor(90, 90, 110));
    p.drawEllipse(QPointF(r, r), r, r);
    p.setPen(QColor(120, 120, 140));
    p.drawLine(r - 4, r, r + 4, r);
    p.drawLine(r, r - 4, r, r + 4);
    // While held, a line runs from the centre to the clamped mark, ending in a small cross.
    if (Held) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        const QPoint c(r, r), m = c + Mark;
        p.drawLine(c, m);
        p.drawLine(m.x() - 3, m.y(), m.x() + 3, m.y());
        p.drawLine(m.x(), m.y() - 3, m.x(), m.y() + 3);
    }
}

void TJoystickDisc::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint offset = event->position().toPoint() - QPoint(Radius(), Radius());
    // A press outside the circle, in the square's corners, is ignored, so holding only ever starts
    // on the disc.
    if (int64_t(offset.x()) * offset.x() + int64_t(offset.y()) * offset.y() > int64_t(Radius()) * Radius())
        return;
    Held = true;
    Mark = offset;
    Form->JoystickVector = offset;
    // Direction 0 together with the stored offset is what a held disc hands the form, as opposed
    // to the buttons' directions 1 to 4.
    Form->ScrollDirection = 0;
    Form->ScrollTimer->start();
    update();
}

void TJoystickDisc::mouseMoveEvent(QMouseEvent *event)
{
    if (!Held)
        return;
    // Dragging may leave the disc; the mark and vector stay clamped to the rim, so their length
    // never exceeds the radius.
    Mark = LimitToRadius(event->position().toPoint() - QPoint(Radius(), Radius()), Radius());
    Form->JoystickVector = Mark;
    update();
}

void TJoystickDisc::mouseReleaseEvent(QMouseEvent *)
{
    // A release without a matching press on the disc changes nothing, so the buttons' scrolling is
    // left alone.
    if (!Held)
        return;
    Held = false;
    Form->ScrollTimer->stop();
    Form->KeepScrolling = false;
    Form->ScrollDirection = 0;
    Form->JoystickVector = QPoint();
    update();
}

TNavControl::TNavControl(TMainForm *form) : QWidget(form, Qt::Tool), Form(form)
{
    setObjectName(QStringLiteral("NavControl"));
    setWindowTitle(QStringLiteral("Chart View"));
    // Buttons take no focus, so clicking one leaves the keyboard where it was; autoDefault is off
    // so none claims Enter.
    auto makeBtn = [this](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFixedSize(26, 26);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    UpBtn = makeBtn(QStringLiteral("UpBtn"), QStringLiteral("\u25B2"), QStringLiteral("Scroll up"));
    LeftBtn = makeBtn(QStringLiteral("LeftBtn"), QStringLiteral("\u25C0"), QStringLiteral("Scroll left"));
    RightBtn = makeBtn(QStringLiteral("RightBtn"), QStringLiteral("\u25B6"), QStringLiteral("Scroll right"));
    DownBtn = makeBtn(QStringLiteral("DownBtn"), QStringLiteral("\u25BC"), QStringLiteral("Scroll down"));
    OneToOneBtn = makeBtn(QStringLiteral("OneToOneBtn"), QStringLiteral("1:1"), QStringLiteral("Normal view"));
    OutBtn = makeBtn(QStringLiteral("OutBtn"), QStringLiteral("\u2212"), QStringLiteral("Zoom out"));
    InBtn = makeBtn(QStringLiteral("InBtn"), QStringLiteral("+"), QStringLiteral("Zoom in"));
    ZoomUpdBtn = new QPushButton(this);
    ZoomUpdBtn->setObjectName(QStringLiteral("ZoomUpdBtn"));
    // A zero-size button is never seen but still answers a click by applying the zoom box.
    ZoomUpdBtn->setFixedSize(0, 0);
    ZoomEdit = new QLineEdit(this);
    ZoomEdit->setObjectName(QStringLiteral("ZoomEdit"));
    ZoomEdit->setToolTip(QStringLiteral("Scale"));
    ZoomEdit->setValidator(new TZoomValidator(ZoomEdit));
    ZoomEdit->setFixedWidth(56);
    Image1 = new TJoystickDisc(form, this);
    ZoomTimer = new QTimer(this);
    ZoomTimer->setInterval(200);
    connect(ZoomTimer, &QTimer::timeout, this, &TNavControl::ZoomTimerTimer);

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    grid->addWidget(UpBtn, 0, 1, Qt::AlignCenter);
    grid->addWidget(LeftBtn, 1, 0, Qt::AlignCenter);
    grid->addWidget(Image1, 1, 1, Qt::AlignCenter);
    grid->addWidget(RightBtn, 1, 2, Qt::AlignCenter);
    grid->addWidget(DownBtn, 2, 1, Qt::AlignCenter);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(OneToOneBtn);
    row->addWidget(ZoomEdit);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    row->addWidget(OutBtn);
    row->addWidget(InBtn);
    row->addWidget(ZoomUpdBtn);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addLayout(grid);
    all->addLayout(row);

    // The box shows the zoom in percent, 100 divided by the scale: S = 4 gives "25", S = 0.5 gives
    // "200".
    const QString start = QString::number(100.0 / double(Form->Draw.S), 'g', 15);
    ZoomEdit->setText(start);
    Form->PreviousZoomText = start;
    // Zoom-in starts disabled once the scale is already at or below MinZoomScale.
    InBtn->setEnabled(Form->Draw.S > MinZoomScale);

    // The scroll buttons get tags in list order: Up 1, Left 2, Right 3, Down 4, which become the
    // form's ScrollDirection.
    int tag = 1;
    for (QPushButton *b : {UpBtn, LeftBtn, RightBtn, DownBtn}) {
        const int t = tag++;
        connect(b, &QPushButton::pressed, this, [this, t] { ScrollPress(t); });
        connect(b, &QPushButton::released, this, &TNavControl::ScrollRelease);
    }
    // Tag 10 is zoom out and 11 zoom in; releasing either stops the repeat.
    connect(OutBtn, &QPushButton::pressed, this, [this] { ZoomPress(10); });
    connect(InBtn, &QPushButton::pressed, this, [this] { ZoomPress(11); });
    connect(OutBtn, &QPushButton::released, ZoomTimer, &QTimer::stop);
    connect(InBtn, &QPushButton::released, ZoomTimer, &QTimer::stop);
    connect(OneToOneBtn, &QPushButton::clicked, this, [this] {
        ZoomEdit->setText(QStringLiteral("100"));
        Form->ApplyZoom(true);
    });
    // Enter in the zoom box applies it, as the hidden default button does.
    connect(ZoomEdit, &QLineEdit::returnPressed, this, [this] { Form->ApplyZoom(true); });
    connect(ZoomUpdBtn, &QPushButton::clicked, this, [this] { Form->ApplyZoom(true); });
    adjustSize();
}

void TNavControl::ScrollPress(int tag)
{
    Form->ScrollDirection = tag;
    // One scroll step is taken at once, so a quick click moves the view before the timer first
    // fires.
    Form->ScrollTimerTimer();
    Form->ScrollTimer->start();
}

void TNavControl::ScrollRelease()
{
    Form->ScrollTimer->stop();
    Form->KeepScrolling = false;
    Form->ScrollDirection = 0;
}

void TNavControl::ZoomPress(int tag)
{
    ZoomTimerTag = tag;
    // One zoom step happens on the press itself; the timer repeats it every 200 ms while the
    // button stays down.
    ZoomTimerTimer();
    ZoomTimer->start();
}

void TNavControl::ZoomTimerTimer()
{
    // Repeating stops by itself when the button for the tag becomes disabled, for example zoom-in
    // at the smallest scale, or when no tag was set.
    if (ZoomTimerTag == 11 && InBtn->isEnabled())
        Form->Zoomin1Click();
    else if (ZoomTimerTag == 10 && OutBtn->isEnabled())
        Form->Zoomout1Click();
    else
        ZoomTimer->stop();
}

void TNavControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding ends any zoom repeat, since the release that would stop it may never arrive.
    ZoomTimer->stop();
    // The close box: the menu item follows.
    if (Form->Nav1->isChecked() && !Form->Closing && !Form->HidingToolWindows)
        QMetaObject::invokeMethod(Form, [f = Form] {
            if (f->Nav1->isChecked()) {
                f->Nav1->setChecked(false);
                f->NavBtn->setChecked(false);
            }
        }, Qt::QueuedConnection);
}

void TNavControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // While this window is active Del reaches the zoom box.
    if (isActiveWindow()) {
        // The Delete command's own state is saved before it is forced on, and put back when the
        // window loses activation.
        DeleteWasEnabled = Form->Delete1->isEnabled();
        Form->Delete1->setEnabled(true);
    } else {
        Form->Delete1->setEnabled(DeleteWasEnabled);
    }
}

bool TNavControl::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}
