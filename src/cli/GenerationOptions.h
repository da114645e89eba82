#pragma once
// The companion's chart options on the command line, shared by the commands that import or
// generate: `--profile FILE.orp` reads an import profile, `--option KEY=VALUE` sets one value.
// Both may be given several times and apply in the order given, so an option after a profile
// overrides the profile's value.
//
// KEY is a key of the settings file, compared without regard to case:
//   - the import options of section Prefs, Stamp and Dates: BoxStyle, BoxColor, BoxLineStyle,
//     BoxLineWidth, BoxLineColor, ImpWrap, ImpAlign, ImpTextWidth, LinkLength, NormalLine*,
//     MarrLine*, ProbLine*, IgnoreBlank, OPSep, OPFormat, OPZeros;
//   - ImportFormat0 ... ImportFormat4 (the whole format) and Stamp (the box text), with the
//     two characters "\n" between lines;
//   - fonts as NamesFont.Name, NamesFont.Size, NamesFont.Colour, NamesFont.Style (e.g.
//     "Bold,Italic"), NamesFont.Script, likewise DetailsFont.* and MarriageFont.*;
//   - the root selection keys PSFVert, PSFCentre, PSFCWidth, PSFGens, PSFAllGen, PSFPerson,
//     PSFMarriage, PSFPics, PSFPicMax, PSFPicFlag, PSFFullSize, PSFMarrLine, PSFGroup,
//     PSFStats, PSFDups, PSFBox, PSFJoin, PSFPrivate, PSFProbable, PSFPriv.
// Yes/no values: Y, N, yes, no, true, false, 1, 0. Colours: "r,g,b". A value the settings
// file would silently replace by a default (a number out of range, a word not known) is an
// error here, so that a typing mistake never goes unnoticed.
#include "generate/GenerationRun.h"
#include "generate/ImportOptions.h"

#include <QString>
#include <QStringList>

struct TGenerationOptions
{
    TImportOptions Import = DefaultImportOptions();
    TRootOptions Root;
};

// One KEY=VALUE. False with `error` set ("unknown option: KEY", "bad value for KEY: ...");
// `options` is then unchanged.
bool ApplyGenerationOption(const QString &keyValue, TGenerationOptions &options, QString &error);
// Reads an import profile (or settings file) over options.Import; false with `error` set.
bool ApplyGenerationProfile(const QString &file, TGenerationOptions &options, QString &error);

// Takes every `--profile FILE` and `--option KEY=VALUE` out of `args` and applies them in
// order; the other arguments are left in `rest`, in order, for the command to read. False
// with `error` set at the first one that fails (or lacks its value).
bool ParseGenerationOptions(const QStringList &args, TGenerationOptions &options, QStringList &rest, QString &error);

// True when `keyValue` names a key this parser knows (whatever its value).
bool IsGenerationOptionKey(const QString &keyValue);
