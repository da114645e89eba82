#pragma once
// "PDF file...": asks for the pages when none are selected, shows the export dialog and writes
// the file through the page loop. The main window only builds the context and calls this.
#include "output/PdfExport.h"
#include "output/forms/PrintCommands.h"
#include "platform/SettingsModel.h"

#include <QString>
#include <functional>

// What the command needs from the main window.
struct TPdfCommandContext
{
    TChartEditor *Editor = nullptr;
    TPageSetup *Setup = nullptr;
    QWidget *Parent = nullptr;
    TPageBlock Block;          // the selected pages
    TFontSpec FooterFont;      // the Preferences' footer font
    TPdfSettings *Options = nullptr; // the settings' PDF section, updated after OK
    QString TempFolder;        // the user's private temporary folder
    QString StartFolder;       // the first folder the dialog offers
    // Closes the in-place editor, keeping its text.
    std::function<void()> FinishEditing;
    // "Page select": turns page breaks on and selects the select-pages tool.
    std::function<void()> SelectPagesTool;
    // Opens the written file with the desktop's PDF viewer ("&Launch"); tests replace it.
    std::function<void(const QString &)> OpenFile;
};

// What the dialog keeps from one export to the next while the program runs; the passwords
// are never written to the settings file.
struct TPdfMemory
{
    QString Folder;
    QString FileName = QStringLiteral("*.pdf");
    int FilterIndex = 0;
    TPdfPasswords Passwords;
};

// Runs the command; answers what happened (failures have been shown to the user).
TPdfExportResult PDFfile1Click(TPdfCommandContext &context, TPdfMemory &memory);
