#pragma once
// The window-free rules of the main window: the command line, the recent-files list and the
// zoom steps. Kept apart from the widgets so they can be checked without a window.
#include <QString>
#include <QStringList>

// ---- command line ----
struct TCommandLine
{
    enum TAction { None, OpenChart, ImportGedcom };
    TAction Action = None;
    QString File;        // the chart or the GEDCOM file
    int ChartKind = -1;  // 0 descendant, 1 ancestral, 2 wheel
    int RootNumber = -1; // "-p<number>"; -1 when absent or not a number
    bool ReaderFlag = false; // "-o"
};

// Parses the program's arguments (without the program name).
TCommandLine ParseCommandLine(const QStringList &args);

// ---- recent files ----
inline constexpr int MaxRecentFiles = 6;

// Puts a path first (paths compare without regard to case); the list keeps at most six.
void RecentFilesAdd(QStringList &list, const QString &path);
// Removes a path if present.
void RecentFilesRemove(QStringList &list, const QString &path);
// The caption of entry n: "&n name", the name without its folder, "&" doubled.
QString RecentFileCaption(int n, const QString &path);

// ---- zoom ----
inline constexpr float MinZoomScale = 0.25f;     // 400 %
inline constexpr float MaxZoomScale = 99999.0f;  // zoom-out commands stop here
inline constexpr double MinZoomPercent = 0.001;
inline constexpr double MaxZoomPercent = 400.0;

// The next zoom step from scale S, as the zoom box shows it; empty when there is none.
QString GetNextZoomPercent(bool zoomIn, float S);
// 100 / S with three decimals.
QString GetNewZoomPercent(float S);
// The zoom box's text as a percent within the limits; false for anything else.
bool ParseZoomPercent(const QString &text, double &percent);
// The status-bar text: "Zoom:" + percent rounded (or with three decimals below 1 %) + "%".
QString ZoomStatusText(float S);
// The scale after one wheel movement of `delta` (120 a notch); never below 0.25.
float WheelScale(float S, int delta);
