#pragma once
// A chart shaped like a large generated descendant tree: rows of couples, each couple a group
// of two person texts (name and dates) joined by a marriage line, and a line from each couple
// down to each of its children's couples in the next row. Used by the view-speed benchmarks
// and by the tests that need many grouped elements.
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"

#include <QString>

namespace familygrid {

inline constexpr int32_t CoupleStep = 540, RowStep = 140, PersonWidth = 170;

// Adds `rows` x `across` couples (two texts each) to the editor's chart. The texts are laid
// out once per distinct wording shape and copied, so a chart of 100,000 texts builds quickly.
inline void Generate(TChartEditor &ed, int rows, int across)
{
    TChartText probe(0);
    probe.Text = QStringLiteral("Firstname Middlename SURNAME [P00000]\r\nb. 12 Mar 1850, d. 1 Jan 1920");
    probe.TextWidth = PersonWidth;
    probe.WordWrap = 0;
    probe.Measure();
    std::vector<TChartGroup *> previous, current;
    for (int r = 0; r < rows; ++r) {
        current.clear();
        // Rows shift a little, as packed branches do, so lines are not all vertical.
        const int32_t shift = (r % 3) * 60;
        for (int c = 0; c < across; ++c) {
            const int32_t left = c * CoupleStep + shift, top = r * RowStep;
            auto *g = new TChartGroup(0);
            for (int k = 0; k < 2; ++k) {
                auto *t = new TChartText(0);
                const int person = (r * across + c) * 2 + k;
                t->Text = QStringLiteral("Firstname Middlename SURNAME [P%1]\r\nb. %2 Mar 18%3, d. 1 Jan 19%4")
                              .arg(person, 5, 10, QLatin1Char('0'))
                              .arg(1 + person % 28, 2, 10, QLatin1Char('0'))
                              .arg(person % 90 + 10)
                              .arg(person % 80 + 10);
                t->Lines = t->Text.split(QStringLiteral("\r\n"));
                t->Left = left + k * (probe.Width + 40);
                t->Top = top;
                t->TextWidth = probe.TextWidth;
                t->Width = probe.Width;
                t->Height = probe.Height;
                t->SetUnrotatedCorners();
                t->Link = {-1, QStringLiteral("People"), person, QStringLiteral("<Name>"), 1};
                t->Group = g;
                g->Children.push_back(t);
            }
            auto *marriage = new TChartLine(0);
            marriage->X1 = left + probe.Width;
            marriage->X2 = left + probe.Width + 40;
            marriage->Y1 = marriage->Y2 = top + probe.Height / 2;
            marriage->Pen.Width = 1;
            marriage->UpdateBounds();
            marriage->Group = g;
            g->Children.push_back(marriage);
            g->RecalcBounds();
            ed.AddElement(g);
            if (r > 0) {
                TChartGroup *parent = previous[size_t(c)];
                auto *line = new TChartLine(0);
                line->X1 = parent->Left + probe.Width + 20;
                line->Y1 = parent->Top + probe.Height;
                line->X2 = left + probe.Width + 20;
                line->Y2 = top;
                line->Pen.Width = 1;
                line->UpdateBounds();
                parent->AttachLine(line, true);
                g->AttachLine(line, false);
                ed.AddElement(line);
            }
            current.push_back(g);
        }
        previous = current;
    }
}

} // namespace familygrid
