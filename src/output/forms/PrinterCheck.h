#pragma once
// Checking the page setup against the selected printer: paper, extents, resolution and the
// area the printer cannot print on. Printing into a PDF file needs no check.
class QPrinter;
class TPageSetup;

// Reads the printer's resolution and unprintable margins into the page setup and lists what
// the printer will not do; when there is anything, asks the user whether to go on (with a
// "Page setup" button unless the dialog is already open). Answers whether to go on. The
// printer's own orientation and paper are put back afterwards.
bool SetPrinterDependant(TPageSetup &setup, QPrinter &printer, bool dialogOpen,
                         bool *openPageSetup = nullptr);
