#pragma once
// The magnifier: a round overlay of the drawing area that shows the chart under it drawn
// afresh at its own magnification. The left button drags it, the wheel over it changes the
// magnification, its pop-up menu and the keys "b", "s", "i" and "o" change size and
// magnification. What it needs of the main window comes through TMagnifierHooks.
#include "accessories/Magnifier.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QPainter;
class TChartEditor;

struct TMagnifierHooks
{
    // Whether the magnifier may draw now: never while printing or exporting use the drawing
    // state. When it may not, the last picture stays.
    std::function<bool()> MayDraw;
    // The view's next zoom step from a scale, as the zoom box shows it (empty: none).
    std::function<QString(bool zoomIn, float scale)> NextZoomPercent;
    // Draws the page breaks over the picture of `chart` at `factor`, as the view does.
    std::function<void(QPainter &, const TRectI &chart, double factor, QSize size)> PaintPageBreaks;
    // The magnifier hid itself (its Hide item, Escape): the menu item and button follow.
    std::function<void()> HiddenByUser;
};

class TMagnifierForm : public QWidget
{
    Q_OBJECT
public:
    // `area` is the drawing area the magnifier floats over.
    TMagnifierForm(TChartEditor &editor, QWidget *area, TMagnifierHooks hooks);

    TMagnifierState State;
    QMenu *MagPopup;
    QAction *Zoomin1, *Zoomout1, *Bigger1, *Smaller1, *Hide1;
    bool Dragging = false;
    bool Moved = false;
    // Pictures composed so far (tests).
    int ComposedCount = 0;

    // Takes size and factor (the settings), kept within their limits, and resizes.
    void SetState(int size, double factor);
    // The chart rectangle shown now.
    TRectI ShownChartRect() const;
    // The last composed picture, without the rim.
    const QImage &Picture() const { return Composed; }
    // Enables the pop-up items by the limits.
    void SetMenu();

    void Zoomin1Click();
    void Zoomout1Click();
    void Bigger1Click();
    void Smaller1Click();
    void Hide1Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Changed();
    TChartEditor &Editor;
    TMagnifierHooks Hooks;
    QImage Composed;
    QPoint Anchor;
};
