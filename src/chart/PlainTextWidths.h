#pragma once
// Widths of plain Latin text without shaping it. Laying out a paragraph with QTextLayout
// shapes it through HarfBuzz, which costs several microseconds even for a short name; a
// generated chart measures hundreds of thousands of such texts. Where a font's own tables
// leave its Latin glyphs as the character map gives them and place them by their advances
// (kerning switched off, as every chart font has it), the width of a line is the sum of its
// characters' advances plus the overhang of its last glyph, exactly as QTextLayout adds them
// up, and the lines break where QTextLayout breaks them: at the same break opportunities,
// filled greedily with the same rules for blanks and overhangs. This class answers only where
// the answer is certain to equal QTextLayout's; anything else (characters outside the table
// or that the font's ligatures, contextual forms or positioning may touch, a word wider than
// the line, a break that hangs on whether the layout looks at a glyph's overhang) is left to
// QTextLayout.
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace textlayout {

struct TLine;

class TPlainTextWidths
{
public:
    static constexpr char16_t TableEnd = 0x250; // Basic Latin to Latin Extended-B

    // The widths for a font, kept per thread for the fonts used last; nullptr when the font
    // cannot be measured here at all.
    static std::shared_ptr<TPlainTextWidths> For(const QFont &font);

    // What decides whether a paragraph stays on one line, gathered in one pass over its
    // characters; kept by a line breaker that measures the same text at several widths.
    struct TParagraph
    {
        bool Measurable = false;
        int64_t Shown = 0, Blanks = 0; // widths of the text before its final blanks, and of those
        int32_t LastAdvance = 0, LastOverhang = 0, WidestOverhang = 0; // of the shown characters
        bool HasShown = false, EndsInBlank = false, Empty = false;
    };
    TParagraph Survey(const QString &paragraph);

    // Appends the lines a paragraph (no line breaks in it) makes at a wrap width in pixels, or
    // unwrapped; false, with nothing appended, when they cannot be measured here. `survey`
    // is the paragraph's survey, when already made.
    bool AppendLines(const QString &paragraph, double wrapWidth, bool wordWrap, std::vector<TLine> &lines,
                     const TParagraph *survey = nullptr);

    explicit TPlainTextWidths(const QFont &font);

private:
    // Widths in 64ths of a pixel, the fixed-point unit of Qt's text layout.
    struct TChar
    {
        int32_t Advance = 0;
        int32_t Overhang = 0; // how far the glyph's ink reaches past its advance
        int8_t State = 0;     // 0 not yet measured, 1 measured, -1 not measurable here
    };
    // The character's widths, measured on first use; null where they cannot be used here.
    const TChar *Char(char16_t c)
    {
        if (c < TableEnd) {
            const TChar &m = (*Chars)[c];
            if (m.State > 0)
                return &m;
            if (m.State < 0)
                return nullptr;
        }
        return MeasureChar(c);
    }
    const TChar *MeasureChar(char16_t c);
    static std::optional<TLine> OneLine(const QString &paragraph, const TParagraph &survey, int64_t width, bool wordWrap);
    bool Wrap(const QString &paragraph, int64_t width, std::vector<TLine> &lines);

    QFont Font;
    std::unique_ptr<std::array<TChar, TableEnd>> Chars;
};

// The characters below the table's end that the font's own tables (its default ligatures,
// contextual and local forms, mark positioning) may substitute or move in plain Latin text as
// QTextLayout shapes it; the others keep their own glyphs and advances beside any neighbours.
// nullopt when the font cannot be judged, or kerns or spaces its letters: then no text in it
// is measured here.
std::optional<std::vector<char16_t>> ShapedLatinCharacters(const QFont &font);

} // namespace textlayout
