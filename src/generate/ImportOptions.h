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
#include <optional>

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

// Reads the options from an INI file; a missing key takes its default. An ImpAlign that is not
// 1, 2 or 3 keeps the alignment `options` had; values out of range are pulled into range.
void ReadImportOptions(const TIniFile &ini, TImportOptions &options);
// Writes every key, keeping the keys of other sections.
void WriteImportOptions(const TImportOptions &options, TIniFile &ini);

// The same on a file. Reading a file that is missing or unreadable answers false with `error`
// set and leaves `options` as they were. Writing keeps the file's other keys and replaces the
// file at once (a temporary file renamed over it); on failure the old file is untouched.
bool ReadImportOptionsFile(const QString &path, TImportOptions &options, QString *error = nullptr);
bool WriteImportOptionsFile(const TImportOptions &options, const QString &path, QString *error = nullptr);

// ImpAlign 1 left, 2 centre, 3 right <-> the text element's 0 left, 1 right, 2 centre. A
// value that is not one of them answers nullopt.
std::optional<uint8_t> AlignmentOfImpAlign(int impAlign);
int ImpAlignOfAlignment(uint8_t alignment);

// The options' date layout of the output date list (OPFormat) as a DateFormat: index 0 to 12,
// anything else 6; a separator other than one character a blank.
DateFormat OutputDateFormat(int opFormat, const QString &opSep, bool opZeros);

// The brush of generated texts and boxes: BoxStyle 1 to 8 (FDiag, Cross, DiagCross, BDiag,
// Horiz, Vert, Clear, Solid) in BoxColor; another style is solid.
TBrushSpec ImportBrush(const TImportOptions &options);
