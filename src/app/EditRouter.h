#pragma once
// Routes the drawing area's mouse and keys to the edit tools: it keeps the state of the
// buttons, picks the gesture a press starts (a handle drag, panning, the page block, a click or
// frame selection, dragging the selection, drawing a new element), feeds it the moves and the
// release, scrolls the view when a drag leaves the drawing area, and answers the tools'
// requests to the window. The main window owns one and stays out of the gestures.
#include "edit/EditHost.h"
#include "edit/EditTool.h"
#include "edit/commands/ImageImport.h"
#include "edit/commands/ScaleCommands.h"

#include <QCursor>
#include <memory>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class TMainForm;
class TScaleForm;

class TEditRouter : public TEditHost, public TScalePort, public TImageFilePort
{
public:
    explicit TEditRouter(TMainForm &form);
    ~TEditRouter() override;

    // The drawing tools, selecting by click and frame, dragging and nudging the selection are
    // part of the full edition; the viewer keeps panning, pages, handles and text editing.
    bool EditingTools = false;

    // The drawing area's events.
    void Press(QMouseEvent *event);
    void Move(QMouseEvent *event);
    void Release(QMouseEvent *event);
    void DoubleClick(QMouseEvent *event);
    // Keys the drawing area or the main window get first; answers whether the key was used.
    bool Key(QKeyEvent *event);
    // Paints what lies over the view's image: outlines, the running gesture's figure, handles.
    void PaintOverlay(QPainter &painter);
    // Ends a running gesture without changing anything (Escape, a command that cannot wait).
    void CancelGesture();
    bool GestureRunning() const { return Tool != nullptr; }
    const TEditTool *CurrentGesture() const { return Tool.get(); }
    // After a paste: the pasted elements follow the pointer until a left click places them.
    void BeginPlacingPaste();
    bool PastePending() const;
    // Places a pending paste where it is now (any other command or press comes first).
    void PlacePendingPaste();
    // The auto-scroll timer moved the view during a drag: the gesture follows the pointer.
    void ScrollTicked();

    // The Part's mouse state.
    bool LeftDown = false;
    bool RightDown = false;
    bool EditByDoubleClick = false;

    // ---- TEditHost ----
    TChartEditor &ChartEditor() override;
    TGridSnap Grid() const override;
    bool SnapHandlesToCursor() const override;
    void ShowStatus(const QString &text) override;
    void OverlayChanged() override;
    bool ScrollView(int32_t dx, int32_t dy) override;
    void PageCell(int32_t &width, int32_t &height) const override;
    void SetPageBlock(int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow) override;
    void ChoosePointer() override;
    void BeginNewText(QPoint pixel, int width) override;
    void SelectionChanged() override;
    TFormatPort *FormatPort() override;

    // ---- the dialogs the commands ask for ----
    std::optional<TScaleChoice> AskScale(const TScaleOffer &offer) override;
    QString AskImageFile(const QStringList &filters) override;
    // Made on first use and kept, so that it shows the last choice again.
    TScaleForm *ScaleForm = nullptr;

private:
    TPointerEvent PointerEvent(QMouseEvent *event) const;
    void ReleaseAt(const TPointerEvent &event);
    void OpenPopup(const TPointerEvent &event);
    std::unique_ptr<TEditTool> GestureFor(const TPointerEvent &event);
    void EndGesture();
    void StopAutoScroll();
    void FollowEdges(const QPoint &pixel);
    void ShowCursorFor(const TPointerEvent &event);
    void PaintHandles(QPainter &painter);

    TMainForm &Form;
    std::unique_ptr<TEditTool> Tool;
    TPointerButton ToolButton = TPointerButton::None;
    TPointerEvent LastMove;
    QCursor SavedCursor;
    std::optional<TPointerEvent> DeferredRelease;
    // Where the right button went down: a release there opens the pop-up menu.
    QPoint RightPressPixel;
    QString ImageFolder; // where the picture open dialog starts
};
