// Lines measured from character widths against the same lines laid out by QTextLayout.
#include "chart/FontMapping.h"
#include "chart/PlainTextWidths.h"
#include "chart/TextLayout.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTextLine>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <variant>

namespace {

// The lines of one paragraph as QTextLayout breaks it, set up as the chart's text layout does.
std::vector<textlayout::TLine> LaidOut(const QString &paragraph, const QFont &font, double width, bool wordWrap)
{
    QTextLayout layout(paragraph, font);
    layout.setTextOption(textlayout::Option(wordWrap, 0));
    layout.beginLayout();
    std::vector<textlayout::TLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wordWrap ? width : 1e7);
        lines.push_back({paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

TFontSpec Spec(const char *name, int32_t height, uint8_t style)
{
    TFontSpec spec;
    spec.Name = QString::fromLatin1(name);
    spec.Height = height;
    spec.Style = style;
    return spec;
}

QString RandomParagraph(std::mt19937 &random)
{
    // Names, dates and places as charts hold them, with the characters that break lines
    // their own way: hyphens, slashes, brackets, doubled and leading blanks.
    static const QString pieces[] = {
        QStringLiteral("Victoria"), QStringLiteral("Hanover"), QStringLiteral("[P1024]"), QStringLiteral("b."),
        QStringLiteral("24 May 1819"), QStringLiteral("Kensington,Palace,London,England"), QStringLiteral("Müller"),
        QStringLiteral("Åse"), QStringLiteral("Łódź"), QStringLiteral("d'Artagnan"), QStringLiteral("Saint-Étienne"),
        QStringLiteral("1901/02"), QStringLiteral("(abt.)"), QStringLiteral("W"), QStringLiteral("fiffl"),
        QStringLiteral("ƒ"), QStringLiteral("Ǻ"), QStringLiteral("—"), QStringLiteral("…"), QStringLiteral("x"),
        QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"), QStringLiteral("Y."), QStringLiteral("ß"), QStringLiteral("j"),
        QStringLiteral("b.1801"), QStringLiteral("1.5"), QStringLiteral("x,y"), QStringLiteral("(a)(b)"), QStringLiteral("A.B."),
        QStringLiteral("'quoted'"), QStringLiteral("9,5"), QStringLiteral("Kent,England."), QStringLiteral("[F12]"),
        QStringLiteral("x.("), QStringLiteral("a]b"), QStringLiteral("St.Mary's"), QStringLiteral("l'Île"), QStringLiteral("1,"),
        QStringLiteral("Howard"), QStringLiteral("Oxygen"), QStringLiteral("Kirk"), QStringLiteral("Marquez"),
        QStringLiteral("Steven"),
    };
    QString s;
    if (random() % 10 == 0)
        s += QLatin1Char(' ');
    const int words = int(random() % 7);
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            s += random() % 8 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
        s += pieces[random() % std::size(pieces)];
    }
    if (random() % 12 == 0)
        s += QLatin1Char(' ');
    return s;
}


// Asks the character widths for the lines of random paragraphs at widths around their own width,
// where a line just fits or just wraps, and checks every answer against QTextLayout's lines,
// to the 64th of a pixel. Counts the questions asked, answered, and answered with more than one
// line.
struct TAnswers
{
    int Asked = 0, Answered = 0, MultiLine = 0;
};

void ExpectLaidOutLines(const QFont &font, int paragraphs, std::mt19937 &random, TAnswers &answers)
{
    SCOPED_TRACE(font.key().toStdString());
    const auto widths = textlayout::TPlainTextWidths::For(font);
    ASSERT_NE(widths, nullptr);
    const auto show = [](const std::vector<textlayout::TLine> &ls) {
        QString r;
        for (const auto &l : ls)
            r += QStringLiteral("[%1] %2  ").arg(l.Text).arg(l.Width);
        return r.toStdString();
    };
    for (int n = 0; n < paragraphs; ++n) {
        const QString paragraph = RandomParagraph(random);
        const auto unwrapped = LaidOut(paragraph, font, 0, false);
        const double natural = unwrapped.empty() ? 0.0 : unwrapped.front().Width;
        for (const double width : {natural, std::ceil(natural), std::ceil(natural) + 1, std::floor(natural),
                                   natural - 1, natural * 0.6, natural * 0.3, 0.0, 1e6, double(random() % 400),
                                   double(random() % 120)}) {
            for (const bool wrap : {true, false}) {
                ++answers.Asked;
                std::vector<textlayout::TLine> lines;
                if (!widths->AppendLines(paragraph, width, wrap, lines)) {
                    ASSERT_TRUE(lines.empty());
                    continue;
                }
                ++answers.Answered;
                answers.MultiLine += lines.size() > 1;
                auto expected = LaidOut(paragraph, font, width, wrap);
                if (expected.empty())
                    expected.push_back({QString(), 0.0});
                const std::string what =
                    QStringLiteral("'%1' at %2%3").arg(paragraph).arg(width).arg(wrap ? "" : " unwrapped").toStdString();
                ASSERT_EQ(lines.size(), expected.size()) << what << "\n  got " << show(lines) << "\n  expected " << show(expected);
                for (size_t i = 0; i < lines.size(); ++i) {
                    ASSERT_EQ(lines[i].Text, expected[i].Text) << what << " line " << i;
                    ASSERT_EQ(lines[i].Width, expected[i].Width) << what << " line " << i;
                }
            }
        }
    }
}

// OpenType layout tables written out by hand: a table is a list of 16-bit values and offsets
// to further tables, which are laid out after it.
struct TOt
{
    std::vector<std::variant<uint16_t, std::shared_ptr<TOt>>> Items;

    QByteArray Bytes() const
    {
        QByteArray out(qsizetype(Items.size()) * 2, 0);
        for (size_t i = 0; i < Items.size(); ++i) {
            uint16_t v = 0;
            if (const auto *value = std::get_if<uint16_t>(&Items[i]))
                v = *value;
            else if (const auto &child = std::get<std::shared_ptr<TOt>>(Items[i])) {
                v = uint16_t(out.size());
                out += child->Bytes();
            }
            out[qsizetype(2 * i)] = char(v >> 8);
            out[qsizetype(2 * i + 1)] = char(v & 0xFF);
        }
        return out;
    }
};
using TOtItem = std::variant<uint16_t, std::shared_ptr<TOt>>;

std::shared_ptr<TOt> Ot(std::initializer_list<TOtItem> items)
{
    auto t = std::make_shared<TOt>();
    t->Items.assign(items);
    return t;
}
std::shared_ptr<TOt> Ot(std::vector<TOtItem> items)
{
    auto t = std::make_shared<TOt>();
    t->Items = std::move(items);
    return t;
}
void AddTag(std::vector<TOtItem> &items, const char *tag)
{
    items.push_back(uint16_t(uint8_t(tag[0]) << 8 | uint8_t(tag[1])));
    items.push_back(uint16_t(uint8_t(tag[2]) << 8 | uint8_t(tag[3])));
}
std::shared_ptr<TOt> Coverage(uint16_t glyph) { return Ot({uint16_t(1), uint16_t(1), glyph}); }
std::shared_ptr<TOt> Classes(std::vector<std::pair<uint16_t, uint16_t>> glyphClasses)
{
    std::sort(glyphClasses.begin(), glyphClasses.end());
    std::vector<TOtItem> items{uint16_t(2), uint16_t(glyphClasses.size())};
    for (const auto &[glyph, c] : glyphClasses)
        items.insert(items.end(), {glyph, glyph, c});
    return Ot(items);
}
std::shared_ptr<TOt> Single(uint16_t from, uint16_t to)
{
    return Ot({uint16_t(1), uint16_t(0), uint16_t(1), Ot({uint16_t(2), Coverage(from), uint16_t(1), to})});
}
// A lookup list, a feature list (tag, lookup indexes) and a script list (script tag, then
// language systems: tag "dflt" for the default one, a required feature index or 0xFFFF, and
// feature indexes) made into a GSUB or GPOS table.
struct TLanguageSystem
{
    const char *Tag;
    uint16_t Required;
    std::vector<uint16_t> Features;
};
QByteArray LayoutTable(const std::vector<std::shared_ptr<TOt>> &lookups,
                       const std::vector<std::pair<const char *, std::vector<uint16_t>>> &features,
                       const std::vector<std::pair<const char *, std::vector<TLanguageSystem>>> &scripts)
{
    std::vector<TOtItem> lookupList{uint16_t(lookups.size())};
    for (const auto &l : lookups)
        lookupList.push_back(l);
    std::vector<TOtItem> featureList{uint16_t(features.size())};
    for (const auto &[tag, indexes] : features) {
        AddTag(featureList, tag);
        std::vector<TOtItem> feature{uint16_t(0), uint16_t(indexes.size())};
        feature.insert(feature.end(), indexes.begin(), indexes.end());
        featureList.push_back(Ot(feature));
    }
    std::vector<TOtItem> scriptList{uint16_t(scripts.size())};
    for (const auto &[tag, systems] : scripts) {
        AddTag(scriptList, tag);
        std::shared_ptr<TOt> defaultSystem;
        std::vector<TOtItem> others;
        for (const TLanguageSystem &system : systems) {
            std::vector<TOtItem> s{uint16_t(0), system.Required, uint16_t(system.Features.size())};
            s.insert(s.end(), system.Features.begin(), system.Features.end());
            if (QByteArray(system.Tag) == "dflt") {
                defaultSystem = Ot(s);
            } else {
                AddTag(others, system.Tag);
                others.push_back(Ot(s));
            }
        }
        std::vector<TOtItem> script{defaultSystem, uint16_t(others.size() / 3)};
        script.insert(script.end(), others.begin(), others.end());
        scriptList.push_back(Ot(script));
    }
    return Ot({uint16_t(1), uint16_t(0), Ot(scriptList), Ot(featureList), Ot(lookupList)})->Bytes();
}

QByteArray NameTable(const QString &family)
{
    const std::pair<uint16_t, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {3, family}, {4, family}, {6, QString(family).remove(QLatin1Char(' '))}};
    QByteArray strings;
    std::vector<TOtItem> items{uint16_t(0), uint16_t(std::size(names)), uint16_t(6 + 12 * std::size(names))};
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text) {
            utf16 += char(c.unicode() >> 8);
            utf16 += char(c.unicode() & 0xFF);
        }
        for (const uint16_t v : {uint16_t(3), uint16_t(1), uint16_t(0x409), id, uint16_t(utf16.size()), uint16_t(strings.size())})
            items.push_back(v);
        strings += utf16;
    }
    return Ot(items)->Bytes() + strings;
}

// A font file made of the given tables.
QByteArray FontFile(const std::map<QByteArray, QByteArray> &tables)
{
    const auto u16 = [](QByteArray &b, uint32_t v) { b += char(v >> 8 & 0xFF); b += char(v & 0xFF); };
    const auto u32 = [&](QByteArray &b, uint32_t v) { u16(b, v >> 16); u16(b, v & 0xFFFF); };
    QByteArray head, body;
    const uint32_t n = uint32_t(tables.size());
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    u32(head, 0x00010000);
    u16(head, n);
    u16(head, power * 16);
    u16(head, log);
    u16(head, n * 16 - power * 16);
    const uint32_t start = 12 + 16 * n;
    for (const auto &[tag, data] : tables) {
        QByteArray padded = data;
        while (padded.size() % 4)
            padded += char(0);
        uint32_t sum = 0;
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += uint32_t(uint8_t(padded[i])) << 24 | uint32_t(uint8_t(padded[i + 1])) << 16 |
                   uint32_t(uint8_t(padded[i + 2])) << 8 | uint32_t(uint8_t(padded[i + 3]));
        head += tag;
        u32(head, sum);
        u32(head, start + uint32_t(body.size()));
        u32(head, uint32_t(data.size()));
        body += padded;
    }
    return head + body;
}

// Liberation Sans (whichever version is installed) with layout tables that shape Latin text
// the ways fonts do: ligatures, contextual forms by glyphs and by classes, forms for one
// language, a required feature, pair positioning; and with features that never fire on plain
// Latin text: an optional stylistic set, contextual forms that need a glyph from another script.
QString ShapingTestFamily()
{
    static const QString family = [] {
        const QRawFont base = QRawFont::fromFont(fonts::MakeFont(Spec("Arial", -11, 0)));
        const auto glyph = [&](char16_t c) { return uint16_t(base.glyphIndexesForString(QString(QChar(c))).value(0)); };
        const uint16_t wide = glyph(u'W');
        const std::vector<std::shared_ptr<TOt>> substitutions = {
            // 0: "fi" becomes one glyph
            Ot({uint16_t(4), uint16_t(0), uint16_t(1),
                Ot({uint16_t(1), Coverage(glyph(u'f')), uint16_t(1),
                    Ot({uint16_t(1), Ot({wide, uint16_t(2), glyph(u'i')})})})}),
            // 1: "x" before "y" takes another form (lookup 2)
            Ot({uint16_t(6), uint16_t(0), uint16_t(1),
                Ot({uint16_t(3), uint16_t(0), uint16_t(1), Coverage(glyph(u'x')), uint16_t(1), Coverage(glyph(u'y')),
                    uint16_t(1), uint16_t(0), uint16_t(2)})}),
            Single(glyph(u'x'), wide),
            // 3: "i" before an omega takes another form (lookup 4)
            Ot({uint16_t(6), uint16_t(0), uint16_t(1),
                Ot({uint16_t(1), Coverage(glyph(u'i')), uint16_t(1),
                    Ot({uint16_t(1), Ot({uint16_t(0), uint16_t(2), glyph(u'\u03A9'), uint16_t(0), uint16_t(1), uint16_t(0),
                                         uint16_t(4)})})})}),
            Single(glyph(u'i'), wide),
            Single(glyph(u'q'), wide), // 5: Turkish form
            Single(glyph(u'a'), wide), // 6: stylistic set
            Single(glyph(u'k'), wide), // 7: required
            // 8: by classes, "v" after "e" takes another form (lookup 9)
            Ot({uint16_t(6), uint16_t(0), uint16_t(1),
                Ot({uint16_t(2), Coverage(glyph(u'v')), Classes({{glyph(u'e'), 1}}), Classes({{glyph(u'v'), 1}}),
                    std::shared_ptr<TOt>(), uint16_t(2), std::shared_ptr<TOt>(),
                    Ot({uint16_t(1), Ot({uint16_t(1), uint16_t(1), uint16_t(1), uint16_t(0), uint16_t(1), uint16_t(0),
                                         uint16_t(9)})})})}),
            Single(glyph(u'v'), wide),
            // 10: by classes, "u" before an omega takes another form (lookup 11)
            Ot({uint16_t(6), uint16_t(0), uint16_t(1),
                Ot({uint16_t(2), Coverage(glyph(u'u')), std::shared_ptr<TOt>(),
                    Classes({{glyph(u'u'), 1}, {glyph(u'\u03A9'), 2}}), std::shared_ptr<TOt>(), uint16_t(2),
                    std::shared_ptr<TOt>(),
                    Ot({uint16_t(1), Ot({uint16_t(0), uint16_t(2), uint16_t(2), uint16_t(0), uint16_t(1), uint16_t(0),
                                         uint16_t(11)})})})}),
            Single(glyph(u'u'), wide),
        };
        const std::vector<TLanguageSystem> systems = {{"dflt", 2, {0, 1, 3, 5}}, {"TRK ", 2, {0, 1, 3, 4, 5}}};
        const QByteArray gsub = LayoutTable(
            substitutions,
            {{"calt", {1, 8, 10}}, {"ccmp", {3}}, {"dlig", {7}}, {"liga", {0}}, {"locl", {5}}, {"ss01", {6}}},
            {{"DFLT", {systems.front()}}, {"latn", systems}});
        // "w" before "o" moves "o" on: pair positioning that is not kerning.
        const std::vector<std::shared_ptr<TOt>> positionings = {
            Ot({uint16_t(2), uint16_t(0), uint16_t(1),
                Ot({uint16_t(1), Coverage(glyph(u'w')), uint16_t(4), uint16_t(0), uint16_t(1),
                    Ot({uint16_t(1), glyph(u'o'), uint16_t(300)})})})};
        const QByteArray gpos = LayoutTable(positionings, {{"dist", {0}}}, {{"DFLT", {{"dflt", 0xFFFF, {0}}}}});

        std::map<QByteArray, QByteArray> tables;
        for (const char *tag : {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx", "loca", "maxp",
                                "post", "prep"})
            if (const QByteArray table = base.fontTable(tag); !table.isEmpty())
                tables[tag] = table;
        const QString name = QStringLiteral("Shaping Test Sans");
        tables["name"] = NameTable(name);
        tables["GSUB"] = gsub;
        tables["GPOS"] = gpos;
        const int id = QFontDatabase::addApplicationFontFromData(FontFile(tables));
        return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

// The advances of a text's glyphs as its characters' own glyphs, side by side.
double AdvanceSum(const QString &text, const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    double sum = 0;
    for (const QPointF &a : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text), QRawFont::SeparateAdvances))
        sum += a.x();
    return sum;
}

double LaidOutAdvance(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    const double advance = line.horizontalAdvance();
    layout.endLayout();
    return advance;
}

} // namespace

// Arial, as charts mostly use it, in every style: whichever Liberation fonts stand in for it,
// no Latin character is shaped, and every answer is QTextLayout's.
TEST(PlainTextWidths, AnsweredLinesEqualTheLaidOutLines)
{
    std::mt19937 random(7);
    TAnswers answers;
    for (const TFontSpec &spec : {Spec("Arial", -11, fsBoldBit), Spec("Arial", -11, 0), Spec("Arial", -13, fsItalicBit),
                                  Spec("Arial", -17, fsBoldBit | fsItalicBit), Spec("Arial", -8, 0),
                                  Spec("Arial", -40, 0), Spec("Courier New", -12, 0), Spec("Times New Roman", -13, 0)}) {
        const QFont font = fonts::MakeFont(spec);
        const auto shaped = textlayout::ShapedLatinCharacters(font);
        ASSERT_TRUE(shaped.has_value()) << font.key().toStdString();
        EXPECT_EQ(QString::fromStdU16String(std::u16string(shaped->begin(), shaped->end())).toStdString(), "")
            << font.key().toStdString();
        ExpectLaidOutLines(font, 1500, random, answers);
        if (HasFatalFailure())
            return;
    }
    // Most questions a chart asks have a certain answer.
    EXPECT_GT(answers.Answered, answers.Asked / 3);
    EXPECT_GT(answers.MultiLine, answers.Answered / 20);
}

// Every installed family whose fonts take the character widths, upright and bold italic: what
// they answer is what QTextLayout lays out, whatever ligatures or other features the font has.
TEST(PlainTextWidths, EveryFontThatTakesTheWidthsMeasuresAsTheLayout)
{
    std::mt19937 random(3);
    QStringList taken;
    for (const QString &family : QFontDatabase::families()) {
        for (const uint8_t style : {uint8_t(0), uint8_t(fsBoldBit | fsItalicBit)}) {
            TFontSpec spec = Spec("", -13, style);
            spec.Name = family;
            const QFont font = fonts::MakeFont(spec);
            if (!textlayout::TPlainTextWidths::For(font))
                continue;
            taken << font.key();
            TAnswers answers;
            ExpectLaidOutLines(font, 120, random, answers);
            if (HasFatalFailure())
                return;
        }
    }
    for (const char *family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_TRUE(taken.join(QLatin1Char('|')).contains(QLatin1String(family))) << family;
}

// Characters a font's tables substitute or move beside other Latin characters are left to
// QTextLayout, so are fonts that kern; characters that only features left off, or a context
// that plain Latin text cannot hold, would change keep their widths.
TEST(PlainTextWidths, FontsThatShapeLatinTextAreLeftToTheLayout)
{
    QFont kerned = fonts::MakeFont(Spec("Arial", -11, 0));
    kerned.setKerning(true);
    EXPECT_FALSE(textlayout::ShapedLatinCharacters(kerned).has_value());
    EXPECT_EQ(textlayout::TPlainTextWidths::For(kerned), nullptr);

    const QString family = ShapingTestFamily();
    ASSERT_FALSE(family.isEmpty());
    TFontSpec spec = Spec("", -13, 0);
    spec.Name = family;
    const QFont font = fonts::MakeFont(spec);
    ASSERT_EQ(QRawFont::fromFont(font).familyName(), family);
    // The test font does shape these texts under QTextLayout.
    for (const char *text : {"fi", "xy", "ev", "wo", "k"})
        EXPECT_NE(LaidOutAdvance(QString::fromLatin1(text), font), AdvanceSum(QString::fromLatin1(text), font)) << text;

    const auto shaped = textlayout::ShapedLatinCharacters(font);
    ASSERT_TRUE(shaped.has_value());
    const QString shapedText = QString::fromStdU16String(std::u16string(shaped->begin(), shaped->end()));
    // The ligature's first letter, the contextual forms' letters, the Turkish form (whatever
    // the locale), the required feature's letter and the positioned pair's first letter.
    EXPECT_EQ(shapedText.toStdString(), "fkqvwx");

    const auto widths = textlayout::TPlainTextWidths::For(font);
    ASSERT_NE(widths, nullptr);
    for (const auto &[text, answered] : std::vector<std::pair<const char *, bool>>{
             {"Griffin", false}, {"Oxygen", false}, {"Howard", false}, {"Kirk", false}, {"Marquez", false},
             {"Steven", false}, {"Lydia Ann", true}, {"Oyama", true}, {"Ruth", true}, {"Bottom", true}}) {
        std::vector<textlayout::TLine> lines;
        EXPECT_EQ(widths->AppendLines(QString::fromLatin1(text), 1e6, false, lines), answered) << text;
    }
    std::mt19937 random(5);
    TAnswers answers;
    ExpectLaidOutLines(font, 400, random, answers);
    EXPECT_GT(answers.Answered, 0);
}

// A chart text measured with and without the character widths: the same lines, widths and
// heights, for wrapped and unwrapped texts of several paragraphs.
TEST(PlainTextWidths, BreakerGivesTheLaidOutLines)
{
    const QFont font = fonts::MakeFont(Spec("Arial", -11, 0));
    std::mt19937 random(11);
    for (int n = 0; n < 400; ++n) {
        QStringList paragraphs;
        for (int p = int(random() % 4); p >= 0; --p)
            paragraphs << RandomParagraph(random);
        const QString text = paragraphs.join(QLatin1Char('\n'));
        for (const double width : {120.0, 200.0, double(random() % 300)}) {
            for (const bool wrap : {true, false}) {
                std::vector<textlayout::TLine> expected;
                for (const QString &p : paragraphs) {
                    auto lines = LaidOut(p, font, width, wrap);
                    if (lines.empty())
                        lines.push_back({QString(), 0.0});
                    expected.insert(expected.end(), lines.begin(), lines.end());
                }
                if (!expected.empty() && expected.back().Text.isEmpty())
                    expected.pop_back();
                const auto lines = textlayout::TLineBreaker(text, font).Break(width, wrap);
                ASSERT_EQ(lines.size(), expected.size()) << text.toStdString();
                for (size_t i = 0; i < lines.size(); ++i) {
                    EXPECT_EQ(lines[i].Text, expected[i].Text);
                    EXPECT_EQ(lines[i].Width, expected[i].Width) << text.toStdString();
                }
            }
        }
    }
}
