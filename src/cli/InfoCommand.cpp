// orrimber info CHART.orc: what a chart file holds, as JSON.
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "cli/ElementsList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Tallies elements by their numeric Kind, counting those nested inside groups as well, along with
// the lines joined at both ends.
struct TCounts
{
    // Indexed by element kind 0 to 5, in the order of the names RunInfo prints: shape, line, text,
    // group, picture, arc. An element of a higher kind is not counted here.
    int Kind[6] = {0, 0, 0, 0, 0, 0};
    int JoinedBothEnds = 0;
};

// Recurses into groups, so a group counts itself and each of its children. For example, one group
// holding three shapes adds 1 to group and 3 to shape.
void Count(const std::vector<TChartElement *> &list, TCounts &c)
{
    for (const TChartElement *e : list) {
        if (e->Kind < 6)
            ++c.Kind[e->Kind];
        if (e->Kind == ekLine) {
            // The cast relies on every ekLine element being a TChart1D.
            auto *line = static_cast<const TChart1D *>(e);
            // A line attached to a box at only one end is not counted as a join.
            if (line->StartBox && line->EndBox)
                ++c.JoinedBothEnds;
        }
        if (e->Kind == ekGroup)
            Count(static_cast<const TChartGroup *>(e)->Children, c);
    }
}

// Copies the page settings as they were read, without converting units. The margins are in left,
// top, right, bottom order.
QJsonObject PageSettingsJson(const TChartFileSettings &s)
{
    QJsonObject o;
    o[QStringLiteral("margins")] = QJsonArray{s.MarginLeft, s.MarginTop, s.MarginRight, s.MarginBottom};
    o[QStringLiteral("footerDistance")] = s.FooterDistance;
    o[QStringLiteral("footerText")] = s.FooterText;
    o[QStringLiteral("includeRevision")] = s.IncludeRevision;
    o[QStringLiteral("withDate")] = s.WithDate;
    o[QStringLiteral("footerPosition")] = s.FooterPosition;
    o[QStringLiteral("includePageNumbers")] = s.IncludePageNumbers;
    o[QStringLiteral("pageNumberText")] = s.PageNumberText;
    o[QStringLiteral("pageNumberPosition")] = s.PageNumberPosition;
    o[QStringLiteral("paper")] = s.PaperName;
    o[QStringLiteral("paperSize")] = QJsonArray{s.PaperWidth, s.PaperHeight};
    o[QStringLiteral("portrait")] = s.Portrait;
    o[QStringLiteral("autoUpdateText")] = s.AutoUpdateText;
    o[QStringLiteral("pictureFolder")] = s.ImageFolder;
    o[QStringLiteral("grid")] = QJsonArray{s.GridX, s.GridY};
    return o;
}

int RunInfo(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files = args;
    // --elements may stand anywhere and may be repeated; every copy is removed. What remains must
    // be exactly one argument, the chart file.
    const bool withElements = files.removeAll(QStringLiteral("--elements")) > 0;
    if (files.size() != 1) {
        err << "usage: orrimber info CHART.orc [--elements]\n";
        err.flush();
        return 64;
    }
    TChartEditor editor;
    TScopedEditor scope(editor);
    TChartReadResult result;
    // Any result other than rcRead becomes the command's exit code.
    const int code = LoadChartForCli(files[0], editor, result, err);
    if (code != rcRead)
        return code;

    TCounts counts;
    Count(editor.Elements(), counts);
    QJsonObject elements;
    // Counts only top-level elements, so it can be smaller than the sum of the kind counts, which
    // include group members.
    elements[QStringLiteral("total")] = int(editor.Elements().size());
    const char *names[6] = {"shape", "line", "text", "group", "picture", "arc"};
    for (int k = 0; k < 6; ++k)
        elements[QLatin1String(names[k])] = counts.Kind[k];
    QJsonArray links;
    for (const TDBLink *l : editor.DbLinks())
        links.append(QJsonObject{{QStringLiteral("Path"), l->Path}, {QStringLiteral("UseCount"), l->UseCount}});
    // The bounds cover all elements of the chart.
    const TRectI b = ChartExtent(editor.Elements());
    const TChartFileSettings &s = editor.ChartSettings;

    QJsonObject o;
    o[QStringLiteral("version")] = result.Version;
    o[QStringLiteral("dpi")] = QJsonArray{result.FileDpiX, result.FileDpiY};
    o[QStringLiteral("links")] = links;
    o[QStringLiteral("elements")] = elements;
    o[QStringLiteral("joins")] = counts.JoinedBothEnds;
    o[QStringLiteral("bounds")] = QJsonArray{b.left, b.top, b.right, b.bottom};
    o[QStringLiteral("pageSettings")] = PageSettingsJson(s);
    o[QStringLiteral("selectedPages")] = QJsonArray{s.SelFirstCol, s.SelFirstRow, s.SelLastCol, s.SelLastRow};
    // The full element list is added only when --elements was given.
    if (withElements)
        o[QStringLiteral("elements_list")] = ElementsListJson(editor.Elements());
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}

} // namespace

extern const TCliCommand InfoCommand = {"info", "info CHART.orc [--elements]", RunInfo};
