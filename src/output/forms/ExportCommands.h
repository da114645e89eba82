#pragma once
// "&Metafile..." and "&Bitmap..." of the Export menu: a save dialog, then the selection
// written as an enhanced metafile or a BMP file (output/SelectionExport.h) in the busy state.
#include <QString>

class QWidget;
class TChartEditor;

// The folder the last export went to, offered by the next save dialog of the run.
struct TExportMemory
{
    QString Folder;
};

// Each answers whether a file was written; a failure has been shown to the user.
bool Metafile1Click(TChartEditor &editor, QWidget *parent, TExportMemory &memory);
bool Bitmap1Click(TChartEditor &editor, QWidget *parent, TExportMemory &memory);

// What the commands do once the file is chosen: the export in the busy state, a failure shown
// to the user with its reason. Answers whether the file was written.
bool ExportMetafileTo(TChartEditor &editor, const QString &path);
bool ExportBitmapTo(TChartEditor &editor, const QString &path);
