#include "cli/CliChart.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "output/PrintPages.h"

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

bool ParsePageBlock(const QString &text, TPageBlock &block)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0)
            return false;
    }
    block = TPageBlock{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
    return true;
}

void WriteJson(QTextStream &out, const QJsonObject &object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    out.flush();
}
