#include "chart/PlainTextWidths.h"

#include "chart/FontMapping.h"
#include "chart/LatinShaping.h"
#include "chart/TextLayout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace textlayout {

namespace {

int64_t ToFixed(double pixels) { return std::llround(pixels * 64.0); }

// A width given to the layout, cut to 64ths of a pixel as the layout cuts it.
int64_t WidthToFixed(double pixels) { return int64_t(std::clamp(pixels, 0.0, 1e7) * 64.0); }

// Whether the only break opportunities of a paragraph are its blanks, by the line breaking
// rules of Unicode: words of letters and digits 0 to 9, with apostrophes anywhere, full stops and
// commas before a letter, a blank, another stop or a closing bracket, and brackets around
// the whole word. Such a paragraph needs no search for break opportunities; any other
// gets one.
bool WordsHoldNoBreaks(const QString &paragraph)
{
    const qsizetype n = paragraph.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = paragraph.at(i).unicode();
        if (c == u' ' || c == u'\'' || (c >= u'0' && c <= u'9') || QChar(c).isLetter())
            continue;
        const bool wordStart = i == 0 || paragraph.at(i - 1) == QLatin1Char(' ');
        const bool wordEnd = i + 1 == n || paragraph.at(i + 1) == QLatin1Char(' ');
        if (c == u'(' || c == u'[') {
            if (!wordStart)
                return false;
            continue;
        }
        if (c == u')' || c == u']') {
            if (!wordEnd)
                return false;
            continue;
        }
        if (c != u',' && c != u'.')
            return false;
        if (wordEnd)
            continue;
        const QChar next = paragraph.at(i + 1);
        if (!next.isLetter() && next != QLatin1Char(',') && next != QLatin1Char('.') && next != QLatin1Char(')')
            && next != QLatin1Char(']'))
            return false;
    }
    return true;
}

bool Measurable(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD)
        return false; // controls, the no-break space and the soft hyphen break lines their own way
    switch (QChar(c).category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

} // namespace

std::optional<std::vector<char16_t>> ShapedLatinCharacters(const QFont &font)
{
    if (font.kerning() || font.letterSpacing() != 0 || font.wordSpacing() != 0
        || font.capitalization() != QFont::MixedCase)
        return std::nullopt;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return std::nullopt;
    QString chars;
    for (char16_t c = 0x20; c < TPlainTextWidths::TableEnd; ++c)
        if (Measurable(c))
            chars += QChar(c);
    const QList<quint32> found = raw.glyphIndexesForString(chars);
    if (found.size() != chars.size())
        return std::nullopt;
    std::vector<uint32_t> glyphs;
    for (const quint32 g : found)
        if (g != 0)
            glyphs.push_back(g);
    const auto touched = GlyphsShapingMayTouch(raw, glyphs);
    if (!touched)
        return std::nullopt;
    std::vector<char16_t> shaped;
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (found[i] != 0 && std::find(touched->begin(), touched->end(), found[i]) != touched->end())
            shaped.push_back(chars.at(i).unicode());
    return shaped;
}

std::shared_ptr<TPlainTextWidths> TPlainTextWidths::For(const QFont &font)
{
    thread_local fonts::TFontMemo<std::shared_ptr<TPlainTextWidths>> known;
    return known.Get(font, [&]() -> std::shared_ptr<TPlainTextWidths> {
        const auto shaped = ShapedLatinCharacters(font);
        if (!shaped)
            return nullptr;
        auto widths = std::make_shared<TPlainTextWidths>(font);
        for (const char16_t c : *shaped)
            (*widths->Chars)[c].State = -1;
        return widths;
    });
}

TPlainTextWidths::TPlainTextWidths(const QFont &font)
    : Font(font), Chars(std::make_unique<std::array<TChar, TableEnd>>())
{
}

const TPlainTextWidths::TChar *TPlainTextWidths::MeasureChar(char16_t c)
{
    if (c >= TableEnd)
        return nullptr;
    TChar &m = (*Chars)[c];
    if (m.State == 0) {
        m.State = -1;
        const QRawFont raw = QRawFont::fromFont(Font);
        if (Measurable(c) && raw.supportsCharacter(QChar(c))) {
            const QString s(1, QChar(c));
            const QList<quint32> glyphs = raw.glyphIndexesForString(s);
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
            if (glyphs.size() == 1 && advances.size() == 1) {
                m.Advance = int32_t(ToFixed(advances.front().x()));
                m.Overhang = 0;
                m.State = 1;
                if (c != u' ') {
                    // Shaped alone, the character keeps the character map's glyph and its
                    // advance; and the ink past the advance, as the text layout adds it to a
                    // line that ends with this glyph.
                    QTextLayout layout(s, Font);
                    QTextOption option;
                    option.setWrapMode(QTextOption::NoWrap);
                    layout.setTextOption(option);
                    layout.beginLayout();
                    QTextLine line = layout.createLine();
                    int64_t natural = -1, advance = -1;
                    if (line.isValid()) {
                        line.setLineWidth(1e7);
                        natural = ToFixed(line.naturalTextWidth());
                        advance = ToFixed(line.horizontalAdvance());
                    }
                    layout.endLayout();
                    const QList<QGlyphRun> runs = layout.glyphRuns();
                    if (runs.size() != 1 || runs.front().glyphIndexes() != glyphs)
                        m.State = -1;
                    else if (advance != m.Advance || natural < advance)
                        m.State = -1;
                    else
                        m.Overhang = int32_t(natural - advance);
                }
            }
        }
    }
    return m.State > 0 ? &m : nullptr;
}

bool TPlainTextWidths::AppendLines(const QString &paragraph, double wrapWidth, bool wordWrap, std::vector<TLine> &lines,
                                   const TParagraph *survey)
{
    const int64_t width = WidthToFixed(wordWrap ? wrapWidth : 1e7);
    TParagraph made;
    if (!survey) {
        made = Survey(paragraph);
        survey = &made;
    }
    if (!survey->Measurable)
        return false;
    if (auto line = OneLine(paragraph, *survey, width, wordWrap)) {
        lines.push_back(std::move(*line));
        return true;
    }
    return wordWrap && Wrap(paragraph, width, lines);
}

TPlainTextWidths::TParagraph TPlainTextWidths::Survey(const QString &paragraph)
{
    TParagraph p;
    p.Empty = paragraph.isEmpty();
    // Blanks at the end count in the width but end no word, so no overhang is added after
    // them; without them, the last glyph's overhang is.
    qsizetype visible = paragraph.size();
    while (visible > 0 && paragraph.at(visible - 1) == QLatin1Char(' '))
        --visible;
    p.EndsInBlank = visible < paragraph.size();
    p.HasShown = visible > 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const TChar *c = Char(paragraph.at(i).unicode());
        if (!c)
            return p;
        if (i < visible) {
            p.Shown += c->Advance;
            p.WidestOverhang = std::max(p.WidestOverhang, c->Overhang);
            p.LastAdvance = c->Advance;
            p.LastOverhang = c->Overhang;
        } else {
            p.Blanks += c->Advance;
        }
    }
    p.Measurable = true;
    return p;
}

std::optional<TLine> TPlainTextWidths::OneLine(const QString &paragraph, const TParagraph &p, int64_t width, bool wordWrap)
{
    if (p.Empty)
        return TLine{QString(), 0.0};
    const int64_t natural = p.EndsInBlank ? p.Shown + p.Blanks : p.Shown + p.LastOverhang;
    if (natural >= (int64_t(1) << 30))
        return std::nullopt; // beyond the layout's fixed-point range
    if (wordWrap) {
        // The layout tries each break opportunity in turn: the text up to it, with the
        // overhang of its last glyph, must fit. Every such piece but the last leaves out at
        // least the paragraph's last shown character; the last is the whole shown text with
        // its own overhang, and then the blanks.
        if (natural > width)
            return std::nullopt;
        if (p.HasShown && (p.Shown + p.LastOverhang > width || p.Shown - p.LastAdvance + p.WidestOverhang > width))
            return std::nullopt;
    }
    return TLine{paragraph, double(natural) / 64.0};
}

// The lines of a paragraph that does not fit on one line, broken as QTextLayout breaks them
// with WrapAtWordBoundaryOrAnywhere: words (runs up to a break opportunity or a blank) are
// added while the line, with the overhang of the word's last glyph, stays within the
// width; blanks after the last word of a line stay on it uncounted; a line's width is its
// words and inner blanks plus the overhang of the glyph before the first word that did not
// fit (a blank has none) or, at the paragraph's end, of its last glyph.
bool TPlainTextWidths::Wrap(const QString &paragraph, int64_t width, std::vector<TLine> &out)
{
    const qsizetype n = paragraph.size();
    thread_local std::vector<const TChar *> chars;
    chars.assign(size_t(n), nullptr);
    for (qsizetype i = 0; i < n; ++i) {
        chars[size_t(i)] = Char(paragraph.at(i).unicode());
        if (!chars[size_t(i)])
            return false;
    }
    thread_local std::vector<char> breakBefore;
    breakBefore.assign(size_t(n) + 1, 0);
    if (!WordsHoldNoBreaks(paragraph)) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < n; at = finder.toNextBoundary())
            if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                breakBefore[size_t(at)] = 1;
    }
    const auto blank = [&](qsizetype i) { return paragraph.at(i) == QLatin1Char(' '); };

    std::vector<TLine> lines;
    qsizetype from = 0;
    while (from < n) {
        int64_t lineWidth = 0, wordWidth = 0, blankWidth = 0;
        qsizetype lineLength = 0, wordLength = 0, blankLength = 0;
        qsizetype at = from;
        bool endsInBlank = true; // a line that holds only blanks takes no overhang
        int32_t overhang = -1;   // of the glyph the line's width takes, once known
        bool full = false;
        while (at < n) {
            overhang = -1;
            if (blank(at)) {
                endsInBlank = true;
                while (at < n && blank(at)) {
                    blankWidth += chars[size_t(at)]->Advance;
                    ++blankLength;
                    ++at;
                }
                if (blankWidth > width)
                    return false; // blanks wider than the line
                continue;
            }
            endsInBlank = false;
            const qsizetype wordStart = at;
            do {
                wordWidth += chars[size_t(at)]->Advance;
                ++wordLength;
                ++at;
            } while (at < n && !blank(at) && breakBefore[size_t(at)] == 0);
            const int64_t reach = lineWidth + wordWidth + blankWidth;
            const int32_t wordOverhang = chars[size_t(at - 1)]->Overhang;
            if (lineLength > 0 && reach <= width && reach + wordOverhang > width)
                return false; // fits only if the layout leaves the overhang out
            if (lineLength > 0 && reach > width) {
                overhang = wordStart > 0 ? chars[size_t(wordStart - 1)]->Overhang : 0;
                full = true;
                break;
            }
            lineWidth = reach;
            lineLength += wordLength + blankLength;
            wordWidth = blankWidth = 0;
            wordLength = blankLength = 0;
        }
        if (!full) {
            // The end of the paragraph: what is left joins the line if it fits.
            if (lineLength == 0 || lineWidth + wordWidth + blankWidth <= width) {
                lineWidth += wordWidth + blankWidth;
                lineLength += wordLength + blankLength;
                wordWidth = blankWidth = 0;
                wordLength = blankLength = 0;
            }
            if (!endsInBlank)
                overhang = chars[size_t(at - 1)]->Overhang;
        }
        if (overhang > 0)
            lineWidth += overhang;
        if (lineLength == 0 || lineWidth > width)
            return false; // a word wider than the line is broken anywhere: left to the layout
        const qsizetype shown = lineLength + blankLength;
        lines.push_back({paragraph.mid(from, shown), double(lineWidth) / 64.0});
        from += shown;
    }
    out.insert(out.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    return true;
}

} // namespace textlayout
