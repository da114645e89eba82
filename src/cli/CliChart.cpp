#include "cli/CliChart.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

int LoadChartForCli(const QString &path, TChartEditor &editor, TChartReadResult &result,
                    QTextStream &err)
{
    QString message;
    const int code = ReadChartFile(path, editor, result, &message);
    if (code != rcRead) {
        // Refusals are JSON too, for callers that parse what the command says.
        const QJsonObject refusal{{QStringLiteral("error"), message}, {QStringLiteral("code"), code}};
        err << QJsonDocument(refusal).toJson(QJsonDocument::Compact) << "\n";
        err.flush();
    }
    return code;
}

TRectI ChartExtent(const std::vector<TChartElement *> &elements)
{
    if (elements.empty())
        return {};
    TRectI r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TChartElement *e : elements) {
        r.left = std::min(r.left, e->ExtentLeft());
        r.top = std::min(r.top, e->ExtentTop());
        r.right = std::max(r.right, e->ExtentRight());
        r.bottom = std::max(r.bottom, e->ExtentBottom());
    }
    return r;
}
