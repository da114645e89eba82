#pragma once
// What a font's OpenType layout tables can do to a text made of a given set of glyphs when
// QTextLayout shapes it through HarfBuzz: with the features HarfBuzz applies on its own to
// horizontal Latin text, kerning switched off (as chart fonts have it), under whichever
// script and language HarfBuzz picks.
//
// A lookup can act on a text only at a glyph of its coverage, and a contextual or ligature
// rule only where every glyph it names (input, backtrack, lookahead, components) occurs in
// the text. So if no lookup of those features can start at a glyph of the set, or its rules
// need a glyph outside the set, a text made of the set leaves the shaper as its character
// map gave it, placed by its advances: no lookup ever fires, so no glyph ever changes and no
// later lookup sees anything new. The glyphs at which some lookup could fire are taken out of
// the set until no lookup can fire on what is left.
#include <QRawFont>
#include <cstdint>
#include <optional>
#include <vector>

namespace textlayout {

// The glyphs of `glyphs` that the font's default substitution or positioning may change or
// move in a text made only of `glyphs`; the others are certain to be left alone. nullopt when
// the font's layout cannot be judged from its tables: unreadable tables, layout that varies
// with the font's variation axes, or shaping by AAT or Graphite tables.
std::optional<std::vector<uint32_t>> GlyphsShapingMayTouch(const QRawFont &font,
                                                           const std::vector<uint32_t> &glyphs);

} // namespace textlayout
