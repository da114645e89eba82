#pragma once
// The default page settings of new charts in the settings file: [Page] for the page setup,
// [Prefs] for the preferences a chart file carries (auto-update, picture folder, grid and the
// selected pages).
class TIniFile;
class TPageSetup;
struct TChartFileSettings;

// Reads the defaults, keeps every value within its range, resets the cell size to 700 x 700
// and validates without a printer (showing nothing).
void ReadPageDefaults(const TIniFile &ini, TPageSetup &setup, TChartFileSettings &prefs,
                      int screenDpiX, int screenDpiY);
void WritePageDefaults(TIniFile &ini, const TPageSetup &setup, const TChartFileSettings &prefs);
