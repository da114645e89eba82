/*
 * Builds the palette tool window from swatch and strip panels and routes their mouse events to
 * TPalette, which feeds them to TPaletteState. A single click on a swatch is held by the one-shot
 * Timer1 and applied through Hooks.Apply only when the timer fires, so a double click can cancel
 * it and open the colour dialog instead. Pressing a strip copies its shown colour into a custom
 * swatch; ShowColours keeps the strips and ShownLine/ShownFill in step with the main window.
 */
#include "accessories/forms/PaletteForm.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

namespace {

// Only left and right clicks pick; any other button maps to NoButton.
TPaletteState::TButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TPaletteState::LeftButton;
    case Qt::RightButton: return TPaletteState::RightButton;
    default: return TPaletteState::NoButton;
    }
}

// Panels are 18 pixels wide but placed 17 apart, so neighbours overlap by one pixel and share a
// single border line.
constexpr int SwatchSize = 18, SwatchStep = 17;

} // namespace

TPalettePanel::TPalettePanel(TPalette *palette, int index, QWidget *parent)
    : QFrame(parent), Index(index), Palette(palette)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void TPalettePanel::SetColour(TColour colour, bool shown)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    setPalette(pal);
    setVisible(shown);
}

void TPalettePanel::mousePressEvent(QMouseEvent *event)
{
    // Negative indices are the strips: pressing one loads a custom swatch instead of picking.
    if (Index >= 0)
        Palette->SwatchDown(Index, event->button());
    else
        Palette->StripDown(Index, event->button());
}

void TPalettePanel::mouseReleaseEvent(QMouseEvent *)
{
    if (Index >= 0)
        Palette->SwatchUp(Index);
}

void TPalettePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers a quick second press as a double click, so strips treat it as another press and
    // it is not lost.
    if (Index >= 0)
        Palette->SwatchDoubleClick(Index, event->button());
    else
        Palette->StripDown(Index, event->button());
}

void TPalettePanel::mouseMoveEvent(QMouseEvent *)
{
    // Mouse tracking is on, so State sees moves with or without a button held.
    Palette->State.MouseMove();
}

TPalette::TPalette(QWidget *owner, TPaletteHooks hooks) : QWidget(owner, Qt::Tool), Hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("Palette"));
    setWindowTitle(QStringLiteral("Default colours"));
    setFixedSize(307, 38);
    static const char *const colourNames[] = {"white", "black", "silver", "grey", "red", "maroon", "yellow", "olive",
                                           "lime", "green", "aqua", "teal", "blue", "navy", "fuchsia", "purple"};
    for (int i = 0; i < PaletteSwatchCount; ++i) {
        auto *panel = new TPalettePanel(this, i, this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // Standard swatches run from x 0 and custom ones from x 272; with two custom swatches the
        // last ends at 272 + 17 + 18 = 307, the window's fixed width.
        const int x = i < FirstCustomSwatch ? i * SwatchStep : 272 + (i - FirstCustomSwatch) * SwatchStep;
        panel->setGeometry(x, 0, SwatchSize, SwatchSize);
        panel->setToolTip(i < FirstCustomSwatch ? QString::fromLatin1(colourNames[i]) : QStringLiteral("Double-click"));
        Panels[i] = panel;
        ShowSwatch(i);
    }
    auto strip = [this](const char *name, int index, int x, const QString &caption) {
        auto *panel = new TPalettePanel(this, index, this);
        panel->setObjectName(QLatin1String(name));
        panel->setGeometry(x, 18, 154, 20);
        auto *label = new QLabel(caption, panel);
        label->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 0, 154, 20);
        // The caption lets clicks through so the strip panel itself receives them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return panel;
    };
    LineColorPanel = strip("LineColorPanel", -1, 0, QStringLiteral("Line colour"));
    FillColorPanel = strip("FillColorPanel", -2, 153, QStringLiteral("Fill colour"));
    // The timer must outlast the desktop's double-click interval, or a double click would
    // apply its first click before the second arrives.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // Example: a 400 ms double-click interval gives 450 ms; the 150 ms floor covers very short
    // settings.
    Timer1->setInterval(std::max(150, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50));
    connect(Timer1, &QTimer::timeout, this, &TPalette::Timer1Timer);
    ShowColours(clWhite, clBlack);
}

void TPalette::ShowSwatch(int index)
{
    const TPaletteSwatch &s = State.Swatches[size_t(index)];
    // A locked swatch has no colour yet: it shows the window's own background.
    if (s.Locked) {
        // Taking the window's palette undoes any colour an earlier SetColour gave the panel.
        Panels[index]->setPalette(palette());
        Panels[index]->show();
    } else {
        Panels[index]->SetColour(s.Colour, true);
    }
}

void TPalette::ShowColours(TColour fill, TColour line)
{
    ShownLine = line;
    ShownFill = fill;
    for (auto [panel, colour] : {std::pair{LineColorPanel, line}, std::pair{FillColorPanel, fill}}) {
        const TStripLook look = StripLook(colour);
        panel->SetColour(colour, look.Visible);
        // The strip's only QLabel is its caption; its text turns black or white as StripLook says
        // for the strip's colour.
        if (auto *label = panel->findChild<QLabel *>()) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, look.BlackCaption ? Qt::black : Qt::white);
            label->setPalette(pal);
        }
    }
}

void TPalette::SetSelectionCaption(bool selection)
{
    setWindowTitle(selection ? QStringLiteral("Selection colours") : QStringLiteral("Default colours"));
}

void TPalette::SwatchDown(int, Qt::MouseButton button)
{
    State.MouseDown(ButtonOf(button));
}

void TPalette::SwatchUp(int index)
{
    // A release that State reports as a pick starts the wait; any other release stops the timer,
    // so an earlier pending pick never fires.
    if (State.MouseUp(index))
        Timer1->start();
    else
        Timer1->stop();
}

void TPalette::SwatchDoubleClick(int index, Qt::MouseButton button)
{
    if (!State.DoubleClick(index, ButtonOf(button)))
        return;
    // Stopping the timer cancels the first click's pending pick.
    Timer1->stop();
    // The dialog opens once the double click's release has come, outside the mouse handling.
    QTimer::singleShot(0, this, [this, index] { ChooseCustom(index); });
}

void TPalette::ChooseCustom(int index)
{
    if (!Hooks.ChooseColour)
        return;
    if (const auto colour = Hooks.ChooseColour(State.Swatches[size_t(index)].Colour))
        SetCustomSwatch(index, *colour);
}

void TPalette::SetCustomSwatch(int index, TColour colour)
{
    State.SetCustom(index, colour);
    ShowSwatch(index);
}

void TPalette::StripDown(int index, Qt::MouseButton button)
{
    const TColour colour = index == -1 ? ShownLine : ShownFill;
    // A mixed colour has no single value to copy, so the press does nothing.
    if (colour == MixedColour)
        return;
    const TPaletteState::TButton b = ButtonOf(button);
    State.LoadFromStrip(b, colour);
    // A left press loads the first custom swatch, any other button the second.
    ShowSwatch(b == TPaletteState::LeftButton ? FirstCustomSwatch : FirstCustomSwatch + 1);
}

void TPalette::Timer1Timer()
{
    Timer1->stop();
    // TimerFired may return no pick, in which case nothing is applied.
    if (const auto pick = State.TimerFired())
        ProcessMouseUp(*pick);
}

void TPalette::ProcessMouseUp(const TPalettePick &pick)
{
    if (Hooks.Apply)
        Hooks.Apply(pick);
}

void TPalette::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hides that Qt marks spontaneous come from the window system, such as minimising, and are not
    // reported.
    if (!event->spontaneous() && Hooks.HiddenByUser)
        Hooks.HiddenByUser();
}
