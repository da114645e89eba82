#pragma once
// The page settings and preferences a chart file carries besides its elements. The reader
// fills a fresh record and hands it over only when the whole file has been read.
#include <QString>
#include <cstdint>

struct TChartFileSettings
{
    // Margins and footer distance, tenths of a millimetre.
    int32_t MarginLeft = 254, MarginTop = 254, MarginRight = 254, MarginBottom = 254;
    int32_t FooterDistance = 100;
    QString FooterText;
    bool IncludeRevision = false;
    bool WithDate = false;
    int32_t FooterPosition = 0; // 0 left, 1 centre, 2 right
    bool IncludePageNumbers = false;
    QString PageNumberText;
    int32_t PageNumberPosition = 0; // 0 left, 1 centre, 2 right
    QString PaperName = QStringLiteral("A4");
    int32_t PaperWidth = 2100, PaperHeight = 2970; // tenths of a millimetre
    bool Portrait = true;
    // From files before version 300: the printer paper code stood where the name stands now.
    int32_t OldPaperCode = 0;
    bool HasOldPaperCode = false;
    bool AutoUpdateText = false;
    QString ImageFolder;
    int32_t GridX = 10, GridY = 10;
    // Selected page block: first column, first row, last column, last row; -1 when none.
    int32_t SelFirstCol = -1, SelFirstRow = 0, SelLastCol = 0, SelLastRow = 0;
};
