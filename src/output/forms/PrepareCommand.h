#pragma once
// "Prepare to send...": the dialog, then the run that fills the folder.
#include "output/PrepareToSend.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TChartEditor;
struct TSettings;

// What the command needs from the main window.
struct TPrepareCommandContext
{
    TChartEditor *Editor = nullptr;
    TSettings *Settings = nullptr;
    QWidget *Parent = nullptr;
    QString ChartFile;  // the current chart's file; empty while untitled
    // Closes the in-place editor, keeping its text.
    std::function<void()> FinishEditing;
    // Writes the chart to a path as a save does, without taking that path as the chart's file.
    std::function<bool(const QString &path)> SaveChartCopy;
};

// Shows the dialog and, on OK, prepares the folder. Answers what the run did, or nothing when
// the dialog was cancelled.
std::optional<TPrepareOutcome> Preparetosend1Click(TPrepareCommandContext &context);

// The input box for an untitled chart's name ("Chart name required"); empty when cancelled.
QString AskChartName(QWidget *parent);
