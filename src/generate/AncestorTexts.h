#pragma once
// The texts the ancestor charts place for one person or family: the import options turned
// into text styles and fonts, the spacing units measured from the fonts, and data texts and
// literal texts added to a group.
#include "generate/DataText.h"
#include "generate/GenerationRun.h"
#include "generate/LinkExpander.h"

#include <memory>

class TChartEditor;
class TChartGroup;
class TChartText;
class TFamilyTables;

class TAncestorTexts
{
public:
    TAncestorTexts(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request, int databaseIndex);
    ~TAncestorTexts();
    TAncestorTexts(const TAncestorTexts &) = delete;
    TAncestorTexts &operator=(const TAncestorTexts &) = delete;

private:
    std::unique_ptr<TLinkExpander> OwnExpander; // made before Expander, which may refer to it

public:
    TChartEditor &Editor;
    const TRootOptions &Root;
    const TImportOptions &Options;
    // The window's expander when it has one (its replacements apply), else one of our own; it
    // is closed when the texts are done.
    TLinkExpander &Expander;
    TDataTextStyle Style;
    int DbIndex = -1;
    // Line height H (the larger of the names and details fonts' line heights, 1 to 999), and
    // the width and height of "WW" in the details font.
    int H = 1, WWWidth = 1, WWHeight = 1;

    // A data text of a person ("People") or family ("Families") in the format of dataType;
    // false when nothing was created.
    bool AddData(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right, const TFontSpec &font,
                 int code, int dataType);
    // A text shown as given, unlinked.
    TChartText *AddLiteral(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right,
                           const TFontSpec &font, const QString &text);
    // The red "Duplicate" mark in the names font.
    void AddDuplicateMark(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right);
    // "Name", then "Person details" when they are on, stacked downward from y.
    void AddPersonTexts(TChartGroup *group, int64_t x, int64_t &y, int64_t &right, int person);

private:
    // A text of `format` stacked from y: linked to record `code` of `table`, or shown as given
    // when code is -1. None when nothing was created.
    TChartText *AddText(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right,
                        const TFontSpec &font, int code, const QString &format, const QString &table);
    static TLinkExpander &ExpanderOf(TChartEditor &editor, std::unique_ptr<TLinkExpander> &own);
};

// Hands a finished group of a generated chart to the chart, selected when `select` is set: with
// "Group tree elements" on as a group (a group of one member as that member alone), otherwise
// member by member; an empty group is freed. Answers the number of top-level elements added.
int ReleaseToChart(TChartEditor &editor, TChartGroup *group, bool asGroup, bool select);
