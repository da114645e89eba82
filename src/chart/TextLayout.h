#pragma once
// Line breaking of text elements. The in-place editor and Measure break lines with the same
// QTextLayout settings, so the lines a text shows on the chart are the lines the user saw
// while editing it.
#include "chart/PlainTextWidths.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextOption>
#include <memory>
#include <optional>
#include <vector>

class QTextLayout;

namespace textlayout {

// Stored texts break lines with CR LF; Qt editors use "\n".
QString ToEditorText(const QString &stored);
QString ToStoredText(const QString &edited);

// Wrap mode and alignment (0 left, 1 right, 2 centre) as the editor's document uses them.
QTextOption Option(bool wordWrap, uint8_t alignment);

// How much wider than its wrap width the editor is: the memo's borders and margins.
int WrapAllowance(const QFont &font);

struct TLine
{
    QString Text;      // as shown, trailing blanks at a wrap point included
    double Width = 0;  // without trailing blanks
};

// The display lines of an editor text at a wrap width in pixels of the font. A final empty
// line (the text ends with a line break) is not listed, as a memo's line list leaves it out.
std::vector<TLine> BreakLines(const QString &editorText, const QFont &font, double wrapWidth,
                              bool wordWrap);


// The same lines for one text at several wrap widths: a paragraph of plain Latin text in a
// font that places its glyphs by their advances is measured from its characters' widths;
// any other is shaped once and only broken again for each width.
class TLineBreaker
{
public:
    TLineBreaker(const QString &editorText, const QFont &font);
    ~TLineBreaker();
    TLineBreaker(const TLineBreaker &) = delete;
    TLineBreaker &operator=(const TLineBreaker &) = delete;
    std::vector<TLine> Break(double wrapWidth, bool wordWrap);

private:
    QTextLayout &Layout(qsizetype paragraph);

    QFont Font;
    QStringList Paragraphs;
    std::shared_ptr<TPlainTextWidths> Widths;
    std::vector<std::optional<TPlainTextWidths::TParagraph>> Surveys; // made when first needed
    std::vector<std::unique_ptr<QTextLayout>> Layouts; // made when first needed
};

// Width of one line of text without its trailing blanks.
double LineWidth(const QString &line, const QFont &font);

// Removes trailing blanks.
QString TrimRight(const QString &s);

} // namespace textlayout
