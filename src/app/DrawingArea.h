#pragma once
// The drawing area of the main window: it hands paints and the wheel to the main window's
// chart view, and the mouse and keys to the edit tools' router.
#include <QWidget>

class TMainForm;

class TDrawingArea : public QWidget
{
    Q_OBJECT
public:
    explicit TDrawingArea(TMainForm *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TMainForm *Form;
};
