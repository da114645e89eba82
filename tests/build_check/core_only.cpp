// Linked against orrimber_core alone, with every object of the library pulled in: if any core
// code used QtWidgets or the windows' library, this program would not link. It also runs: it
// draws a chart element and reads a date without a window.
#include "chart/ChartEditor.h"
#include "chart/ChartShape.h"
#include "data/GenDate.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TChartEditor editor;
    TScopedEditor scope(editor);
    auto *box = new TChartShape(0);
    box->Width = 40;
    box->Height = 20;
    editor.AddElement(box);

    EncodeDayNumber(1, 1, 1900, true, box->Left);
    int day = 0, month = 0, year = 0;
    bool ad = false;
    if (!DecodePlainDayNumber(box->Left, day, month, year, ad) || day != 1 || month != 1 || year != 1900) {
        std::fputs("date arithmetic failed\n", stderr);
        return 1;
    }
    std::puts("core without windows: ok");
    return 0;
}
