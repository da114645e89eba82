// The main window's side of the exports: the PDF of the selected pages, the metafile and bitmap
// of the selection, and prepare to send. Each builds what its command needs and hands over.
#include "app/MainForm.h"

#include "chart/ChartFileIO.h"
#include "output/forms/PrepareCommand.h"

void TMainForm::PDFfile1Click()
{
    TPdfCommandContext c;
    c.Editor = this;
    c.Setup = &PageSetup;
    c.Parent = this;
    c.Block = SelectedPageBlock(ChartSettings);
    c.FooterFont = Settings.FooterFont;
    c.Options = &Settings.Pdf;
    c.TempFolder = Folders.TempFolder;
    c.StartFolder = Settings.ChartDir.isEmpty() ? Folders.DocumentsFolder : Settings.ChartDir;
    c.FinishEditing = [this] { FinishEditingText(); };
    c.SelectPagesTool = [this] { SelectPagesTool(); };
    ::PDFfile1Click(c, PdfMemory);
    UpdateCommandStates();
}

void TMainForm::Metafile1Click()
{
    ::Metafile1Click(*this, this, ExportMemory);
}

void TMainForm::Bitmap1Click()
{
    ::Bitmap1Click(*this, this, ExportMemory);
}

void TMainForm::Preparetosend1Click()
{
    TPrepareCommandContext c;
    c.Editor = this;
    c.Settings = &Settings;
    c.Parent = this;
    c.ChartFile = CurrentChartFile;
    c.FinishEditing = [this] { FinishEditingText(); };
    // The copy is the chart as it stands; the chart keeps its file name, undo steps and state.
    c.SaveChartCopy = [this](const QString &path) {
        PageSetup.ToChartSettings(ChartSettings);
        return SaveChartFile(path);
    };
    ::Preparetosend1Click(c);
}
