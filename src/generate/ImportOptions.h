#pragma once
// The import options: the visual styles and text formats every generated chart uses. One set
// is current; it is kept in the settings file and in named import profiles ("<name>.orp" in
// the user settings folder), with the same keys in both.
#include "data/GenDate.h"
#include "generate/DataFormat.h"
#include "platform/IniFile.h"
#include "platform/StyleTypes.h"

#include <QString>
#include <QStringList>
#include <array>

struct TImportOptions
{
    // Boxes and text backgrounds: BoxStyle 1..8 = FDiag, Cross, DiagCross, BDiag, Horiz,
    // Vert, Clear, Solid.
    int BoxStyle = 8;
    TColour BoxColor = clWhite;
    TPenSpec BoxLine{psSolidCode, {0, 0, 0}, 1, clBlack};

    // Generated texts
    bool ImpWrap = true;
    uint8_t ImpAlign = 0;    // the text element's code: 0 left, 1 right, 2 centre
    int ImpTextWidth = 200;  // 10 ... 10000
    int LinkLength = 1;      // connecting lines, in spacing units, 1 ... 10000

    TFontSpec NamesFont, DetailsFont, MarriageFont;  // defaults: DefaultImportOptions

    TPenSpec NormalLine{psSolidCode, {0, 0, 0}, 1, clBlack};
    TPenSpec MarrLine{psDashCode, {0, 0, 0}, 1, clBlack};
    TPenSpec ProbLine{psDashDotCode, {0, 0, 0}, 1, clBlack};

    // The statistics box, line by line ("%s" not expanded: the defaults already carry the
    // version digit).
    QStringList Stamp;

    // Output dates of "~D" texts and descriptions: OPFormat, OPSep, OPZeros.
    DateFormat OutputDate{6, u' ', 0};

    // The current format of each data type, as its lines.
    std::array<QStringList, DataTypeCount> Formats;
    bool IgnoreBlank = true;

    friend bool operator==(const TImportOptions &, const TImportOptions &) = default;
};

// Every default: Arial 8 black (names bold), the two stamp lines, the standard formats.
TImportOptions DefaultImportOptions();

// Reads the options from an INI file; a missing key keeps its default.
void ReadImportOptions(const TIniFile &ini, TImportOptions &options);
// Writes every key, keeping the keys of other sections.
void WriteImportOptions(const TImportOptions &options, TIniFile &ini);
