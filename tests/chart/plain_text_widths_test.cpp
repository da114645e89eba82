// Lines measured from character widths against the same lines laid out by QTextLayout.
#include "chart/FontMapping.h"
#include "chart/PlainTextWidths.h"
#include "chart/TextLayout.h"

#include <QFontInfo>
#include <QTextLayout>
#include <QTextLine>
#include <gtest/gtest.h>
#include <random>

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

} // namespace

// Wherever the character widths answer, they give the line QTextLayout gives, to the 64th of
// a pixel, at widths around the text's own width, where a line just fits or just wraps.
TEST(PlainTextWidths, AnsweredLinesEqualTheLaidOutLines)
{
    std::mt19937 random(7);
    int asked = 0, answered = 0, multiLine = 0;
    for (const TFontSpec &spec : {Spec("Arial", -11, fsBoldBit), Spec("Arial", -11, 0), Spec("Arial", -13, fsItalicBit),
                                  Spec("Arial", -17, fsBoldBit | fsItalicBit), Spec("Arial", -8, 0),
                                  Spec("Arial", -40, 0), Spec("Courier New", -12, 0)}) {
        const QFont font = fonts::MakeFont(spec);
        SCOPED_TRACE(font.key().toStdString());
        const auto widths = textlayout::TPlainTextWidths::For(font);
        ASSERT_NE(widths, nullptr);
        for (int n = 0; n < 1500; ++n) {
            const QString paragraph = RandomParagraph(random);
            const auto unwrapped = LaidOut(paragraph, font, 0, false);
            const double natural = unwrapped.empty() ? 0.0 : unwrapped.front().Width;
            for (const double width : {natural, std::ceil(natural), std::ceil(natural) + 1, std::floor(natural),
                                       natural - 1, natural * 0.6, natural * 0.3, 0.0, 1e6, double(random() % 400),
                                       double(random() % 120)}) {
                for (const bool wrap : {true, false}) {
                    ++asked;
                    std::vector<textlayout::TLine> lines;
                    if (!widths->AppendLines(paragraph, width, wrap, lines)) {
                        ASSERT_TRUE(lines.empty());
                        continue;
                    }
                    ++answered;
                    multiLine += lines.size() > 1;
                    auto expected = LaidOut(paragraph, font, width, wrap);
                    if (expected.empty())
                        expected.push_back({QString(), 0.0});
                    const std::string what =
                        QStringLiteral("'%1' at %2%3").arg(paragraph).arg(width).arg(wrap ? "" : " unwrapped").toStdString();
                    const auto show = [](const std::vector<textlayout::TLine> &ls) {
                        QString r;
                        for (const auto &l : ls)
                            r += QStringLiteral("[%1] %2  ").arg(l.Text).arg(l.Width);
                        return r.toStdString();
                    };
                    ASSERT_EQ(lines.size(), expected.size()) << what << "\n  got " << show(lines) << "\n  expected " << show(expected);
                    for (size_t i = 0; i < lines.size(); ++i) {
                        ASSERT_EQ(lines[i].Text, expected[i].Text) << what << " line " << i;
                        ASSERT_EQ(lines[i].Width, expected[i].Width) << what << " line " << i;
                    }
                }
            }
        }
    }
    // Most questions a chart asks have a certain answer.
    EXPECT_GT(answered, asked / 3);
    EXPECT_GT(multiLine, answered / 20);
}

// Fonts that substitute glyphs (ligatures, local forms) or kern are left to QTextLayout.
TEST(PlainTextWidths, FontsThatShapeLatinTextAreLeftToTheLayout)
{
    QFont kerned = fonts::MakeFont(Spec("Arial", -11, 0));
    kerned.setKerning(true);
    EXPECT_FALSE(textlayout::PlacesByAdvances(kerned));
    EXPECT_TRUE(textlayout::PlacesByAdvances(fonts::MakeFont(Spec("Arial", -11, 0))));
    // Liberation Serif carries local forms and DejaVu Sans ligatures.
    for (const char *family : {"Liberation Serif", "DejaVu Sans"}) {
        const QFont font(QString::fromLatin1(family));
        if (QFontInfo(font).family() == QLatin1String(family)) {
            EXPECT_FALSE(textlayout::PlacesByAdvances(font)) << family;
        }
    }
    EXPECT_EQ(textlayout::TPlainTextWidths::For(kerned), nullptr);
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
