/*
 * Converts text between its stored CR LF form and the editor's LF form, builds the QTextOption the
 * editor uses, and breaks editor text into display lines. BreakLines makes a TLineBreaker, which
 * splits the text on LF into paragraphs once. Each Break call first tries TPlainTextWidths, when
 * the font has one, using a survey kept for each paragraph. Otherwise it lays the paragraph out
 * with a QTextLayout that is kept for that paragraph and reused for every width. LineWidth
 * measures a single line, unwrapped, after TrimRight.
 */
#include "chart/TextLayout.h"

#include "chart/ChartTypes.h"
#include "chart/PlainTextWidths.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextLine>

namespace textlayout {

QString ToEditorText(const QString &stored)
{
    // Text without any CR is returned as it is. With CRs, "a\r\nb\rc" becomes "a\nb\nc".
    if (!stored.contains(QLatin1Char('\r')))
        return stored;
    // CR LF and a lone CR each become LF, in one pass.
    QString s(stored.size(), Qt::Uninitialized);
    // The output can never be longer than the input, since a CR or a CR LF each yields one LF. So
    // the buffer is sized to the input and cut afterwards to what was written.
    QChar *out = s.data();
    const QChar *in = stored.constData(), *end = in + stored.size();
    while (in != end) {
        const QChar c = *in++;
        if (c == u'\r') {
            *out++ = u'\n';
            if (in != end && *in == u'\n')
                ++in;
        } else {
            *out++ = c;
        }
    }
    s.truncate(out - s.constData());
    return s;
}

QString ToStoredText(const QString &edited)
{
    QString s = edited;
    // Separators and CR LF all become LF first, so the last step turns every line break into
    // exactly one CR LF; without the CR LF step an existing CR LF would end up as CR CR LF. For
    // example, "a\r\nb\nc" gives "a\nb\nc" and then "a\r\nb\r\nc".
    s.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    s.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

QTextOption Option(bool wordWrap, uint8_t alignment)
{
    QTextOption o;
    o.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Any alignment value other than 1 or 2 gives left alignment.
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == 1)
        a = Qt::AlignRight;
    else if (alignment == 2)
        a = Qt::AlignHCenter;
    o.setAlignment(a);
    return o;
}

int WrapAllowance(const QFont &font)
{
    const int maxWidth = QFontMetrics(font).maxWidth();
    // For a maxWidth of 20, a roman font gives R(4.0) + 5 and an italic one gives R(8.0) + 5.
    return (font.italic() ? R(maxWidth / 2.5) : R(maxWidth / 5.0)) + 5;
}

std::vector<TLine> BreakLines(const QString &editorText, const QFont &font, double wrapWidth,
                              bool wordWrap)
{
    return TLineBreaker(editorText, font).Break(wrapWidth, wordWrap);
}

TLineBreaker::TLineBreaker(const QString &editorText, const QFont &font)
    : Font(font), Paragraphs(editorText.split(QLatin1Char('\n'))), Widths(TPlainTextWidths::For(font))
{
    // Surveys exist only when the font has character widths, and Break indexes them only in that
    // case.
    Layouts.resize(size_t(Paragraphs.size()));
    if (Widths)
        Surveys.resize(size_t(Paragraphs.size()));
}

TLineBreaker::~TLineBreaker() = default;

QTextLayout &TLineBreaker::Layout(qsizetype paragraph)
{
    auto &layout = Layouts[size_t(paragraph)];
    if (!layout) {
        layout = std::make_unique<QTextLayout>(Paragraphs.at(paragraph), Font);
        layout->setCacheEnabled(true); // keeps the shaped text between layouts
    }
    return *layout;
}

std::vector<TLine> TLineBreaker::Break(double wrapWidth, bool wordWrap)
{
    std::vector<TLine> lines;
    lines.reserve(size_t(Paragraphs.size()));
    const QTextOption option = Option(wordWrap, 0);
    // A negative wrap width is taken as 0. Unwrapped text gets a width of 1e7 pixels, the same
    // value TPlainTextWidths uses for unwrapped text.
    const double width = wordWrap ? std::max(0.0, wrapWidth) : 1e7;
    for (qsizetype p = 0; p < Paragraphs.size(); ++p) {
        const QString &paragraph = Paragraphs.at(p);
        if (Widths) {
            auto &survey = Surveys[size_t(p)];
            // Each paragraph is surveyed once, and that survey is reused for every later width.
            if (!survey)
                survey = Widths->Survey(paragraph);
            // A false result appends nothing, so the layout below adds the paragraph's lines
            // instead.
            if (Widths->AppendLines(paragraph, width, wordWrap, lines, &*survey))
                continue;
        }
        QTextLayout &layout = Layout(p);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            lines.push_back({paragraph.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
        }
        layout.endLayout();
        // An empty paragraph still gives one empty line, so each line break in the text keeps its
        // line.
        if (paragraph.isEmpty() && layout.lineCount() == 0)
            lines.push_back({QString(), 0.0});
    }
    // Only one final empty line is dropped: "a\n" splits into the paragraphs "a" and "", and the
    // result lists "a" alone.
    if (!lines.empty() && lines.back().Text.isEmpty())
        lines.pop_back();
    return lines;
}

double LineWidth(const QString &line, const QFont &font)
{
    const QString t = TrimRight(line);
    if (t.isEmpty())
        return 0.0;
    QTextLayout layout(t, font);
    layout.setTextOption(Option(false, 0));
    layout.beginLayout();
    QTextLine l = layout.createLine();
    double w = 0;
    if (l.isValid()) {
        l.setLineWidth(1e7);
        w = l.naturalTextWidth();
    }
    layout.endLayout();
    return w;
}

QString TrimRight(const QString &s)
{
    // Only spaces and tabs count as blanks here.
    int n = s.size();
    while (n > 0 && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QLatin1Char('\t')))
        --n;
    return s.left(n);
}

} // namespace textlayout
