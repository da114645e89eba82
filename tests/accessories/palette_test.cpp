// The colour palette: clicks told from double clicks through the timer, locked custom
// swatches, the strips' look; and in the full edition's window, a pick recolours the
// selection in one undo step that undoes and redoes to the same chart bytes, or else changes
// the defaults.
#include "app/StartedWindow.h"
#include "accessories/Palette.h"
#include "accessories/forms/MagnifierForm.h"
#include "accessories/forms/PaletteForm.h"
#include "app/FormatMenu.h"
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "edit/commands/FormatCommands.h"
#include "support/MessageCapture.h"
#include "TestElements.h"

#include <QAction>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TB = TPaletteState::TButton;

// One mouse happening on the palette.
struct TEvent
{
    // Down and Double carry a button, and Up and Double carry a swatch. Timer stands for the click
    // timer firing, and its result is what the case checks.
    enum { Down, Up, Double, Move, Timer } What;
    int Swatch = 0;
    TB Button = TPaletteState::LeftButton;
};

struct TClickCase
{
    const char *Name;
    std::vector<TEvent> Events;
    // One entry per Timer event, in order, with nullopt where the timer gave no pick.
    std::vector<std::optional<TPalettePick>> Picks; // what each timer event gives
    // Whether any DoubleClick in the case answered true.
    bool DialogOpened = false;
};

const TColour Red = RGBColour(255, 0, 0);

// Swatch 4 gives red and swatch 3 gives grey. Swatches 16 and 17 are the custom ones, locked until
// they take a colour, so a pick there has no colour. A double click on one of them opens the
// dialog and picks nothing at either timer.
const TClickCase ClickCases[] = {
    {"a left click on red picks the line colour",
     {{TEvent::Down, 4}, {TEvent::Up, 4}, {TEvent::Timer}},
     {TPalettePick{false, 4, Red}}},
    {"a right click picks the fill colour",
     {{TEvent::Down, 4, TPaletteState::RightButton}, {TEvent::Up, 4}, {TEvent::Timer}},
     {TPalettePick{true, 4, Red}}},
    {"a double click on a fixed swatch is one pick",
     {{TEvent::Down, 4}, {TEvent::Up, 4}, {TEvent::Double, 4}, {TEvent::Up, 4}, {TEvent::Timer}},
     {TPalettePick{false, 4, Red}}},
    {"a locked swatch picks no colour",
     {{TEvent::Down, 16}, {TEvent::Up, 16}, {TEvent::Timer}},
     {TPalettePick{false, 16, std::nullopt}}},
    {"a double click on a custom swatch opens the dialog and applies nothing",
     {{TEvent::Down, 17}, {TEvent::Up, 17}, {TEvent::Double, 17}, {TEvent::Timer}, {TEvent::Up, 17}, {TEvent::Timer}},
     {std::nullopt, std::nullopt},
     true},
    {"after a double click a move clears the flag and the next click applies",
     {{TEvent::Double, 17}, {TEvent::Up, 17}, {TEvent::Move}, {TEvent::Down, 3}, {TEvent::Up, 3}, {TEvent::Timer}},
     {TPalettePick{false, 3, RGBColour(128, 128, 128)}},
     true},
    {"a release without a press does nothing",
     {{TEvent::Up, 4}, {TEvent::Timer}},
     {std::nullopt}},
};

TEST(PaletteState, ClicksDoubleClicksAndLockedSwatches)
{
    for (const TClickCase &c : ClickCases) {
        SCOPED_TRACE(c.Name);
        TPaletteState s;
        std::vector<std::optional<TPalettePick>> picks;
        bool dialog = false;
        for (const TEvent &e : c.Events) {
            switch (e.What) {
            case TEvent::Down: s.MouseDown(e.Button); break;
            case TEvent::Up: s.MouseUp(e.Swatch); break;
            // DoubleClick stands first, so it runs on every Double event even once dialog is
            // already true.
            case TEvent::Double: dialog = s.DoubleClick(e.Swatch, e.Button) || dialog; break;
            case TEvent::Move: s.MouseMove(); break;
            case TEvent::Timer: picks.push_back(s.TimerFired()); break;
            }
        }
        // Comparing the vectors checks both how many picks came and what each one held.
        EXPECT_EQ(picks, c.Picks);
        EXPECT_EQ(dialog, c.DialogOpened);
    }
}

TEST(PaletteState, CustomSwatchesUnlockWhenTheyTakeAColour)
{
    TPaletteState s;
    EXPECT_TRUE(s.Swatches[16].Locked);
    EXPECT_TRUE(s.Swatches[17].Locked);
    // A left-button load fills swatch 16 and a right-button load fills swatch 17, each unlocking
    // it.
    s.LoadFromStrip(TPaletteState::LeftButton, Red);
    EXPECT_FALSE(s.Swatches[16].Locked);
    EXPECT_EQ(s.Swatches[16].Colour, Red);
    s.LoadFromStrip(TPaletteState::RightButton, clWhite);
    EXPECT_EQ(s.Swatches[17].Colour, clWhite);
    s.SetCustom(3, Red); // a fixed swatch keeps its colour
    EXPECT_EQ(s.Swatches[3].Colour, RGBColour(128, 128, 128));
}

TEST(PaletteState, StripsHideNoColourAndPickACaptionColour)
{
    // Black when R + B + round(G x 1.3) > 299.
    struct TCase { TColour Colour; bool Visible, Black; };
    // The no-colour value is hidden, and the sums 300 and 299 pin the threshold from both sides.
    const TCase cases[] = {
        {MixedColour, false, false},
        {RGBColour(255, 0, 0), true, false},    // 255
        {RGBColour(255, 255, 0), true, true},   // 255 + 332
        {RGBColour(0, 0, 128), true, false},    // 128
        {RGBColour(100, 100, 70), true, true},  // 100 + 70 + 130 = 300
        {RGBColour(100, 100, 69), true, false}, // 299
        {RGBColour(255, 255, 255), true, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Colour);
        const TStripLook look = StripLook(c.Colour);
        EXPECT_EQ(look.Visible, c.Visible);
        EXPECT_EQ(look.BlackCaption, c.Black);
    }
}

// ---- in the window ----

class PaletteWindow : public ::testing::Test
{
public:
    // Test mode points QStandardPaths at test locations, so the window reads and writes no user
    // settings.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString chart = Dir.filePath(QStringLiteral("chart.orc"));
        // The element order is box, text, line; the tests cast Elements()[0] and [1] on that
        // order.
        ASSERT_TRUE(SaveTestChart(chart, [](TChartEditor &ed) {
            AddTestBox(ed, 40, 40, 120, 60);
            AddTestText(ed, 50, 50, QStringLiteral("Amélie"));
            AddTestLine(ed, 40, 200, 300, 200);
        }));
        // The settings file is inside the temporary folder, and the lambda given creates the
        // message capture Sink.
        Form = StartMainWindow({QStringLiteral("--full"), chart}, Dir.filePath(QStringLiteral("OrrimberViewer.ini")),
                               [this] { Sink = std::make_unique<TMessageCapture>(); });
        // All three elements must load, or the casts below would read the wrong kinds.
        ASSERT_EQ(W().Elements().size(), 3u);
    }
    void TearDown() override
    {
        // The window is destroyed before the message capture it was started with.
        Form.reset();
        Sink.reset();
    }
    TMainForm &W() { return *Form; }
    // Writes the live elements, links and settings to bytes. Equal bytes stand for the same chart,
    // which is how undo and redo are checked.
    QByteArray ChartBytes()
    {
        QByteArray out;
        WriteChart(out, W().Elements(), W().DbLinks(), W().ChartSettings, nullptr, false);
        return out;
    }
    void SelectEverything()
    {
        // Selecting starts from nothing, and UpdateCommandStates makes the window act on the new
        // selection.
        W().DeselectAll();
        for (TChartElement *e : W().Elements())
            e->Select(false, true);
        W().UpdateCommandStates();
    }
    QTemporaryDir Dir;
    std::unique_ptr<TMessageCapture> Sink;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(PaletteWindow, APickRecoloursTheSelectionInOneUndoStep)
{
    W().Colourpalette1->trigger();
    ASSERT_TRUE(W().Palette->isVisible());
    struct TCase { bool Fill; const char *Label; int Kind; };
    // The fill case runs after the line case, so its 'before' already holds the red line left by
    // that case's redo.
    for (const TCase &c : {TCase{false, "line colour", fkLineColour}, TCase{true, "fill colour", fkFillColour}}) {
        SCOPED_TRACE(c.Label);
        SelectEverything();
        const QByteArray before = ChartBytes();
        const int state = W().History.CurrentState;
        W().ApplyPalettePick({c.Fill, 4, Red});
        const QByteArray after = ChartBytes();
        EXPECT_NE(after, before);
        // One pick is one undo step, labelled after what it changed, and it becomes the format
        // that Repeat would apply.
        EXPECT_EQ(W().History.CurrentState, state + 1);
        EXPECT_EQ(W().History.UndoLabel, QLatin1String(c.Label));
        EXPECT_EQ(W().FormatMenu->LastFormat().Kind, c.Kind);
        auto *box = static_cast<TChartShape *>(W().Elements()[0]);
        auto *text = static_cast<TChartText *>(W().Elements()[1]);
        if (c.Fill) {
            EXPECT_EQ(box->FillColour, Red);
            EXPECT_EQ(W().Palette->ShownFill, Red);
        } else {
            EXPECT_EQ(box->Pen.Colour, Red);
            EXPECT_EQ(text->Font.Colour, Red) << "a text takes the line colour as its text colour";
            EXPECT_EQ(W().Palette->ShownLine, Red);
        }
        EXPECT_EQ(W().Palette->windowTitle(), QStringLiteral("Selection colours"));
        // Undo must restore the exact bytes, and redo must bring back the recoloured ones.
        W().Undo1Click();
        EXPECT_EQ(ChartBytes(), before);
        W().Redo1Click();
        EXPECT_EQ(ChartBytes(), after);
    }
}

TEST_F(PaletteWindow, WithoutASelectionTheDefaultsChangeAndALockedSwatchKeepsTheRememberedColour)
{
    W().Colourpalette1->trigger();
    W().DeselectAll();
    W().UpdateCommandStates();
    const QByteArray before = ChartBytes();
    const int states = W().History.StateCount();
    // Without a selection the picks go to the defaults, so the chart bytes and the number of
    // history states stay as they were.
    W().ApplyPalettePick({true, 4, Red});
    W().ApplyPalettePick({false, 6, RGBColour(255, 255, 0)});
    EXPECT_EQ(W().DefaultFillColour, Red);
    EXPECT_EQ(W().DefaultLine.Colour, RGBColour(255, 255, 0));
    EXPECT_EQ(ChartBytes(), before);
    EXPECT_EQ(W().History.StateCount(), states);
    EXPECT_EQ(W().Palette->windowTitle(), QStringLiteral("Default colours"));
    EXPECT_EQ(W().Palette->ShownFill, Red);
    auto *fillCaption = W().Palette->FillColorPanel->findChild<QLabel *>();
    auto *lineCaption = W().Palette->LineColorPanel->findChild<QLabel *>();
    // The captions follow StripLook. The red fill sums to 255, below 300, so its caption is white;
    // the yellow line gives 255 + 332 = 587, so its caption is black.
    EXPECT_EQ(fillCaption->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(lineCaption->palette().color(QPalette::WindowText), QColor(Qt::black));

    // Panel17 before it has a colour: its kind is repeatable, the colour stays the last one.
    W().ApplyPalettePick({true, 16, std::nullopt});
    EXPECT_EQ(W().FormatMenu->LastFormat().Kind, fkFillColour);
    EXPECT_EQ(W().FormatMenu->LastFormat().FillColour, Red);
    EXPECT_EQ(W().DefaultFillColour, Red);
    // The Repeat menu item names the kind taken from the locked pick.
    EXPECT_EQ(W().findChild<QAction *>(QStringLiteral("Repeatformat1"))->text(), QStringLiteral("&Repeat fill colour"));
}

TEST_F(PaletteWindow, MenuItemAndButtonFollowThePalette)
{
    QAction *btn = W().PaletteBtn;
    btn->trigger();
    EXPECT_TRUE(W().Palette->isVisible());
    EXPECT_TRUE(W().Colourpalette1->isChecked());
    // Closing the palette unchecks both the menu item and the button, and triggering the menu item
    // checks the button again.
    W().Palette->close(); // its close box
    EXPECT_FALSE(W().Colourpalette1->isChecked());
    EXPECT_FALSE(btn->isChecked());
    W().Colourpalette1->trigger();
    EXPECT_TRUE(btn->isChecked());
    // While the window is busy the palette and the magnifier are disabled, and EndBusy enables the
    // palette again.
    W().BeginBusy(10, QStringLiteral("x"), false);
    EXPECT_FALSE(W().Palette->isEnabled());
    EXPECT_FALSE(W().MagnifierForm->isEnabled());
    W().EndBusy();
    EXPECT_TRUE(W().Palette->isEnabled());
}

} // namespace
