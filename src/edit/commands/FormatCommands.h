#pragma once
// The Format commands: font, text alignment, word wrap, text rotation, line style, fill
// pattern, repeat format and get styles. Each body acts on the selected elements, or, with
// nothing selected, changes the default used for new elements instead. The undo snapshot is
// the runner's: it is due only when something is selected (FormatChangesChart), with the label
// named next to each body. The last format applied is remembered for Repeat format.
#include "chart/ChartElement.h"

#include <optional>

class QPaintDevice;
class TChartEditor;
struct TCommandState;
struct TSettings;

// ---- what is remembered for Repeat format ----

enum TFormatKind : int {
    fkNone = 0,
    fkFont = 1,
    fkTextAlign = 2,
    fkWrap = 3,
    fkLineStyle = 4,       // style and width
    fkLineStyleColour = 5, // style, width and line colour
    fkPattern = 6,
    fkLineColour = 7,      // set by the colour palette
    fkFillColour = 8,      // set by the colour palette
    fkRotation = 9,
};

// The parts of a font that each text keeps: those the font dialog showed as mixed and the
// user left as shown. (The dialog cannot show a mixed face, size or style; it shows the
// default's, and OK without touching them must not make every text alike.)
struct TFontKeep
{
    bool Name = false;      // with its character set and pitch
    bool Size = false;
    bool Weight = false;    // bold and italic
    bool Underline = false;
    bool StrikeOut = false;
    bool Any() const { return Name || Size || Weight || Underline || StrikeOut; }
};

struct TLastFormat
{
    int Kind = fkNone;
    TFontSpec Font;            // fkFont; a colour of MixedColour keeps each text's colour
    TFontKeep FontKeep;        // fkFont: the parts each text keeps
    uint8_t Alignment = 0;     // fkTextAlign: element code
    bool Wrap = false;         // fkWrap
    uint8_t PenStyle = psSolidCode;
    int32_t PenWidth = 1;      // fkLineStyle, fkLineStyleColour
    TColour LineColour = clBlack; // fkLineStyleColour, fkLineColour
    uint8_t FillStyle = bsSolidCode; // fkPattern: brush style code
    TColour FillColour = clWhite;    // fkFillColour
    int16_t Rotation = 0;      // fkRotation: tenths of a degree, counter-clockwise
};

// The caption of the Repeat format item: "&Repeat " and the kind's word ("format" for none).
QString RepeatFormatCaption(int kind);

// ---- the common format of the selection ----

struct TCommonFormat
{
    bool FontSeen = false;     // some selected text reported its font
    TFontFormat Font;
    bool WrapSeen = false;
    int32_t Wrap = 0;          // 0 off, 1 on, 2 mixed
    bool AlignmentSeen = false;
    uint8_t Alignment = 0;     // element code, 4 mixed
    bool RotationSeen = false;
    int32_t Rotation = 0;      // the first selected text's rotation
    TFormatState Lines;        // straight and curved lines: their pen
    TFormatState Shapes;       // shapes: their pen and fill
    TFormatState Texts;        // texts: their font colour
    // The common line height of the selected texts' fonts, -1 when it differs or none.
    int32_t LineHeight() const { return FontSeen ? Font.LineHeight : -1; }
};

// Collects the common format over the selected elements in selection order (a selected group's
// members are in the selection themselves). Pictures report no style.
TCommonFormat CommonFormat(TChartEditor &ed, const QPaintDevice *canvas = nullptr);

// The pen the line-style rules agree on: the lines' pen when uniform, else the shapes'.
struct TCommonPen
{
    std::optional<uint8_t> Style;  // style and width come together, or neither (mixed)
    int32_t Width = 0;
    std::optional<TColour> Colour; // none when mixed
};
TCommonPen CommonPen(const TCommonFormat &f);

// ---- the bodies ----

// Whether a Format command changes the chart (and so needs its undo snapshot first): only
// with a selection; without one it changes the defaults.
bool FormatChangesChart(const TChartEditor &ed);

// Font: every selected text takes the font; a colour of MixedColour keeps each text's own
// colour. Without a selection the default text font. Undo label "font".
inline constexpr const char *FontUndoLabel = "font";
void ApplyFont(TChartEditor &ed, TLastFormat &last, const TFontSpec &font, const TFontKeep &keep = {});
// Which parts of `chosen` the texts keep as they are: those mixed in the selection (`f`) whose
// value the user left as the dialog showed it (`shown`).
TFontKeep FontPartsLeftMixed(const TCommonFormat &f, const TFontSpec &shown, const TFontSpec &chosen);
// The font the font dialog starts with: the selection's common font (mixed parts from the
// default text font, a mixed colour kept as MixedColour), or the default text font.
TFontSpec FontToShow(const TChartEditor &ed, const TCommonFormat &f);

// Text align: the element code (0 left, 1 right, 2 centre). Undo label "text align".
inline constexpr const char *TextAlignUndoLabel = "text align";
void ApplyTextAlignment(TChartEditor &ed, TLastFormat &last, uint8_t code);
// The menu items' tags 1 left, 2 centre, 3 right, to the element code and back (0 for mixed).
uint8_t AlignmentForTag(int tag);
int TagForAlignment(uint8_t code);

// Word wrap. Undo label "wrap".
inline constexpr const char *WrapUndoLabel = "wrap";
void ApplyWordWrap(TChartEditor &ed, TLastFormat &last, bool on);
// What the toggle sets: off when every selected text wraps (or, without a selection, when the
// default wraps), else on.
bool WordWrapToggleValue(const TChartEditor &ed, const TCommonFormat &f);

// Text rotation in tenths of a degree, counter-clockwise. Undo label "rotate".
inline constexpr const char *RotateUndoLabel = "rotate";
void ApplyTextRotation(TChartEditor &ed, TLastFormat &last, int16_t rotation);
// The rotation dialog shows clockwise whole degrees 0 ... 359 and takes them back.
int RotationShown(int32_t rotation);
int16_t RotationTaken(int shown);
// The rotation the dialog starts from: the selection's (first text's) or the default.
int32_t RotationToShow(const TChartEditor &ed, const TCommonFormat &f);
// The rotation dial, 121 x 121 pixels around (60, 60): a position counts while it lies less
// than 60 pixels from the centre; its direction is the angle clockwise from the right in whole
// degrees, rounded to a multiple of 45 (halves to even), 360 becoming 0; the centre gives 90.
constexpr int DialSize = 121;
bool DialInside(int x, int y);
int DialAngle(int x, int y);

// Line style. A value left out was left mixed in the dialog: each element keeps its own.
// Undo label "style".
struct TLineStyleChoice
{
    std::optional<uint8_t> Style;
    std::optional<int32_t> Width;
    std::optional<TColour> Colour; // only when the colour was changed
};
inline constexpr const char *StyleUndoLabel = "style";
void ApplyLineStyle(TChartEditor &ed, TLastFormat &last, const TLineStyleChoice &choice);

// Fill pattern: a brush style code. Undo label "pattern".
inline constexpr const char *PatternUndoLabel = "pattern";
void ApplyFillPattern(TChartEditor &ed, TLastFormat &last, uint8_t code);
// The pattern items' tags 1 ... 8 (backward diagonal, cross, diagonal cross, forward
// diagonal, horizontal, vertical, clear, solid) to brush style codes and back (0 for none).
uint8_t PatternCodeForTag(int tag);
int PatternTagForCode(uint8_t code);

// Line colour and fill colour, picked from the colour palette: a line colour is also the
// text colour of texts. Undo labels "line colour" and "fill colour".
inline constexpr const char *LineColourUndoLabel = "line colour";
inline constexpr const char *FillColourUndoLabel = "fill colour";
void ApplyLineColour(TChartEditor &ed, TLastFormat &last, TColour colour);
void ApplyFillColour(TChartEditor &ed, TLastFormat &last, TColour colour);

// Repeat format: the remembered format on every selected element; nothing without a
// selection or a remembered kind (answers whether it applied). Undo label "format".
inline constexpr const char *RepeatUndoLabel = "format";
bool RepeatFormatApplies(const TChartEditor &ed, const TLastFormat &last);
bool RepeatFormat(TChartEditor &ed, const TLastFormat &last);

// ---- Get styles: the selection's common styles become the defaults (no undo step) ----

struct TStyleChoice
{
    bool Font = false, TextAlignment = false, WordWrap = false, LineStyle = false,
         LineColour = false, FillPattern = false, FillColour = false;
    friend bool operator==(const TStyleChoice &, const TStyleChoice &) = default;
};
// Which boxes of the dialog are enabled: those the common format gives a single value for.
TStyleChoice GetStylesEnabled(const TCommonFormat &f);
// Takes each style that is checked and enabled as the default.
void TakeDefaultStyles(TChartEditor &ed, const TCommonFormat &f, const TStyleChoice &checked);
// The common font as a font record; mixed parts come from `fallback`.
TFontSpec CommonFontSpec(const TFontFormat &font, const TFontSpec &fallback, int dpi);

// ---- the defaults in the settings file ----

// The editor's defaults for new elements from the settings (text font, alignment 1/2/3, wrap,
// rotation, line style, fill pattern by its menu tag and fill colour), and back.
void TakeFormatDefaults(TChartEditor &ed, const TSettings &s);
void KeepFormatDefaults(const TChartEditor &ed, TSettings &s);

// ---- the window's side ----

// What the window lends the Format commands: their dialogs, the in-place text editor and the
// format remembered for Repeat format (it lives for the run).
class TFormatPort
{
public:
    virtual ~TFormatPort() = default;

    virtual TLastFormat &LastFormat() = 0;
    // After the remembered format changed: Repeat format names its kind ("&Repeat font").
    virtual void EnableLastFormat(int kind) = 0;

    // The dialogs; each answers nothing when cancelled.
    virtual std::optional<TFontSpec> ChooseFont(const TFontSpec &start) = 0;
    virtual std::optional<int16_t> ChooseRotation(const QString &title, int32_t rotation) = 0;
    virtual std::optional<TLineStyleChoice> ChooseLineStyle(const QString &title, const TCommonPen &pen) = 0;
    virtual std::optional<TStyleChoice> ChooseStyles(const TStyleChoice &enabled) = 0;

    // The in-place editor while it is open: its font in chart units (the edited text's own
    // until the font is changed), alignment (element code) and wrap.
    virtual TFontSpec EditorFont() = 0;
    virtual void SetEditorFont(const TFontSpec &font) = 0;
    virtual uint8_t EditorAlignment() const = 0;
    virtual void SetEditorAlignment(uint8_t code) = 0;
    virtual bool EditorWordWrap() const = 0;
    virtual void SetEditorWordWrap(bool on) = 0;
};

struct TCommandContext;
// A colour picked from the colour palette, run as a command of its own (one undo step when
// it changes the selection): the line colour (`fill` false) or the fill colour. While the
// in-place editor is open the line colour becomes its text colour.
bool RunPaletteColour(TCommandContext &context, bool fill, TColour colour);
// A click on a locked swatch: its kind becomes the repeatable format, with the colour
// remembered before.
void RememberPaletteKind(TFormatPort &port, bool fill);

// Adds to the command state what the Format items show and whether a format is remembered.
void AddFormatState(TCommandState &state, TChartEditor &ed, TFormatPort *port);
