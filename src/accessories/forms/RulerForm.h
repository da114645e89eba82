#pragma once
// The ruler: two 16-pixel bands laid over the chart view, crossing at the ruler's origin, with
// scales in inches or millimetres at the view's zoom. Dragging a band moves the origin; the
// rest of the view stays free for the mouse.
#include <QPoint>
#include <QWidget>
#include <functional>

class QMenu;
class TChartEditor;

class TRulerForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Band = 16;

    // Laid over `drawingArea` and following its size; scales come from `editor`'s view.
    TRulerForm(QWidget *drawingArea, const TChartEditor &editor);

    // What the ruler asks of the main window.
    std::function<bool()> Inches;                        // the page setup's unit
    std::function<void(const QString &)> ShowStatus;     // status panel 0
    std::function<void(QPoint)> MouseOverView;           // the pointer moved over a band
    std::function<void()> TurnedOff;                     // hid itself: the menu item goes off

    // Shows the ruler over the whole view; `reset` puts the origin back at (50, 50).
    void ShowRuler(bool reset);
    // Hides it; with `updateMenu` the main window's ruler command is told.
    void HideRuler(bool updateMenu);
    QPoint Origin() const { return QPoint(OX, OY); }
    bool Dragging() const { return Drag; }
    // The two bands, in the ruler's pixels.
    QRegion CreateRulerRegion() const;

    QMenu *PopupMenu;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RulerPaint(QPainter &p);
    void PaintOutline(QPainter &p);
    // The origin kept where both bands can be seen and grabbed.
    void KeepOrigin();
    void ShowOriginInStatus();
    void SetBandCursor(QPoint pos);

    const TChartEditor &Editor;
    int OX = 50, OY = 50;
    bool Drag = false;
    bool GrabVertical = false, GrabHorizontal = false;
    QPoint LastMouse;
};

// The ruler's picture for its button and menu item.
QIcon RulerIcon();
