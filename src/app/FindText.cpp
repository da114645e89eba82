// Find text: the find dialog of the main window and the search through the chart's elements,
// downwards from the element after the last one found.
#include "app/DrawingArea.h"
#include "app/MainForm.h"
#include "app/forms/FindTextForm.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

// Makes the find dialog on first use and keeps it, with its FindRequested signal wired to
// FindTextDialogFind. Each opening sets FindPosition back to 0, so the search starts again at the
// first element, and selects the field's text so that typing replaces it.
void TMainForm::Findtext1Click()
{
    if (!FindTextForm) {
        FindTextForm = new TFindTextForm(this);
        connect(FindTextForm, &TFindTextForm::FindRequested, this, &TMainForm::FindTextDialogFind);
        // Beside the main window's top-right corner, inside it.
        FindTextForm->adjustSize();
        // Subtracting (width + 30, -60) from the top-right corner puts the dialog's left edge
        // width + 30 pixels left of that corner and its top 60 pixels lower; a 300-pixel-wide
        // dialog at corner (1000, 100) lands at (670, 160).
        FindTextForm->move(geometry().topRight() - QPoint(FindTextForm->width() + 30, -60));
    }
    FindPosition = 0;
    FindTextForm->show();
    FindTextForm->raise();
    FindTextForm->activateWindow();
    FindTextForm->FindEdit->setFocus();
    FindTextForm->FindEdit->selectAll();
}

void TMainForm::FindTextDialogFind()
{
    // A running operation refuses the search with a beep instead of moving the view under it.
    if (Busy) {
        QApplication::beep();
        return;
    }
    FinishEditingText();
    const QString text = FindTextForm->Text();
    // A changed text restarts at the first element; the same text goes on after the last element
    // found.
    if (text != LastSearchText) {
        FindPosition = 0;
        LastSearchText = text;
    }
    FindTextFromHere();
}

// Whether an element holds the text; its found area in `found`. Whole words are looked for in
// the texts themselves, within groups too.
static bool FindInElement(TChartElement *e, const QString &text, bool matchCase, bool wholeWords,
                          TRectI &found)
{
    int32_t left = 0, top = 0, width = 0, height = 0;
    // Without whole words, the element does the search itself and the needle is upper-cased when
    // case is ignored. Right and bottom are summed in 64 bits before narrowing.
    if (!wholeWords) {
        const QString needle = matchCase ? text : text.toUpper();
        if (!e->FindText(needle, matchCase, left, top, width, height))
            return false;
        found = {left, top, int32_t(int64_t(left) + width), int32_t(int64_t(top) + height)};
        return true;
    }
    // A group matches through its first matching child, whose area becomes `found`.
    if (auto *group = dynamic_cast<TChartGroup *>(e)) {
        for (TChartElement *child : group->Children)
            if (FindInElement(child, text, matchCase, wholeWords, found))
                return true;
        return false;
    }
    auto *t = dynamic_cast<TChartText *>(e);
    if (!t || text.isEmpty())
        return false;
    // The look-behind and look-ahead forbid a word character on either side, and the escape makes
    // the text literal: "cat" matches in "a cat." but not in "concat".
    const QRegularExpression word(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(text) +
                                      QStringLiteral("(?!\\w)"),
                                  matchCase ? QRegularExpression::UseUnicodePropertiesOption
                                            : QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::UseUnicodePropertiesOption);
    if (!word.match(t->Text).hasMatch())
        return false;
    // The area found is the whole text element's box, not the word's place within it.
    found = {t->Left, t->Top, int32_t(int64_t(t->Left) + t->Width),
             int32_t(int64_t(t->Top) + t->Height)};
    return true;
}

bool TMainForm::FindTextFromHere()
{
    const QString text = FindTextForm ? FindTextForm->Text() : LastSearchText;
    const bool matchCase = FindTextForm && FindTextForm->MatchCase();
    const bool wholeWords = FindTextForm && FindTextForm->WholeWords();
    const auto &elements = Elements();
    // FindPosition moves past each element before its test, so the next call starts after a hit.
    // After the last element it stays at the end, and later searches fail until it is reset.
    while (FindPosition < elements.size()) {
        TChartElement *e = elements[FindPosition++];
        TRectI found;
        if (!FindInElement(e, text, matchCase, wholeWords, found))
            continue;
        // Centres the found box: OX = left - (area width × S - w) / 2. With S = 2, a
        // 400-pixel-wide area and w = 100, that gives left - 350, then clamped to 0 and at most
        // INT32_MAX.
        const double S = Draw.S;
        const int64_t w = int64_t(found.right) - found.left, h = int64_t(found.bottom) - found.top;
        Draw.OX = int32_t(std::clamp<int64_t>(
            R(found.left - (DrawingAreaWidget->width() * S - w) / 2), 0, INT32_MAX));
        Draw.OY = int32_t(std::clamp<int64_t>(
            R(found.top - (DrawingAreaWidget->height() * S - h) / 2), 0, INT32_MAX));
        ClampViewOrigin();
        // A new origin moves every element's bounds and a single selection's handles, so they are
        // refreshed before the repaint.
        for (TChartElement *el : elements)
            el->UpdateBounds();
        if (SelectionList.size() == 1 && SelectionList.front()->Element)
            SelectionList.front()->Element->PlaceHandles();
        InvalidateDrawingArea();
        return true;
    }
    ShowHelpMessage(FillMessage(MsgText[5], text), MsgInfo[5], MsgDo[5], 0, mbOK, mkInformation);
    return false;
}
