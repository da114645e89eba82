#pragma once
// The editor's busy state (the main window's progress bar and abort button) as the core's
// progress interface, for core work such as the GEDCOM import that knows no editor.
#include "chart/ChartEditor.h"
#include "platform/Progress.h"

class TEditorProgress final : public TProgress
{
public:
    explicit TEditorProgress(TChartEditor &editor) : Editor(editor) {}
    void Begin(int64_t maximum, const QString &caption, bool abortable) override
    {
        Editor.BeginBusy(maximum, caption, abortable);
    }
    bool Step() override { return Editor.StepBusy(); }
    void End() override { Editor.EndBusy(); }

private:
    TChartEditor &Editor;
};
