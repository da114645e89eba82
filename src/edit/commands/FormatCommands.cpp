/*
 * Applies format changes to the selected elements or, with nothing selected, to the editor's
 * defaults, works out the format the selection has in common, converts menu tags to element codes
 * and back, and moves the defaults to and from the settings. The Apply functions share one
 * pattern: with a selection they set the value on each element from Targets and call Finish,
 * otherwise they change the matching default, and then they store the kind and value in
 * TLastFormat for RepeatFormat; ApplyLineStyle stores them only when both style and width were
 * chosen. CollectFormat walks the selection once into a TCommonFormat, which CommonPen,
 * FontToShow, FontPartsLeftMixed, GetStylesEnabled, AddFormatState and TakeDefaultStyles all read.
 * No snapshot is taken here; callers take it before an Apply call.
 */
#include "edit/commands/FormatCommands.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "chart/Outline.h"
#include "edit/commands/EditCommands.h"
#include "messages/MessageCatalogue.h"
#include "platform/SettingsModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The selected elements an operation is applied to: a member of a selected group is reached
// through its group, not a second time on its own.
std::vector<TChartElement *> Targets(const TChartEditor &ed)
{
    // Only an element's own group is checked: with group G selected along with its members A and B
    // and a loose element C, the targets are G and C; a member selected while its group is not is
    // a target by itself.
    std::vector<TChartElement *> out;
    for (const TOutline *o : ed.SelectionList) {
        TChartElement *e = o->Element;
        if (e && !(e->Group && e->Group->IsSelected()))
            out.push_back(e);
    }
    return out;
}

// Calls fn on every element below `e` that is not a group, then lets each group fit its box.
template <class Fn> void ForEachLeaf(TChartElement *e, Fn &&fn)
{
    // Recursion reaches members of nested groups, and each group fits its box only after all its
    // children have changed, so the box follows, for instance, a larger font.
    if (auto *group = dynamic_cast<TChartGroup *>(e)) {
        for (TChartElement *child : group->Children)
            ForEachLeaf(child, fn);
        group->RecalcBounds();
        group->Invalidate();
    } else {
        fn(e);
    }
}

// The end of every body that changed the selection.
void Finish(TChartEditor &ed)
{
    // Handles are placed again only for a single selected element, whose size the change may have
    // altered; the command states are then refreshed and the chart marked modified.
    if (ed.SelectionList.size() == 1 && ed.SelectionList.front()->Element)
        ed.SelectionList.front()->Element->PlaceHandles();
    ed.UpdateCommandStates();
    ed.MarkModified();
}

// Whether every text has the same one of regular, bold, italic and bold italic: only then is
// the style shown.
bool OneStyle(const TFontFormat &font)
{
    // A state of 1 counts as held and 2 as mixed: {0, 1, 0, 0} gives true, while {1, 1, 0, 0} or
    // any 2 gives false.
    const int states[] = {font.Regular, font.Bold, font.Italic, font.BoldItalic};
    int ones = 0, mixed = 0;
    for (int state : states) {
        ones += state == 1;
        mixed += state == 2;
    }
    return ones == 1 && mixed == 0;
}

void SetFontOn(TChartElement *e, const TFontSpec &font, const TFontKeep &keep)
{
    // When the colour is uniform and nothing is kept, the element takes the font whole; otherwise
    // every leaf gets its own copy below.
    if (font.Colour != MixedColour && !keep.Any()) {
        e->SetFont(font);
        return;
    }
    ForEachLeaf(e, [&font, &keep](TChartElement *leaf) {
        TFontSpec out = font;
        // Non-text leaves have no colour of their own to keep, so a mixed colour becomes black for
        // them.
        if (leaf->Kind != ekText) {
            if (out.Colour == MixedColour)
                out.Colour = clBlack;
            leaf->SetFont(out);
            return;
        }
        const TFontSpec &own = static_cast<TChartText *>(leaf)->Font;
        if (out.Colour == MixedColour)
            out.Colour = own.Colour;
        if (keep.Name) {
            out.Name = own.Name;
            out.Charset = own.Charset;
            out.Pitch = own.Pitch;
        }
        if (keep.Size) {
            out.Height = own.Height;
            out.Size = own.Size;
        }
        // keepBits takes the given bits from the leaf's own style and the rest from the chosen
        // one: chosen bold and underline, own italic, keeping bold and italic gives italic and
        // underline.
        auto keepBits = [&out, &own](uint8_t bits) { out.Style = uint8_t((out.Style & ~bits) | (own.Style & bits)); };
        if (keep.Weight)
            keepBits(fsBoldBit | fsItalicBit);
        if (keep.Underline)
            keepBits(fsUnderlineBit);
        if (keep.StrikeOut)
            keepBits(fsStrikeOutBit);
        leaf->SetFont(out);
    });
}

void SetPenOn(TChartElement *e, const TLineStyleChoice &c)
{
    // Both parts chosen go to the element whole and neither changes nothing; with one, each leaf
    // keeps its own other part, so width 3 with a mixed style gives every leaf width 3 in its own
    // style.
    if (c.Style && c.Width) {
        e->SetPen(*c.Style, *c.Width);
        return;
    }
    if (!c.Style && !c.Width)
        return;
    ForEachLeaf(e, [&c](TChartElement *leaf) { leaf->SetPen(c.Style.value_or(leaf->Pen.Style), c.Width.value_or(leaf->Pen.Width)); });
}

} // namespace

QString RepeatFormatCaption(int kind)
{
    // MiscText entries of the kinds' words.
    static const int words[] = {74, 69, 73, 72, 77, 77, 64, 84, 85, 82};
    // A kind outside 0 to 9 falls back to the word for kind 0, so the caption is always built from
    // valid MiscText entries.
    const int k = kind >= 0 && kind <= 9 ? kind : 0;
    return MiscText[86] + MiscText[words[k]];
}

// ---------------------------------------------------------------------------------------------
// The common format

namespace {

// The common format; fonts (which cost a measurement each) only when asked for.
TCommonFormat CollectFormat(TChartEditor &ed, const QPaintDevice *canvas, bool fonts)
{
    // The first element that reports a value seeds it through a Get call and sets the Seen flag;
    // later elements go through the Merge calls, which fold their values into it.
    TCommonFormat f;
    for (const TOutline *o : ed.SelectionList) {
        TChartElement *e = o->Element;
        // A group's members are listed themselves; asking the group too would count them twice.
        if (!e || e->Kind == ekGroup)
            continue;
        // With fonts false, as AddFormatState asks, the font part stays unseen and no element is
        // measured.
        if (fonts && f.FontSeen)
            e->MergeFontFormat(canvas, f.Font);
        else if (fonts)
            f.FontSeen = e->GetFontFormat(canvas, f.Font);
        if (f.WrapSeen)
            e->MergeWordWrap(f.Wrap);
        else
            f.WrapSeen = e->GetWordWrap(f.Wrap);
        if (f.AlignmentSeen)
            e->MergeAlignment(f.Alignment);
        else
            f.AlignmentSeen = e->GetAlignment(f.Alignment);
        // Rotation is taken from the first element that reports one and never merged, so a mixed
        // selection shows the first rotation.
        if (!f.RotationSeen)
            f.RotationSeen = e->GetRotation(f.Rotation);
        // Lines and arcs, shapes and texts each merge into their own bucket, so CommonPen can
        // weigh lines against shapes.
        switch (e->Kind) {
        case ekLine:
        case ekArc:
            e->MergeStyle(f.Lines);
            break;
        case ekShape:
            e->MergeStyle(f.Shapes);
            break;
        case ekText:
            e->MergeStyle(f.Texts);
            break;
        default:
            break; // pictures keep a pen and brush they do not draw
        }
    }
    return f;
}

} // namespace

TCommonFormat CommonFormat(TChartEditor &ed, const QPaintDevice *canvas)
{
    return CollectFormat(ed, canvas, true);
}

void AddFormatState(TCommandState &state, TChartEditor &ed, TFormatPort *port)
{
    // With no port the remembered kind reads as none, which keeps Repeat format disabled.
    state.LastFormatKind = port ? port->LastFormat().Kind : fkNone;
    if (ed.SelectionList.empty()) {
        state.TextAlignment = ed.DefaultTextAlignment;
        state.WordWrap = ed.DefaultWordWrap ? 1 : 0;
        state.FillStyle = ed.DefaultFillStyle;
    } else {
        const TCommonFormat f = CollectFormat(ed, nullptr, false);
        // An alignment above 2 and a word wrap of 2 are treated as mixed and shown as -1, as is
        // any value no element reported.
        state.TextAlignment = f.AlignmentSeen && f.Alignment <= 2 ? f.Alignment : -1;
        state.WordWrap = f.WrapSeen && f.Wrap != 2 ? f.Wrap : -1;
        state.FillStyle = f.Shapes.Seen && !f.Shapes.FillStyleDiffers ? f.Shapes.FillStyle : -1;
    }
    // The in-place editor's settings override both the defaults and the selection while it is
    // open.
    if (state.Editing && port) {
        state.TextAlignment = port->EditorAlignment();
        state.WordWrap = port->EditorWordWrap() ? 1 : 0;
    }
}

TCommonPen CommonPen(const TCommonFormat &f)
{
    TCommonPen pen;
    const TFormatState &l = f.Lines, &s = f.Shapes;
    // Lines win when they agree among themselves and the shapes are absent, disagree among
    // themselves, or match them: lines all solid width 1 with shapes all dashed width 2 give no
    // style, and with no shapes give solid width 1. Without lines, agreeing shapes give the pen.
    if (l.Seen && !l.PenDiffers && (!s.Seen || s.PenDiffers || (s.PenStyle == l.PenStyle && s.PenWidth == l.PenWidth))) {
        pen.Style = l.PenStyle;
        pen.Width = l.PenWidth;
    } else if (!l.Seen && s.Seen && !s.PenDiffers) {
        pen.Style = s.PenStyle;
        pen.Width = s.PenWidth;
    }
    // The colour follows the same rule on its own, so a pen can have a common colour but no common
    // style, or the reverse.
    if (l.Seen) {
        if (l.PenColour != MixedColour && (!s.Seen || s.PenColour == MixedColour || s.PenColour == l.PenColour))
            pen.Colour = l.PenColour;
    } else if (s.Seen && s.PenColour != MixedColour) {
        pen.Colour = s.PenColour;
    }
    return pen;
}

// ---------------------------------------------------------------------------------------------
// The bodies

bool FormatChangesChart(const TChartEditor &ed)
{
    return !ed.SelectionList.empty();
}

void ApplyFont(TChartEditor &ed, TLastFormat &last, const TFontSpec &font, const TFontKeep &keep)
{
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            SetFontOn(e, font, keep);
        Finish(ed);
    } else {
        // A mixed colour is replaced by the current default's colour, so the default font never
        // holds MixedColour.
        TFontSpec def = font;
        if (def.Colour == MixedColour)
            def.Colour = ed.DefaultTextFont.Colour;
        ed.DefaultTextFont = def;
    }
    last.Kind = fkFont;
    last.Font = font;
    // Kept parts only mean something per element, so a change of the defaults remembers none and a
    // later Repeat sets the whole font.
    last.FontKeep = FormatChangesChart(ed) ? keep : TFontKeep{};
}

TFontKeep FontPartsLeftMixed(const TCommonFormat &f, const TFontSpec &shown, const TFontSpec &chosen)
{
    TFontKeep keep;
    // Without a font seen nothing is kept, so the chosen font is applied whole.
    if (!f.FontSeen)
        return keep;
    const TFontFormat &font = f.Font;
    // A part is kept only when it was mixed in the selection and the answer leaves it as shown:
    // names mixed, the dialog shows the default's name, the user changes only the weight, so every
    // text keeps its own name and size.
    keep.Name = font.Name.isEmpty() && chosen.Name == shown.Name;
    keep.Size = font.Size == 0 && chosen.Size == shown.Size && chosen.Height == shown.Height;
    const uint8_t weight = fsBoldBit | fsItalicBit;
    keep.Weight = !OneStyle(font) && (chosen.Style & weight) == (shown.Style & weight);
    keep.Underline = font.Underline == 2 && (chosen.Style & fsUnderlineBit) == (shown.Style & fsUnderlineBit);
    keep.StrikeOut = font.StrikeOut == 2 && (chosen.Style & fsStrikeOutBit) == (shown.Style & fsStrikeOutBit);
    return keep;
}

TFontSpec FontToShow(const TChartEditor &ed, const TCommonFormat &f)
{
    // With nothing selected, or no font reported, the dialog starts from the defaults; otherwise
    // the defaults fill only the mixed parts.
    if (ed.SelectionList.empty() || !f.FontSeen)
        return ed.DefaultTextFont;
    TFontSpec font = CommonFontSpec(f.Font, ed.DefaultTextFont, ed.ScreenDpiY);
    // CommonFontSpec keeps the default colour when the colour is mixed, so MixedColour is put back
    // for the dialog to see.
    if (f.Font.Colour == MixedColour)
        font.Colour = MixedColour;
    return font;
}

void ApplyTextAlignment(TChartEditor &ed, TLastFormat &last, uint8_t code)
{
    // Codes above 2 fall back to 0.
    code = code <= 2 ? code : 0;
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            e->SetAlignment(code);
        Finish(ed);
    } else {
        ed.DefaultTextAlignment = code;
    }
    last.Kind = fkTextAlign;
    last.Alignment = code;
}

uint8_t AlignmentForTag(int tag)
{
    // Tag 1 and any tag other than 2 or 3 give code 0, tag 2 gives 2 and tag 3 gives 1;
    // TagForAlignment reverses this and answers 0 for a code above 2.
    return tag == 2 ? 2 : tag == 3 ? 1 : 0;
}

int TagForAlignment(uint8_t code)
{
    return code == 0 ? 1 : code == 2 ? 2 : code == 1 ? 3 : 0;
}

void ApplyWordWrap(TChartEditor &ed, TLastFormat &last, bool on)
{
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            e->SetWordWrap(on);
        Finish(ed);
    } else {
        ed.DefaultWordWrap = on;
    }
    last.Kind = fkWrap;
    last.Wrap = on;
}

bool WordWrapToggleValue(const TChartEditor &ed, const TCommonFormat &f)
{
    if (ed.SelectionList.empty())
        return !ed.DefaultWordWrap;
    // A selection whose wrap is mixed (2) or not reported turns wrap on; only a selection that all
    // wraps turns it off.
    return !(f.WrapSeen && f.Wrap == 1);
}

void ApplyTextRotation(TChartEditor &ed, TLastFormat &last, int16_t rotation)
{
    // C++ keeps the sign of %, hence the second + 3600: -900 becomes 2700 and 3700 becomes 100,
    // always in 0 to 3599.
    rotation = int16_t(((rotation % 3600) + 3600) % 3600);
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            e->SetRotation(rotation);
        Finish(ed);
    } else {
        ed.DefaultTextRotation = rotation;
    }
    last.Kind = fkRotation;
    last.Rotation = rotation;
}

int RotationShown(int32_t rotation)
{
    const int degrees = R(rotation / 10.0);
    // With d the whole degrees, d below 1 shows as -d and d from 1 up shows as 360 - d: d 90 shows
    // 270, d 0 shows 0.
    return 360 - degrees > 359 ? -degrees : 360 - degrees;
}

int16_t RotationTaken(int shown)
{
    // The reverse of RotationShown: shown 270 gives 900, shown 0 gives 0, and any shown value from
    // 1 to 359 gives back (360 - shown) tenths.
    return int16_t(360 - shown > 359 ? -shown * 10 : (360 - shown) * 10);
}

int32_t RotationToShow(const TChartEditor &ed, const TCommonFormat &f)
{
    // Within a selection, a rotation nobody reported shows as 0 rather than the default.
    if (!ed.SelectionList.empty())
        return f.RotationSeen ? f.Rotation : 0;
    return ed.DefaultTextRotation;
}

bool DialInside(int x, int y)
{
    // The dial is a circle of radius 60 about (60, 60); points on its edge are outside: (120, 60)
    // gives 3600, not less than 3600.
    const int dx = x - 60, dy = y - 60;
    return dx * dx + dy * dy < 60 * 60;
}

int DialAngle(int x, int y)
{
    const int dx = x - 60, dy = y - 60;
    // The centre has no direction and answers 90.
    if (dx == 0 && dy == 0)
        return 90;
    double degrees = std::atan2(double(dy), double(dx)) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360.0;
    // nearbyint rounds halves to even in the default rounding mode.
    const int step = int(std::nearbyint(degrees / 45.0));
    return (step * 45) % 360;
}

void ApplyLineStyle(TChartEditor &ed, TLastFormat &last, const TLineStyleChoice &choice)
{
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed)) {
            SetPenOn(e, choice);
            // Unlike ApplyLineColour, the colour here is set with the second argument true.
            if (choice.Colour)
                e->SetPenColour(*choice.Colour, true);
        }
        Finish(ed);
    } else {
        if (choice.Style)
            ed.DefaultLine.Style = *choice.Style;
        if (choice.Width)
            ed.DefaultLine.Width = *choice.Width;
        if (choice.Colour)
            ed.DefaultLine.Colour = *choice.Colour;
    }
    // A style or width left mixed cannot be repeated; the remembered format stays as it was.
    if (choice.Style && choice.Width) {
        // The kind records whether a colour was chosen too, so Repeat format sets the colour only
        // when it was part of the choice.
        last.Kind = choice.Colour ? fkLineStyleColour : fkLineStyle;
        last.PenStyle = *choice.Style;
        last.PenWidth = *choice.Width;
        if (choice.Colour)
            last.LineColour = *choice.Colour;
    }
}

void ApplyFillPattern(TChartEditor &ed, TLastFormat &last, uint8_t code)
{
    // Codes above bsDiagCrossCode become bsSolidCode.
    code = code <= bsDiagCrossCode ? code : uint8_t(bsSolidCode);
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            e->SetFillStyle(code);
        Finish(ed);
    } else {
        ed.DefaultFillStyle = code;
    }
    last.Kind = fkPattern;
    last.FillStyle = code;
}

void ApplyLineColour(TChartEditor &ed, TLastFormat &last, TColour colour)
{
    if (FormatChangesChart(ed)) {
        // Texts take it as their text colour too.
        for (TChartElement *e : Targets(ed))
            e->SetPenColour(colour, false);
        Finish(ed);
    } else {
        ed.DefaultLine.Colour = colour;
    }
    last.Kind = fkLineColour;
    last.LineColour = colour;
}

void ApplyFillColour(TChartEditor &ed, TLastFormat &last, TColour colour)
{
    if (FormatChangesChart(ed)) {
        for (TChartElement *e : Targets(ed))
            e->SetFillColour(colour);
        Finish(ed);
    } else {
        ed.DefaultFillColour = colour;
    }
    last.Kind = fkFillColour;
    last.FillColour = colour;
}

uint8_t PatternCodeForTag(int tag)
{
    static const uint8_t codes[] = {bsBDiagonalCode, bsCrossCode, bsDiagCrossCode, bsFDiagonalCode,
                                    bsHorizontalCode, bsVerticalCode, bsClearCode, bsSolidCode};
    // Tags 1 to 8 index the table; any other tag gives bsSolidCode. PatternTagForCode answers the
    // first tag whose code matches, or 0.
    return tag >= 1 && tag <= 8 ? codes[tag - 1] : uint8_t(bsSolidCode);
}

int PatternTagForCode(uint8_t code)
{
    for (int tag = 1; tag <= 8; ++tag)
        if (PatternCodeForTag(tag) == code)
            return tag;
    return 0;
}

bool RepeatFormatApplies(const TChartEditor &ed, const TLastFormat &last)
{
    // Relies on the kinds that can be repeated lying after fkNone and up to fkRotation in
    // TFormatKind; a selection is needed too.
    return last.Kind > fkNone && last.Kind <= fkRotation && !ed.SelectionList.empty();
}

bool RepeatFormat(TChartEditor &ed, const TLastFormat &last)
{
    if (!RepeatFormatApplies(ed, last))
        return false;
    // Repeat only ever changes the selection, never the defaults, and a font repeats with the kept
    // parts remembered with it.
    for (TChartElement *e : Targets(ed)) {
        switch (last.Kind) {
        case fkFont: SetFontOn(e, last.Font, last.FontKeep); break;
        case fkTextAlign: e->SetAlignment(last.Alignment); break;
        case fkWrap: e->SetWordWrap(last.Wrap); break;
        case fkLineStyle: e->SetPen(last.PenStyle, last.PenWidth); break;
        case fkLineStyleColour:
            e->SetPen(last.PenStyle, last.PenWidth);
            e->SetPenColour(last.LineColour, true);
            break;
        case fkPattern: e->SetFillStyle(last.FillStyle); break;
        case fkLineColour: e->SetPenColour(last.LineColour, false); break;
        case fkFillColour: e->SetFillColour(last.FillColour); break;
        case fkRotation: e->SetRotation(last.Rotation); break;
        default: break;
        }
    }
    Finish(ed);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Get styles

TStyleChoice GetStylesEnabled(const TCommonFormat &f)
{
    TStyleChoice c;
    const TFontFormat &font = f.Font;
    // The font is offered only when every part of it is uniform: name, size, colour, charset,
    // weight and both line styles.
    c.Font = f.FontSeen && !font.Name.isEmpty() && font.Size != 0 && font.Colour != MixedColour &&
             font.Regular != 2 && font.Bold != 2 && font.Italic != 2 && font.BoldItalic != 2 &&
             font.Underline != 2 && font.StrikeOut != 2 && font.Charset != -1;
    // Text alignment is offered only when fonts were collected as well, which ties it to a
    // selection holding text.
    c.TextAlignment = f.FontSeen && f.AlignmentSeen && f.Alignment <= 2;
    c.WordWrap = f.WrapSeen && f.Wrap != 2;
    const TCommonPen pen = CommonPen(f);
    c.LineStyle = pen.Style.has_value();
    c.LineColour = pen.Colour.has_value();
    c.FillPattern = f.Shapes.Seen && !f.Shapes.FillStyleDiffers;
    c.FillColour = f.Shapes.Seen && f.Shapes.FillColour != MixedColour;
    return c;
}

TFontSpec CommonFontSpec(const TFontFormat &font, const TFontSpec &fallback, int dpi)
{
    TFontSpec out = fallback;
    // Each uniform part overwrites the fallback's; a charset outside 0 to 255, which includes -1,
    // leaves the fallback's.
    if (!font.Name.isEmpty())
        out.Name = font.Name;
    if (font.Size != 0)
        fonts::SetSize(out, font.Size, dpi);
    if (font.Colour != MixedColour)
        out.Colour = font.Colour;
    if (font.Charset >= 0 && font.Charset <= 255)
        out.Charset = uint8_t(font.Charset);
    uint8_t style = out.Style;
    // Bold and italic are replaced only when one style is held by all: all bold with an italic
    // fallback clears italic and sets bold.
    if (OneStyle(font)) {
        style &= uint8_t(~(fsBoldBit | fsItalicBit));
        if (font.Bold == 1 || font.BoldItalic == 1)
            style |= fsBoldBit;
        if (font.Italic == 1 || font.BoldItalic == 1)
            style |= fsItalicBit;
    }
    // Underline and strike-out are set or cleared unless mixed (2), where the fallback's bit
    // stays.
    if (font.Underline != 2)
        style = font.Underline ? (style | fsUnderlineBit) : (style & ~fsUnderlineBit);
    if (font.StrikeOut != 2)
        style = font.StrikeOut ? (style | fsStrikeOutBit) : (style & ~fsStrikeOutBit);
    out.Style = style;
    return out;
}

void TakeDefaultStyles(TChartEditor &ed, const TCommonFormat &f, const TStyleChoice &checked)
{
    // Enabled is worked out again from the same format, so a box ticked for a value that is mixed
    // changes nothing.
    const TStyleChoice enabled = GetStylesEnabled(f);
    if (checked.Font && enabled.Font)
        ed.DefaultTextFont = CommonFontSpec(f.Font, ed.DefaultTextFont, ed.ScreenDpiY);
    if (checked.TextAlignment && enabled.TextAlignment)
        ed.DefaultTextAlignment = f.Alignment;
    if (checked.WordWrap && enabled.WordWrap)
        ed.DefaultWordWrap = f.Wrap == 1;
    const TCommonPen pen = CommonPen(f);
    if (checked.LineStyle && enabled.LineStyle) {
        ed.DefaultLine.Style = *pen.Style;
        ed.DefaultLine.Width = pen.Width;
    }
    if (checked.LineColour && enabled.LineColour)
        ed.DefaultLine.Colour = *pen.Colour;
    if (checked.FillPattern && enabled.FillPattern)
        ed.DefaultFillStyle = f.Shapes.FillStyle;
    if (checked.FillColour && enabled.FillColour)
        ed.DefaultFillColour = f.Shapes.FillColour;
}

// ---------------------------------------------------------------------------------------------
// Settings

void TakeFormatDefaults(TChartEditor &ed, const TSettings &s)
{
    ed.DefaultTextFont = s.TextFont;
    // The settings hold menu tags for the alignment and brush, converted here to codes; an unknown
    // tag becomes left alignment or a solid fill.
    ed.DefaultTextAlignment = AlignmentForTag(s.Align);
    ed.DefaultWordWrap = s.Wrap;
    // The stored rotation is brought into 0 to 3599 the same way as ApplyTextRotation.
    ed.DefaultTextRotation = int16_t(((s.TextRot % 3600) + 3600) % 3600);
    ed.DefaultLine = s.DefaultLine;
    ed.DefaultFillStyle = PatternCodeForTag(s.BrushStyle);
    ed.DefaultFillColour = s.BrushColor;
}

void KeepFormatDefaults(const TChartEditor &ed, TSettings &s)
{
    s.TextFont = ed.DefaultTextFont;
    // Codes go back to tags; a fill code no tag maps to is stored as 0, which TakeFormatDefaults
    // reads back as solid.
    s.Align = TagForAlignment(ed.DefaultTextAlignment);
    s.Wrap = ed.DefaultWordWrap;
    s.TextRot = ed.DefaultTextRotation;
    s.DefaultLine = ed.DefaultLine;
    s.BrushStyle = PatternTagForCode(ed.DefaultFillStyle);
    s.BrushColor = ed.DefaultFillColour;
}
