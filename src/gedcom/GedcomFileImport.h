#pragma once
// The main window's GEDCOM import: prepares the temporary database (or reuses it when it
// already holds the same file), runs the import (replacing what the database held, in one
// transaction) and hands over to chart generation.
#include "gedcom/GedcomImport.h"

#include <functional>

class TFamilyTables;

// What the window remembers between imports of one run.
struct TGedcomSession
{
    QString LastGedcomPath;   // the file the temporary database holds; empty at start
    QString PreviousFile;     // the previous import: file name and tree kind
    int PreviousTreeKind = -1;
    QString PicturesFolder;
};
TGedcomSession &GedcomSession();

// Chart generation from the loaded data (tree kind 0 descendant, 1 ancestral, 2 wheel; root
// person code or -1).
using TExtractTree = std::function<void(int treeKind, int rootCode)>;

// Answers whether the data is ready (loaded now or reused). result, when given, receives the
// import's counts.
// A file that is not GEDCOM, and an error file that cannot be written, are reported in the
// message dialog; the progress, when given, shows the import and lets the user abort it.
bool ImportGEDCOMFile(const QString &path, int treeKind, int rootCode, bool interactive, TFamilyTables &tables,
                      const QString &tempFolder, const QString &errorFile, TGedImportOptions options,
                      TGedImportUi *ui, const TExtractTree &extractTree, TGedImportResult *result = nullptr,
                      TProgress *progress = nullptr);
