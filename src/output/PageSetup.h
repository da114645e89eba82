#pragma once
// The page setup of a chart: paper, orientation, margins, footer, page numbers, print order and
// blank pages, and the page grid derived from them. A chart is printed at its natural size, so
// the chart plane is cut into cells the size of the paper's printable area.
#include "chart/ChartTypes.h"
#include "output/PaperList.h"

#include <QString>

struct TChartFileSettings;

enum TPageAlign : int { paLeft = 0, paCentre = 1, paRight = 2 };

// Which value a failed validation is about, so a dialog can focus its box.
enum class TPageField { None, LeftMargin, TopMargin, RightMargin, BottomMargin, FooterDistance, Width, Height };

class TPageSetup
{
public:
    explicit TPageSetup(TPaperList &papers) : Papers(&papers) {}

    TPaperList *Papers;

    // ---- what the user sets (lengths in tenths of a millimetre) ----
    bool Inches = false; // how lengths are shown and typed
    int32_t LeftMargin = 254, TopMargin = 254, RightMargin = 254, BottomMargin = 254;
    int32_t FooterDistance = 178;
    bool Footer = true; // "Include revision"
    QString FooterText = QStringLiteral("Rev:");
    bool UseDate = true;
    int FooterAlign = paRight;
    bool Number = true;
    QString NumberText = QStringLiteral("Page");
    int NumberAlign = paLeft;
    int PaperIndex = DefaultPaperIndex;
    bool Portrait = true;
    bool AcrossThenDown = true; // print order
    bool PrintBlank = false;

    // ---- derived by the validations ----
    int32_t PageWidth = 2101, PageHeight = 2969; // as oriented
    int DeviceDpiX = 96, DeviceDpiY = 96;
    int32_t UnprintableLeft = 0, UnprintableTop = 0, UnprintableRight = 0, UnprintableBottom = 0;
    int32_t CellWidth = 700, CellHeight = 700; // chart units

    // The selected paper's size as oriented.
    int32_t OrientedWidth() const;
    int32_t OrientedHeight() const;
    // Entry 0's size is the typed one; user-defined sizes stay within 1 ... 50800.
    void SetCustomSize(int32_t width, int32_t height);

    // Checks a typed custom size: each side from 0 to 200 inches (messages 29 and 30).
    bool CheckTypedSize(int32_t width, int32_t height, bool showMessages,
                        TPageField *badField = nullptr) const;

    // Checks the settings and computes the page grid for a screen of the given resolution.
    // On failure shows the message (when asked), names the field and changes nothing.
    bool SetNonPrinterDependant(int screenDpiX, int screenDpiY, bool showMessages,
                                TPageField *badField = nullptr);
    // For PDF output: the device is the screen, with no unprintable margins.
    void SetPrinterDependantPDF(int screenDpiX, int screenDpiY);

    // The footer and the page numbers never share a position.
    bool FooterAlignAllowed(int align) const { return !(Number && NumberAlign == align); }
    bool NumberAlignAllowed(int align) const { return !(Footer && FooterAlign == align); }

    // Page cell (column, row) in chart units.
    TRectI PageRect(int column, int row) const;
    // Columns and rows of the grid from (0, 0) that covers everything up to (right, bottom).
    void GridCovering(int32_t right, int32_t bottom, int &columns, int &rows) const;

    // To and from the settings a chart file carries.
    void FromChartSettings(const TChartFileSettings &s);
    void ToChartSettings(TChartFileSettings &s) const;
};
