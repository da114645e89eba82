#include "chart/LatinShaping.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <utility>

namespace textlayout {

namespace {

constexpr uint32_t Tag(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// Features HarfBuzz applies to horizontal text only when asked for them, which Qt never does
// (the math ones are for math layout engines to ask for), and kerning, which chart fonts
// switch off. The fraction features act only around a fraction slash, which plain Latin text
// never holds. Every other feature, known or not, counts as applied: a font's own feature or
// a future default can only make the judgement more careful.
constexpr auto OffFeatures = [] {
    std::array<uint32_t, 72> tags = {
        Tag("aalt"), Tag("afrc"), Tag("c2pc"), Tag("c2sc"), Tag("case"), Tag("cpct"), Tag("cpsp"),
        Tag("cswh"), Tag("dlig"), Tag("dnom"), Tag("dtls"), Tag("expt"), Tag("falt"), Tag("flac"),
        Tag("frac"), Tag("fwid"), Tag("halt"), Tag("hist"), Tag("hkna"), Tag("hlig"), Tag("hngl"),
        Tag("hojo"), Tag("hwid"), Tag("ital"), Tag("jalt"), Tag("jp04"), Tag("jp78"), Tag("jp83"),
        Tag("jp90"), Tag("kern"), Tag("lfbd"), Tag("lnum"), Tag("mgrk"), Tag("nalt"), Tag("nlck"),
        Tag("numr"), Tag("onum"), Tag("opbd"), Tag("ordn"), Tag("ornm"), Tag("palt"), Tag("pcap"),
        Tag("pkna"), Tag("pnum"), Tag("pwid"), Tag("qwid"), Tag("rtbd"), Tag("ruby"), Tag("salt"),
        Tag("sinf"), Tag("size"), Tag("smcp"), Tag("smpl"), Tag("ssty"), Tag("subs"), Tag("sups"),
        Tag("swsh"), Tag("titl"), Tag("tnum"), Tag("trad"), Tag("twid"), Tag("unic"), Tag("valt"),
        Tag("vert"), Tag("vhal"), Tag("vjmo"), Tag("vkna"), Tag("vkrn"), Tag("vpal"), Tag("vrt2"),
        Tag("vrtr"), Tag("zero"),
    };
    std::sort(tags.begin(), tags.end());
    return tags;
}();

bool AppliedByDefault(uint32_t tag)
{
    if (std::binary_search(OffFeatures.begin(), OffFeatures.end(), tag))
        return false;
    const char a = char(tag >> 24), b = char(tag >> 16), c = char(tag >> 8), d = char(tag);
    const bool numbered = c >= '0' && c <= '9' && d >= '0' && d <= '9';
    // Stylistic sets and character variants.
    return !(numbered && ((a == 's' && b == 's') || (a == 'c' && b == 'v')));
}

// Reads an OpenType table. Any read outside it, or more reads than any sound font needs,
// marks the table bad, and a bad table leaves the whole font to the layout.
class TTable
{
public:
    explicit TTable(QByteArray data) : Data(std::move(data)) {}

    bool Empty() const { return Data.isEmpty(); }
    bool Bad() const { return Failed; }
    void Fail() { Failed = true; }

    uint16_t U16(size_t at)
    {
        if (!Spend(1) || at + 2 > size_t(Data.size())) {
            Failed = true;
            return 0;
        }
        const auto *p = reinterpret_cast<const uint8_t *>(Data.constData()) + at;
        return uint16_t(p[0] << 8 | p[1]);
    }
    uint32_t U32(size_t at) { return uint32_t(U16(at)) << 16 | U16(at + 2); }

    // Counts work that does not read the table (walking a range of glyphs).
    bool Spend(int64_t work)
    {
        Budget -= work;
        if (Budget < 0)
            Failed = true;
        return !Failed;
    }

private:
    QByteArray Data;
    bool Failed = false;
    int64_t Budget = 20'000'000;
};

class TJudge
{
public:
    explicit TJudge(const std::vector<uint32_t> &glyphs) : In(0x10000, 0)
    {
        for (const uint32_t g : glyphs)
            if (g < 0x10000)
                In[g] = 1;
        Refresh();
    }

    // Takes out of the set every glyph at which a lookup of the default features could fire;
    // false when the tables cannot be judged.
    bool Settle(TTable &gsub, TTable &gpos)
    {
        std::vector<uint16_t> substitutions, positionings;
        if (!EnabledLookups(gsub, substitutions) || !EnabledLookups(gpos, positionings))
            return false;
        // Taking glyphs out only stops lookups from firing, so this ends, with no lookup able
        // to fire on what is left.
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto &[table, lookups, positioning] :
                 {std::tuple{&gsub, &substitutions, false}, std::tuple{&gpos, &positionings, true}}) {
                for (const uint16_t lookup : *lookups) {
                    Triggers.clear();
                    Lookup(*table, positioning, lookup);
                    if (table->Bad())
                        return false;
                    for (const uint16_t g : Triggers)
                        if (In[g]) {
                            In[g] = 0;
                            changed = true;
                        }
                    if (!Triggers.empty())
                        Refresh();
                }
            }
        }
        return true;
    }

    bool Kept(uint32_t glyph) const { return glyph < 0x10000 && In[glyph]; }

private:
    void Refresh()
    {
        Glyphs.clear();
        for (uint32_t g = 0; g < 0x10000; ++g)
            if (In[g])
                Glyphs.push_back(uint16_t(g));
    }

    // The lookups of every feature applied by default, and of every required feature, in any
    // language system of any script: HarfBuzz picks one of them by the text's script and the
    // locale's language, and whichever it picks, its lookups are among these.
    static bool EnabledLookups(TTable &t, std::vector<uint16_t> &lookups)
    {
        if (t.Empty())
            return true;
        if (t.U16(0) != 1)
            return false;
        if (t.U16(2) >= 1 && t.U32(10) != 0)
            return false; // feature variations: the lookups depend on the variation axes
        const size_t scripts = t.U16(4), features = t.U16(6);
        const uint16_t featureCount = t.U16(features);
        std::vector<char> on(featureCount, 0);
        const auto languageSystem = [&](size_t at) {
            const uint16_t required = t.U16(at + 2);
            if (required < featureCount)
                on[required] = 1;
            const uint16_t n = t.U16(at + 4);
            for (uint16_t i = 0; i < n && !t.Bad(); ++i) {
                const uint16_t f = t.U16(at + 6 + 2 * size_t(i));
                if (f < featureCount && AppliedByDefault(t.U32(features + 2 + 6 * size_t(f))))
                    on[f] = 1;
            }
        };
        const uint16_t scriptCount = t.U16(scripts);
        for (uint16_t i = 0; i < scriptCount && !t.Bad(); ++i) {
            const size_t script = scripts + t.U16(scripts + 2 + 6 * size_t(i) + 4);
            if (const uint16_t defaultSystem = t.U16(script))
                languageSystem(script + defaultSystem);
            const uint16_t systems = t.U16(script + 2);
            for (uint16_t k = 0; k < systems && !t.Bad(); ++k)
                languageSystem(script + t.U16(script + 4 + 6 * size_t(k) + 4));
        }
        for (uint16_t f = 0; f < featureCount && !t.Bad(); ++f) {
            if (!on[f])
                continue;
            const size_t feature = features + t.U16(features + 2 + 6 * size_t(f) + 4);
            const uint16_t n = t.U16(feature + 2);
            for (uint16_t j = 0; j < n && !t.Bad(); ++j)
                lookups.push_back(t.U16(feature + 4 + 2 * size_t(j)));
        }
        std::sort(lookups.begin(), lookups.end());
        lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
        return !t.Bad();
    }

    void Lookup(TTable &t, bool positioning, uint16_t index)
    {
        const size_t list = t.U16(8);
        if (index >= t.U16(list))
            return; // no such lookup: nothing is applied
        const size_t lookup = list + t.U16(list + 2 + 2 * size_t(index));
        const uint16_t type = t.U16(lookup);
        const uint16_t subtables = t.U16(lookup + 4);
        for (uint16_t s = 0; s < subtables && !t.Bad(); ++s) {
            const uint16_t offset = t.U16(lookup + 6 + 2 * size_t(s));
            if (offset != 0)
                Subtable(t, positioning, type, lookup + offset);
        }
    }

    void Subtable(TTable &t, bool positioning, uint16_t type, size_t at)
    {
        const uint16_t extension = positioning ? 9 : 7;
        if (type == extension) {
            if (t.U16(at) != 1)
                return t.Fail();
            type = t.U16(at + 2);
            at += t.U32(at + 4);
            if (type == extension)
                return t.Fail();
        }
        const auto offset = [&](size_t field) { return Offset(t, at, field); };
        if (!positioning) {
            switch (type) {
            case 1: // single
            case 2: // multiple
            case 3: // alternate
                return Collect(t, offset(2));
            case 4:
                return Ligatures(t, at);
            case 5:
                return Context(t, at, false);
            case 6:
                return Context(t, at, true);
            case 8: // reverse chaining single
                if (t.U16(at) != 1)
                    return t.Fail();
                if (Sequence(t, at + 4, at) && Sequence(t, at + 6 + 2 * size_t(t.U16(at + 4)), at))
                    Collect(t, offset(2));
                return;
            default:
                return t.Fail();
            }
        }
        switch (type) {
        case 1: // single adjustment
        case 2: // pair adjustment
        case 3: // cursive attachment
            return Collect(t, offset(2));
        case 4: // mark to base
        case 5: // mark to ligature
        case 6: // mark to mark: the mark moves, after a glyph of the second coverage
            if (Meets(t, offset(4)))
                Collect(t, offset(2));
            return;
        case 7:
            return Context(t, at, false);
        case 8:
            return Context(t, at, true);
        default:
            return t.Fail();
        }
    }

    // The table position an offset field points to; 0 for a null offset.
    static size_t Offset(TTable &t, size_t base, size_t field)
    {
        const uint16_t o = t.U16(base + field);
        return o == 0 ? 0 : base + o;
    }

    // Calls f(glyph, coverage index) for each glyph of a coverage table (none if null).
    template <class F> static void ForCoverage(TTable &t, size_t at, F f)
    {
        if (at == 0)
            return;
        const uint16_t format = t.U16(at), n = t.U16(at + 2);
        if (format == 1) {
            for (uint16_t i = 0; i < n && !t.Bad(); ++i)
                f(t.U16(at + 4 + 2 * size_t(i)), uint32_t(i));
        } else if (format == 2) {
            for (uint16_t i = 0; i < n && !t.Bad(); ++i) {
                const size_t r = at + 4 + 6 * size_t(i);
                const uint16_t first = t.U16(r), last = t.U16(r + 2), index = t.U16(r + 4);
                if (last < first || !t.Spend(last - first))
                    return t.Fail();
                for (uint32_t g = first; g <= last; ++g)
                    f(uint16_t(g), index + (g - first));
            }
        } else {
            t.Fail();
        }
    }

    bool Meets(TTable &t, size_t coverage)
    {
        bool met = false;
        ForCoverage(t, coverage, [&](uint16_t g, uint32_t) { met = met || In[g]; });
        return met;
    }

    void Collect(TTable &t, size_t coverage)
    {
        ForCoverage(t, coverage, [&](uint16_t g, uint32_t) {
            if (In[g])
                Triggers.push_back(g);
        });
    }

    // Whether every coverage of an array (a count, then offsets from `base`) meets the set.
    bool Sequence(TTable &t, size_t at, size_t base)
    {
        const uint16_t n = t.U16(at);
        for (uint16_t i = 0; i < n && !t.Bad(); ++i)
            if (!Meets(t, Offset(t, base, at + 2 - base + 2 * size_t(i))))
                return false;
        return true;
    }

    // Whether every glyph (or class) of a run of `n` values passes a test.
    template <class Test> static bool All(TTable &t, size_t at, uint32_t n, Test test)
    {
        for (uint32_t i = 0; i < n && !t.Bad(); ++i)
            if (!test(t.U16(at + 2 * size_t(i))))
                return false;
        return true;
    }

    void Ligatures(TTable &t, size_t at)
    {
        if (t.U16(at) != 1)
            return t.Fail();
        const uint16_t sets = t.U16(at + 4);
        ForCoverage(t, Offset(t, at, 2), [&](uint16_t g, uint32_t index) {
            if (!In[g] || index >= sets)
                return;
            const size_t set = Offset(t, at, 6 + 2 * size_t(index));
            if (set == 0)
                return;
            const uint16_t n = t.U16(set);
            for (uint16_t k = 0; k < n && !t.Bad(); ++k) {
                const size_t ligature = set + t.U16(set + 2 + 2 * size_t(k));
                const uint16_t components = t.U16(ligature + 2);
                if (All(t, ligature + 4, components > 0 ? components - 1u : 0u, [&](uint16_t c) { return In[c] != 0; })) {
                    Triggers.push_back(g);
                    return;
                }
            }
        });
    }

    // The classes a class definition gives the glyphs of the set: present[c] when some glyph of
    // the set may be in class c (class 0 for the glyphs it does not list).
    std::vector<char> ClassesMet(TTable &t, size_t at)
    {
        std::vector<char> present(1, 0);
        size_t listed = 0;
        ++Stamp;
        if (Stamps.empty())
            Stamps.assign(0x10000, 0);
        const auto give = [&](uint32_t g, uint16_t c) {
            if (g >= 0x10000 || !In[g])
                return;
            if (c >= present.size())
                present.resize(size_t(c) + 1, 0);
            present[c] = 1;
            if (Stamps[g] != Stamp) {
                Stamps[g] = Stamp;
                ++listed;
            }
        };
        if (at != 0) {
            const uint16_t format = t.U16(at);
            if (format == 1) {
                const uint16_t first = t.U16(at + 2), n = t.U16(at + 4);
                for (uint16_t i = 0; i < n && !t.Bad(); ++i)
                    give(uint32_t(first) + i, t.U16(at + 6 + 2 * size_t(i)));
            } else if (format == 2) {
                const uint16_t n = t.U16(at + 2);
                for (uint16_t i = 0; i < n && !t.Bad(); ++i) {
                    const size_t r = at + 4 + 6 * size_t(i);
                    const uint16_t first = t.U16(r), last = t.U16(r + 2), c = t.U16(r + 4);
                    if (last < first || !t.Spend(last - first)) {
                        t.Fail();
                        break;
                    }
                    for (uint32_t g = first; g <= last; ++g)
                        give(g, c);
                }
            } else {
                t.Fail();
            }
        }
        if (listed < Glyphs.size())
            present[0] = 1;
        return present;
    }

    // Contextual and chaining contextual lookups, in substitution and positioning alike: a rule
    // fires only where every glyph or class it names (before, in and after its input) occurs.
    void Context(TTable &t, size_t at, bool chaining)
    {
        const uint16_t format = t.U16(at);
        if (format == 3) {
            if (!chaining) {
                const uint16_t n = t.U16(at + 2);
                if (n == 0)
                    return t.Fail();
                for (uint16_t i = 0; i < n && !t.Bad(); ++i)
                    if (!Meets(t, Offset(t, at, 6 + 2 * size_t(i))))
                        return;
                return Collect(t, Offset(t, at, 6));
            }
            const size_t input = at + 4 + 2 * size_t(t.U16(at + 2));
            if (t.U16(input) == 0)
                return t.Fail();
            const size_t lookahead = input + 2 + 2 * size_t(t.U16(input));
            if (Sequence(t, at + 2, at) && Sequence(t, input, at) && Sequence(t, lookahead, at))
                Collect(t, Offset(t, at, input + 2 - at));
            return;
        }
        if (format != 1 && format != 2)
            return t.Fail();
        const bool classes = format == 2;
        // Where the rule sets start, and the tests for the values of a rule's three parts.
        std::vector<char> before, input, after;
        if (classes) {
            input = ClassesMet(t, Offset(t, at, chaining ? 6 : 4));
            if (chaining) {
                before = ClassesMet(t, Offset(t, at, 4));
                after = ClassesMet(t, Offset(t, at, 8));
            }
        }
        const auto met = [&](const std::vector<char> &present) {
            return [&](uint16_t v) { return classes ? v < present.size() && present[v] : In[v] != 0; };
        };
        const size_t count = at + (classes ? (chaining ? 10 : 6) : 4);
        const uint16_t sets = t.U16(count);
        // The rule sets a first glyph may choose: by its coverage index, or by each class the
        // input class definition may give it.
        std::vector<uint32_t> chosen;
        const size_t inputClasses = classes ? Offset(t, at, chaining ? 6 : 4) : 0;
        ForCoverage(t, Offset(t, at, 2), [&](uint16_t g, uint32_t index) {
            if (!In[g])
                return;
            chosen.clear();
            if (classes)
                ClassesOf(t, inputClasses, g, chosen);
            else
                chosen.push_back(index);
            for (const uint32_t s : chosen) {
                if (s >= sets)
                    continue;
                const size_t set = Offset(t, at, count + 2 - at + 2 * size_t(s));
                if (set == 0)
                    continue;
                const uint16_t rules = t.U16(set);
                for (uint16_t r = 0; r < rules && !t.Bad(); ++r) {
                    size_t rule = set + t.U16(set + 2 + 2 * size_t(r));
                    bool fires = true;
                    if (chaining) {
                        const uint16_t back = t.U16(rule);
                        fires = All(t, rule + 2, back, met(before));
                        rule += 2 + 2 * size_t(back);
                    }
                    const uint16_t length = t.U16(rule);
                    const uint32_t rest = length > 0 ? length - 1u : 0u;
                    fires = fires && All(t, rule + 2 + (chaining ? 0 : 2), rest, met(input));
                    if (chaining) {
                        const size_t ahead = rule + 2 + 2 * size_t(rest);
                        fires = fires && All(t, ahead + 2, t.U16(ahead), met(after));
                    }
                    if (fires) {
                        Triggers.push_back(g);
                        return;
                    }
                }
            }
        });
    }

    // Every class a class definition may give a glyph (overlapping ranges give more than one).
    static void ClassesOf(TTable &t, size_t at, uint16_t g, std::vector<uint32_t> &out)
    {
        bool listed = false;
        if (at != 0) {
            const uint16_t format = t.U16(at);
            if (format == 1) {
                const uint16_t first = t.U16(at + 2), n = t.U16(at + 4);
                if (g >= first && g - first < n) {
                    out.push_back(t.U16(at + 6 + 2 * size_t(g - first)));
                    listed = true;
                }
            } else if (format == 2) {
                const uint16_t n = t.U16(at + 2);
                for (uint16_t i = 0; i < n && !t.Bad(); ++i) {
                    const size_t r = at + 4 + 6 * size_t(i);
                    if (g >= t.U16(r) && g <= t.U16(r + 2)) {
                        out.push_back(t.U16(r + 4));
                        listed = true;
                    }
                }
            } else {
                t.Fail();
            }
        }
        if (!listed)
            out.push_back(0);
    }

    std::vector<char> In;           // the set, by glyph
    std::vector<uint16_t> Glyphs;   // the set, listed
    std::vector<uint16_t> Triggers; // glyphs of the set at which the lookup read last can fire
    std::vector<uint32_t> Stamps;
    uint32_t Stamp = 0;
};

} // namespace

std::optional<std::vector<uint32_t>> GlyphsShapingMayTouch(const QRawFont &font,
                                                           const std::vector<uint32_t> &glyphs)
{
    // Fonts shaped by Apple's or Graphite's tables instead of (or beside) OpenType layout.
    for (const char *other : {"morx", "mort", "kerx", "trak", "Silf"})
        if (!font.fontTable(other).isEmpty())
            return std::nullopt;
    TTable gsub(font.fontTable("GSUB")), gpos(font.fontTable("GPOS"));
    TJudge judge(glyphs);
    if (!judge.Settle(gsub, gpos))
        return std::nullopt;
    std::vector<uint32_t> touched;
    for (const uint32_t g : glyphs)
        if (!judge.Kept(g))
            touched.push_back(g);
    return touched;
}

} // namespace textlayout
