#pragma once
// "Chart View": the small tool window that scrolls and zooms the chart view. Four scroll
// buttons, a joystick disc that scrolls towards where it is held, zoom buttons that repeat
// while held, a normal-view button and the zoom box.
#include <QLineEdit>
#include <QWidget>

class QPushButton;
class QTimer;
class TMainForm;

class TJoystickDisc : public QWidget
{
    Q_OBJECT
public:
    explicit TJoystickDisc(TMainForm *form, QWidget *parent);
    static constexpr int Size = 91;
    int Radius() const { return Size / 2 - 1; }
    // Pulls an offset from the centre back onto the disc's circle when it lies beyond it.
    static QPoint LimitToRadius(QPoint offset, int radius);
    bool Held = false;
    QPoint Mark;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TMainForm *Form;
};

class TNavControl : public QWidget
{
    Q_OBJECT
public:
    explicit TNavControl(TMainForm *form);

    TJoystickDisc *Image1;
    QPushButton *UpBtn, *LeftBtn, *RightBtn, *DownBtn;
    QPushButton *OneToOneBtn, *OutBtn, *InBtn, *ZoomUpdBtn;
    QLineEdit *ZoomEdit;
    QTimer *ZoomTimer;
    int ZoomTimerTag = 0;

public Q_SLOTS:
    void ZoomTimerTimer();

protected:
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ScrollPress(int tag);
    void ScrollRelease();
    void ZoomPress(int tag);
    TMainForm *Form;
    bool DeleteWasEnabled = false;
};
