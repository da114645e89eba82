#pragma once
// The program's window until the full main window lands: it shows a sample chart drawn by the
// chart model at 100 %.
#include "chart/ChartEditor.h"

#include <QMainWindow>

class TViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    TViewerWindow();
    ~TViewerWindow() override;

private:
    TChartEditor EditorState;
};
