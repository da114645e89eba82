// The main window's side of the magnifier, the colour palette and the ruler: making them, their menu
// items and buttons, their places in the settings, and what a palette pick changes.
#include "accessories/forms/MagnifierForm.h"
#include "accessories/forms/PaletteForm.h"
#include "accessories/forms/RulerForm.h"
#include "app/BarIcons.h"
#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/FormatMenu.h"
#include "app/MainForm.h"
#include "app/ViewerLogic.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/commands/EditCommands.h"

#include <QColorDialog>
#include <QToolBar>

// Builds the magnifier and palette windows, each handed a set of hooks that call back into this
// form, then two checkable bar actions whose icons the menu items Magnifier1 and Colourpalette1
// share. Run it before PlaceAccessories, KeepAccessorySettings and the click handlers, since those
// use the pointers it sets.
void TMainForm::CreateAccessories()
{
    TMagnifierHooks mag;
    // The magnifier may paint only while the form is not busy, no print or export owns the drawing
    // state, and the view's first paint has happened.
    mag.MayDraw = [this] { return !Busy && !OutputRunning() && !FirstPaintPending; };
    // Zoom steps inside the magnifier follow the same sequence as the Zoom in and Zoom out
    // commands.
    mag.NextZoomPercent = [](bool zoomIn, float scale) { return GetNextZoomPercent(zoomIn, scale); };
    // Returns without drawing when the overlay has page breaks off, which PageBreaksShown also
    // decides from the zoom: at Draw.S above 200 they are off.
    mag.PaintPageBreaks = [this](QPainter &p, const TRectI &chart, double factor, QSize size) {
        TViewOverlay overlay = CurrentOverlay();
        if (!overlay.PageBreaks)
            return;
        // The view's own drawing of the breaks, through the magnifier's transform for the while.
        const float savedS = Draw.S;
        const int32_t savedX = Draw.OX, savedY = Draw.OY;
        // Draw.S is chart units per screen pixel (ViewRight is OX plus width times S), so the
        // magnifier's factor and its chart rectangle's top-left are put in place as scale and
        // origin.
        Draw.S = float(factor);
        Draw.OX = chart.left;
        Draw.OY = chart.top;
        PaintPageBreaks(*this, p, size.width(), size.height(), overlay);
        // The saved view values go back before the lambda ends, as later view paints, Draw.cx and
        // Draw.cy all read them.
        Draw.S = savedS;
        Draw.OX = savedX;
        Draw.OY = savedY;
    };
    // When the user closes the magnifier while its item is checked, the click handler runs so the
    // item and the button uncheck; with the item already off nothing is called.
    mag.HiddenByUser = [this] {
        if (Magnifier1->isChecked())
            Magnifier1Click();
    };
    // Parented on the drawing area, so the magnifier's position is in drawing-area coordinates,
    // which KeepAccessorySettings and PlaceAccessories convert to and from screen positions.
    MagnifierForm = new TMagnifierForm(*this, DrawingAreaWidget, std::move(mag));

    TPaletteHooks pal;
    pal.Apply = [this](const TPalettePick &pick) { ApplyPalettePick(pick); };
    // Opens a modal colour dialog at `start`, returning nullopt when it is cancelled.
    pal.ChooseColour = [this](TColour start) -> std::optional<TColour> {
        QColorDialog dialog(ToQColor(start), Palette);
        // The custom colours kept in the settings (six hexadecimal digits, blue first).
        int i = 0;
        // Stored values that do not parse as hexadecimal are skipped without taking a slot, and
        // filling stops once all of the dialog's custom slots are used; the mask keeps the low 24
        // bits. QColorDialog's custom colours are static, so they are shared by every colour
        // dialog of the program.
        for (const auto &[name, bgr] : Settings.CustColours) {
            bool ok = false;
            const uint value = bgr.toUInt(&ok, 16);
            if (ok && i < QColorDialog::customCount())
                QColorDialog::setCustomColor(i++, ToQColor(TColour(value & 0xffffff)));
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return FromQColor(dialog.selectedColor());
    };
    // Skipped while the form closes or hides its tool windows itself, so the checked item, which
    // KeepAccessorySettings stores as the Palette setting, outlives those hides.
    pal.HiddenByUser = [this] {
        if (Colourpalette1->isChecked() && !Closing && !HidingToolWindows)
            Colourpalette1Click();
    };
    Palette = new TPalette(this, std::move(pal));

    // Each bar action is checkable, triggers the given slot, and gets an empty theme name, so
    // BarIcon always draws its picture.
    auto button = [this](const char *name, const QString &hint, TBarGlyph glyph, void (TMainForm::*slot)()) {
        auto *a = new QAction(BarIcon(QString(), glyph), hint, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MagBtn = button("MagBtn", QStringLiteral("Magnifier"), TBarGlyph::Magnifier, &TMainForm::Magnifier1Click);
    PaletteBtn = button("PaletteBtn", QStringLiteral("Colour palette"), TBarGlyph::Palette, &TMainForm::Colourpalette1Click);
    // The menu items take the drawn icons so bar and menu look alike.
    Magnifier1->setIcon(MagBtn->icon());
    Colourpalette1->setIcon(PaletteBtn->icon());
    // Beside the chart view control's button; the palette only where its menu item shows.
    const QList<QAction *> bar = ToolBar->actions();
    const qsizetype nav = bar.indexOf(NavBtn);
    // insertAction puts an action before the one given, so MagBtn lands just after NavBtn: with
    // [A, NavBtn, B], after is B. When NavBtn is missing or last, after is null and MagBtn is
    // appended.
    QAction *after = nav >= 0 && nav + 1 < bar.size() ? bar[nav + 1] : nullptr;
    ToolBar->insertAction(after, MagBtn);
    // The palette button goes before MagBtn, giving NavBtn, PaletteBtn, MagBtn; outside the full
    // edition it stays off the bar, hidden and disabled.
    if (FullEdition)
        ToolBar->insertAction(MagBtn, PaletteBtn);
    else
        PaletteBtn->setVisible(false);
    PaletteBtn->setEnabled(FullEdition);
}

// Serves both the menu item and the bar button: the new state comes from ToggledState for
// whichever sent it and is copied to both, and the window is shown or hidden only when it differs
// from that state.
void TMainForm::Magnifier1Click()
{
    const bool checked = ToggledState(sender(), Magnifier1, MagBtn);
    Magnifier1->setChecked(checked);
    MagBtn->setChecked(checked);
    if (checked == MagnifierForm->isVisible())
        return;
    if (checked) {
        // Brought back into the drawing area before showing, so it does not reappear out of reach
        // after the area has been resized.
        KeepMagnifierInArea();
        MagnifierForm->show();
        MagnifierForm->raise();
    } else {
        MagnifierForm->hide();
    }
}

// Same pattern as Magnifier1Click; the refresh comes after setVisible because RefreshPalette does
// nothing while the palette is hidden.
void TMainForm::Colourpalette1Click()
{
    const bool checked = ToggledState(sender(), Colourpalette1, PaletteBtn);
    Colourpalette1->setChecked(checked);
    PaletteBtn->setChecked(checked);
    if (checked == Palette->isVisible())
        return;
    Palette->setVisible(checked);
    if (checked) {
        RefreshPalette();
        Palette->raise();
    }
}

void TMainForm::KeepMagnifierInArea()
{
    // At least a quarter of the magnifier stays over the drawing area, where it can be grabbed.
    const QRect area = DrawingAreaWidget->rect();
    // Example: an area 800 wide (left 0, right 799) and a magnifier 200 wide give half 100, so x
    // is kept within -100 to 699. The std::max keeps the upper bound at least the lower one, as
    // std::clamp needs, when the area has no width.
    const int half = MagnifierForm->width() / 2;
    QPoint at = MagnifierForm->pos();
    at.setX(std::clamp(at.x(), area.left() - half, std::max(area.left() - half, area.right() - half)));
    at.setY(std::clamp(at.y(), area.top() - half, std::max(area.top() - half, area.bottom() - half)));
    MagnifierForm->move(at);
}

// Applies stored state once the windows exist: size and zoom, then the magnifier position only
// when both coordinates are stored, then the clamp, which runs in either case.
void TMainForm::PlaceAccessories()
{
    const TSettings &s = Settings;
    MagnifierForm->SetState(s.MagSize, s.MagZoom);
    // Stored as screen positions, as the windows stood on the desktop.
    if (s.MagLeft && s.MagTop)
        MagnifierForm->move(DrawingAreaWidget->mapFromGlobal(QPoint(*s.MagLeft, *s.MagTop)));
    KeepMagnifierInArea();
    if (s.PalLeft && s.PalTop)
        Palette->move(*s.PalLeft, *s.PalTop);
    // The palette opens at start only in the full edition with its setting on; the isChecked test
    // keeps the toggle handler from running when it is already on.
    if (FullEdition && s.Palette && !Colourpalette1->isChecked())
        Colourpalette1Click();
}

void TMainForm::KeepAccessorySettings()
{
    TSettings &s = Settings;
    // The magnifier's position is relative to the drawing area, so it is mapped to the screen here
    // and back with mapFromGlobal in PlaceAccessories.
    const QPoint mag = DrawingAreaWidget->mapToGlobal(MagnifierForm->pos());
    s.MagLeft = mag.x();
    s.MagTop = mag.y();
    s.MagSize = MagnifierForm->State.Size;
    s.MagZoom = MagnifierForm->State.Factor;
    s.PalLeft = Palette->x();
    s.PalTop = Palette->y();
    s.Palette = Colourpalette1->isChecked();
}

void TMainForm::SetAccessoriesEnabled(bool enabled)
{
    MagnifierForm->setEnabled(enabled);
    Palette->setEnabled(enabled);
}

void TMainForm::RefreshMagnifier()
{
    // Skipped while the magnifier is being dragged; FormPaint calls this after each full redraw.
    if (MagnifierForm && MagnifierForm->isVisible() && !MagnifierForm->Dragging)
        MagnifierForm->update();
}

// The swatches show what a pick would change: the in-place editor's font colour while text is
// edited, the default fill and line with nothing selected, else the common format of the
// selection.
void TMainForm::RefreshPalette()
{
    if (!Palette || !Palette->isVisible())
        return;
    if (InPlaceEditor && InPlaceEditor->IsEditing()) {
        Palette->SetSelectionCaption(true);
        Palette->ShowColours(DefaultFillColour, FormatMenu->EditorFont().Colour);
        return;
    }
    if (SelectionList.empty()) {
        Palette->SetSelectionCaption(false);
        Palette->ShowColours(DefaultFillColour, DefaultLine.Colour);
        return;
    }
    const TCommonFormat f = CommonFormat(*this);
    // An empty common pen colour means the selected lines differ and shows as MixedColour; the
    // fill also shows MixedColour when no shape is selected.
    TColour line = CommonPen(f).Colour.value_or(MixedColour);
    // Texts alone show their text colour as the line colour, which a left click sets.
    if (!f.Lines.Seen && !f.Shapes.Seen && f.Texts.TextSeen)
        line = f.Texts.TextColour;
    Palette->SetSelectionCaption(true);
    Palette->ShowColours(f.Shapes.Seen ? f.Shapes.FillColour : MixedColour, line);
}

void TMainForm::ApplyPalettePick(const TPalettePick &pick)
{
    // Picks are dropped while busy or during a mouse gesture.
    if (Busy || Router->GestureRunning())
        return;
    Router->PlacePendingPaste();
    TFormatPort &port = *FormatMenu;
    if (!pick.Colour) {
        // A locked swatch: only its kind becomes repeatable.
        RememberPaletteKind(port, pick.Fill);
        return;
    }
    // With text being edited the colour goes to the editor; with nothing selected and no editing
    // it changes the defaults, after which ImportProfiles is told the options changed.
    const bool editing = InPlaceEditor && InPlaceEditor->IsEditing();
    const bool defaults = !editing && SelectionList.empty();
    TCommandContext context{*Router, nullptr, editing};
    RunPaletteColour(context, pick.Fill, *pick.Colour);
    if (defaults)
        ImportProfiles.OptionsChanged();
    // The swatches and the whole view are refreshed, as the colour may change any selected
    // element.
    RefreshPalette();
    InvalidateDrawingArea();
}

void TMainForm::CreateRuler()
{
    RulerForm = new TRulerForm(DrawingAreaWidget, *this);
    // Each hook reads the form's state at call time, so a page setup change between calls reaches
    // the ruler.
    RulerForm->Inches = [this] { return PageSetup.Inches; };
    RulerForm->ShowStatus = [this](const QString &text) { SetPanelText(CoordPanel, text); };
    // Pointer positions over the view go through UpdateStatusCoords, which shows the distance from
    // the ruler's origin while the ruler is visible.
    RulerForm->MouseOverView = [this](QPoint pos) { UpdateStatusCoords(pos.x(), pos.y()); };
    RulerForm->TurnedOff = [this] {
        if (Ruler1->isChecked())
            Ruler1Click();
    };
}

// The ruler follows the check when the item or the button is used; when the ruler hides itself
// only the check goes off.
void TMainForm::Ruler1Click()
{
    auto *from = qobject_cast<QAction *>(sender());
    const bool checked = ToggledState(sender(), Ruler1, RulerBtn);
    Ruler1->setChecked(checked);
    RulerBtn->setChecked(checked);
    // Calls not sent by Ruler1 or RulerBtn, such as the TurnedOff hook's, stop here, so a ruler
    // that hid itself is not hidden again.
    if (from != Ruler1 && from != RulerBtn)
        return;
    if (checked)
        RulerForm->ShowRuler(true);
    else
        RulerForm->HideRuler(false);
}
