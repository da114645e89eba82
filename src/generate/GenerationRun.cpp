#include "generate/GenerationRun.h"

#include "platform/SettingsModel.h"

QString ChartKindWords(int kind)
{
    switch (kind) {
    case ckAncestral: return QStringLiteral("ancestral tree");
    case ckWheel: return QStringLiteral("wheel chart");
    default: return QStringLiteral("descendant tree");
    }
}

TRootOptions RootOptionsFromSettings(const TSettings &s)
{
    TRootOptions o;
    o.Vertical = s.PSFVert;
    o.Centre = s.PSFCentre;
    o.CircleExtraWidth = s.PSFCWidth;
    o.Generations = s.PSFGens;
    o.AllGenerations = s.PSFAllGen;
    o.PersonDetails = s.PSFPerson;
    o.MarriageDetails = s.PSFMarriage;
    o.Pictures = s.PSFPics;
    o.PictureMax = s.PSFPicMax;
    o.PrintFlagOnly = s.PSFPicFlag;
    o.FullSize = s.PSFFullSize;
    o.MultiMarriageLines = s.PSFMarrLine;
    o.Group = s.PSFGroup;
    o.Statistics = s.PSFStats;
    o.FlagDuplicates = s.PSFDups;
    o.Boxed = s.PSFBox;
    o.JoinLines = s.PSFJoin;
    o.KeepBirthsPrivate = s.PSFPrivate;
    o.ShowProbable = s.PSFProbable;
    o.PrivacyLevel = s.PSFPriv;
    return o;
}

void StoreRootOptions(const TRootOptions &o, TSettings &s)
{
    s.PSFVert = o.Vertical;
    s.PSFCentre = o.Centre;
    s.PSFCWidth = o.CircleExtraWidth;
    s.PSFGens = o.Generations;
    s.PSFAllGen = o.AllGenerations;
    s.PSFPerson = o.PersonDetails;
    s.PSFMarriage = o.MarriageDetails;
    s.PSFPics = o.Pictures;
    s.PSFPicMax = o.PictureMax;
    s.PSFPicFlag = o.PrintFlagOnly;
    s.PSFFullSize = o.FullSize;
    s.PSFMarrLine = o.MultiMarriageLines;
    s.PSFGroup = o.Group;
    s.PSFStats = o.Statistics;
    s.PSFDups = o.FlagDuplicates;
    s.PSFBox = o.Boxed;
    s.PSFJoin = o.JoinLines;
    s.PSFPrivate = o.KeepBirthsPrivate;
    s.PSFProbable = o.ShowProbable;
    s.PSFPriv = o.PrivacyLevel;
}

// The layouts replace this placeholder; until then every run is refused with a message.
TGenerationOutcome RunGeneration(TChartEditor &, TFamilyTables &, const TGenerationRequest &request, int,
                                 TGenerationHost &)
{
    TGenerationOutcome outcome;
    outcome.Message = QStringLiteral("Charts of the kind \"%1\" cannot be generated yet.").arg(ChartKindWords(request.Kind));
    return outcome;
}
