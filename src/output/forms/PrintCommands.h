#pragma once
// The print commands of the main window, which only has to call these: "&Print.." with its
// print dialog and checks, "P&rint setup...", and printing a block on a configured QPrinter
// (shared with the companion).
#include "chart/ChartTypes.h"
#include "output/PrintPages.h"

#include <functional>

class QPrinter;
class QWidget;
class TChartEditor;
class TPageSetup;

// What the commands need from the main window.
struct TPrintCommandContext
{
    TChartEditor *Editor = nullptr;
    TPageSetup *Setup = nullptr;
    QPrinter *Printer = nullptr;
    QWidget *Parent = nullptr;
    TPageBlock Block;               // the selected pages
    TFontSpec FooterFont;           // the Preferences' footer font
    bool FullSizeImages = true;     // the printer prints pictures from their source files
    // Closes the in-place editor, keeping its text.
    std::function<void()> FinishEditing;
    // "Page select": turns page breaks on and selects the select-pages tool.
    std::function<void()> SelectPagesTool;
    // Opens the page setup dialog.
    std::function<void()> OpenPageSetup;
};

// The copies chosen last time, offered again (0 until the first run).
struct TPrintMemory
{
    int Copies = 0;
};

// "&Print..": asks for the pages when none are selected, shows the print dialog, checks the
// page setup against the printer and the orientation, and prints. Answers what happened.
TPrintOutcome Print1Click(TPrintCommandContext &context, TPrintMemory &memory);
// "P&rint setup...": closes the in-place editor and shows the printer dialog; answers true
// when the user accepted it.
bool Printsetup1Click(TPrintCommandContext &context);

// Prints the block on a printer (or into a PDF file through a QPrinter in PDF mode) whose
// page setup checks have run: sets the job title and the copy count the driver makes, and
// aborts the job when the run is aborted.
TPrintResult PrintOnPrinter(TChartEditor &editor, const TPageSetup &setup, const TPageBlock &block,
                            QPrinter &printer, int copies, bool collate, const TFontSpec &footerFont,
                            bool fullSizeImages);

// Tells the user that the selected pages hold nothing to print.
void ShowNothingToPrint();
// Tells the user to select pages first (`what` is "print" or "export"); the "Page select"
// button runs `selectPagesTool`.
void AskToSelectPages(const QString &what, const std::function<void()> &selectPagesTool);
