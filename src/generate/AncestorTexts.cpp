/*
 * Builds the texts of one ancestor chart run. The constructor picks a link expander (the editor's
 * own when its linked text source is one, otherwise a private one) and starts its run. It copies
 * the privacy, blank-line and date settings of the request into the expander and measures spacing
 * units from the fonts. Every add method funnels into AddText, which fills one data-text request,
 * hands it to AddDataText and copies the advanced y and right extent back to the caller. The
 * destructor closes the expander, so texts can be added only while this object lives.
 */
#include "generate/AncestorTexts.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "data/FamilyDatabase.h"
#include "generate/TreePlacement.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>

TLinkExpander &TAncestorTexts::ExpanderOf(TChartEditor &editor, std::unique_ptr<TLinkExpander> &own)
{
    // The editor's source is used only when it really is a TLinkExpander. Otherwise a new expander
    // is parked in `own`, which is why OwnExpander is declared before Expander: it must already
    // exist when this initializer runs.
    if (auto *window = dynamic_cast<TLinkExpander *>(editor.LinkedTextSource))
        return *window;
    own = std::make_unique<TLinkExpander>();
    return *own;
}

TAncestorTexts::TAncestorTexts(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request,
                               int databaseIndex)
    : Editor(editor), Root(request.Root), Options(request.Options), Expander(ExpanderOf(editor, OwnExpander))
{
    Expander.BeginRun();
    // A database index is passed on only for a linked request; -1 marks an unlinked one, which
    // also decides whether the temporary folder below is set.
    DbIndex = request.Linked ? databaseIndex : -1;
    // Privacy exists only in a linked database.
    Expander.ImportSettings.PrivacyLimit = request.Linked ? Root.PrivacyLevel : INT_MAX;
    Expander.ImportSettings.KeepBirthsPrivate = request.Linked && Root.KeepBirthsPrivate;
    Expander.ImportSettings.IgnoreBlankLines = Options.IgnoreBlank;
    Expander.ImportSettings.OutputFormat = Options.OutputDate;
    // Only an unlinked run over temporary tables points the expander's temp folder at that
    // database's name.
    if (DbIndex < 0 && tables.IsTemporary())
        Expander.TempFolder = tables.DatabaseName();

    Style.Brush = ImportBrush(Options);
    Style.Pen = Options.NormalLine;
    Style.Alignment = Options.ImpAlign;
    Style.WordWrap = Options.ImpWrap;
    Style.WrapWidth = Options.ImpTextWidth;

    const int names = fonts::Metrics(fonts::MakeFont(Options.NamesFont)).LineHeight();
    const int details = fonts::Metrics(fonts::MakeFont(Options.DetailsFont)).LineHeight();
    // Example: a names line height of 18 and a details line height of 14 give H = 18. The clamp
    // keeps a zero or huge measure from making a zero or oversized step.
    H = std::clamp(std::max(names, details), 1, 999);
    const QFontMetrics wm(fonts::MakeFont(Options.DetailsFont));
    // Like H, the "WW" measures are kept at least 1.
    WWWidth = std::max(1, wm.horizontalAdvance(QStringLiteral("WW")));
    WWHeight = std::max(1, wm.height());
}

TAncestorTexts::~TAncestorTexts() { Expander.Close(); }

TChartText *TAncestorTexts::AddText(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right,
                                    const TFontSpec &font, int code, const QString &format, const QString &table)
{
    TDataTextRequest r;
    r.Group = group;
    r.X = x;
    r.Y = y;
    r.Downward = downward;
    r.RightExtent = right;
    r.Font = font;
    r.Code = code;
    r.Format = format;
    r.TableName = table;
    r.DbIndex = DbIndex;
    // AddDataText may advance r.Y and r.RightExtent. They are copied back only when it succeeds,
    // so a failed add leaves the caller's y and right as they were.
    if (!AddDataText(Editor, Expander, Style, r))
        return nullptr;
    y = r.Y;
    right = r.RightExtent;
    // The new text is taken to be the group's last child, so AddDataText must append what it
    // creates.
    return static_cast<TChartText *>(group->Children.back());
}

bool TAncestorTexts::AddData(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right,
                             const TFontSpec &font, int code, int dataType)
{
    // The format is read from Options.Formats at dataType. Person data types link to the "People"
    // table and all other types link to "Families".
    return AddText(group, x, y, downward, right, font, code, JoinFormat(Options.Formats[size_t(dataType)]),
                   DataTypeIsPerson(dataType) ? QStringLiteral("People") : QStringLiteral("Families"));
}

TChartText *TAncestorTexts::AddLiteral(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right,
                                       const TFontSpec &font, const QString &text)
{
    // Code -1 with no table makes AddText show the text as given.
    return AddText(group, x, y, downward, right, font, -1, text, QString());
}

void TAncestorTexts::AddDuplicateMark(TChartGroup *group, int64_t x, int64_t &y, bool downward, int64_t &right)
{
    // The names font is copied and recoloured. The pen gets the same red only when a text was
    // actually created.
    TFontSpec red = Options.NamesFont;
    red.Colour = RGBColour(255, 0, 0);
    if (TChartText *t = AddLiteral(group, x, y, downward, right, red, QStringLiteral("Duplicate")))
        t->Pen.Colour = red.Colour;
}

void TAncestorTexts::AddPersonTexts(TChartGroup *group, int64_t x, int64_t &y, int64_t &right, int person)
{
    AddData(group, x, y, true, right, Options.NamesFont, person, dtName);
    // The details start at the y the name advanced to, so they stack directly below it.
    if (Root.PersonDetails)
        AddData(group, x, y, true, right, Options.DetailsFont, person, dtPersonDetails);
}

int ReleaseToChart(TChartEditor &editor, TChartGroup *group, bool asGroup, bool select)
{
    // An empty group adds nothing and is deleted, so the caller must not touch it after the call.
    if (group->Children.empty()) {
        delete group;
        return 0;
    }
    std::vector<TChartElement *> released;
    // A group of one member is dissolved even when asGroup is set.
    if (asGroup && group->Children.size() > 1) {
        released.push_back(group);
    } else {
        // The children are copied out, then released from the group before it is deleted, so they
        // outlive the delete and pass to the editor.
        released = group->Children;
        group->ReleaseChildren(false);
        delete group;
    }
    for (TChartElement *e : released) {
        editor.AddElement(e);
        if (select)
            e->Select(false, true);
    }
    // Example: a group of three texts gives 1 with asGroup set and 3 without it.
    return int(released.size());
}
