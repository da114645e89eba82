// Saving the chart (Save, Save as) and the question asked before a modified chart is
// discarded.
#include "app/MainForm.h"
#include "app/SaveQuestion.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

bool TMainForm::SaveChart(const QString &path)
{
    PageSetup.ToChartSettings(ChartSettings);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = History.SaveChartWithUndo(path);
    QApplication::restoreOverrideCursor();
    return ok;
}

// A failed save has told the user why (the chart file writer does) and leaves the chart
// modified; a successful one shows the file's name and clears the modified state.
bool TMainForm::SaveCurrentChart()
{
    FinishEditingText();
    if (CurrentChartFile.isEmpty())
        return SaveChartAs();
    if (!SaveChart(CurrentChartFile))
        return false;
    ShowChartFileName();
    UpdateCommandStates();
    return true;
}

bool TMainForm::SaveChartAs()
{
    FinishEditingText();
    // An untitled chart is saved into the folder charts are opened from.
    const QString start = CurrentChartFile.isEmpty() ? Settings.ChartDir : CurrentChartFile;
    QFileDialog dialog(this, QStringLiteral("Save as"), start, QStringLiteral("Orrimber charts (*.orc);;All files (*)"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("orc"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().first();
    if (!SaveChart(path))
        return false;
    CheckAddFileName(path);
    CurrentChartFile = path;
    ShowChartFileName();
    UpdateCommandStates();
    return true;
}

void TMainForm::Save1Click()
{
    SaveCurrentChart();
}

void TMainForm::Saveas1Click()
{
    SaveChartAs();
}

// Whether the current chart may be discarded: an unmodified chart may; a modified one only
// when the user saves it (successfully) or discards the changes.
bool TMainForm::PromptToSave()
{
    FinishEditingText();
    if (!ChartModified)
        return true;
    switch (AskSaveChanges(this, CurrentChartFile)) {
    case TSaveAnswer::Save:
        return SaveCurrentChart();
    case TSaveAnswer::Discard:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}
