/*
 * Turns the program's arguments into one request, keeps the recent-files list with the latest
 * first and no case-insensitive duplicates, and converts between the view scale S and the zoom
 * percent, which is 100 / S, for the zoom box, the status bar and the mouse wheel. The functions
 * share no state and work only on the values passed in.
 */
#include "app/ViewerLogic.h"

#include "chart/ChartTypes.h"
#include "messages/MessageCatalogue.h"

#include <algorithm>
#include <cmath>

TCommandLine ParseCommandLine(const QStringList &args)
{
    TCommandLine cl;
    if (args.isEmpty() || args.first().isEmpty())
        return cl;
    // A first argument that does not start with '-' is opened as a chart, and any later arguments
    // are ignored.
    if (!args.first().startsWith(QLatin1Char('-'))) {
        cl.Action = TCommandLine::OpenChart;
        cl.File = args.first();
        return cl;
    }
    // The last argument is never read as an option, because it is the file. For example, {"-a",
    // "-p12", "tree.ged"} gives ChartKind 1, RootNumber 12 and an import of tree.ged.
    for (int i = 0; i + 1 < args.size(); ++i) {
        const QString option = args[i].trimmed().toLower();
        // Only the first two characters count, so "-ancestral" acts as "-a". A later option of the
        // same kind overrides an earlier one.
        const QString head = option.left(2);
        if (head == QLatin1String("-d"))
            cl.ChartKind = 0;
        else if (head == QLatin1String("-a"))
            cl.ChartKind = 1;
        else if (head == QLatin1String("-w"))
            cl.ChartKind = 2;
        else if (head == QLatin1String("-o"))
            cl.ReaderFlag = true;
        else if (head == QLatin1String("-p")) {
            bool ok = false;
            const int n = option.mid(2).trimmed().toInt(&ok);
            cl.RootNumber = ok ? n : -1;
        }
    }
    // An import needs a chart-kind option, so "-o x.ged" alone leaves the action as None.
    if (args.size() > 1 && cl.ChartKind >= 0) {
        cl.Action = TCommandLine::ImportGedcom;
        cl.File = args.last();
    }
    return cl;
}

static int IndexOfPath(const QStringList &list, const QString &path)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(path, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecentFilesAdd(QStringList &list, const QString &path)
{
    const int at = IndexOfPath(list, path);
    // A new path goes first and the oldest entries are dropped past MaxRecentFiles. A path already
    // in the list moves to the front and keeps its stored spelling.
    if (at < 0) {
        list.prepend(path);
        while (list.size() > MaxRecentFiles)
            list.removeLast();
    } else if (at > 0) {
        list.move(at, 0);
    }
}

void RecentFilesRemove(QStringList &list, const QString &path)
{
    const int at = IndexOfPath(list, path);
    if (at >= 0)
        list.removeAt(at);
}

QString RecentFileCaption(int n, const QString &path)
{
    // Older settings may hold Windows paths: split on both separators.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // When the path has no separator, cut is -1 and the whole path is kept.
    QString name = path.mid(cut + 1);
    // The "&" is doubled so Qt shows it literally instead of using it as a mnemonic, which leaves
    // the leading "&n" as the only accelerator.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(n).arg(name);
}

static QString ThreeDecimals(double v) { return QString::number(v, 'f', 3); }

QString GetNextZoomPercent(bool zoomIn, float S)
{
    // At S = 1 the percent is 100. Zooming in falls in {100,149} and gives "150", and zooming out
    // falls in {81,100} and gives "80". At 400 % zooming in finds no step and returns empty.
    const double percent = 100.0 / double(S);
    const long p = std::lround(percent);
    struct TStep { long from, to; const char *text; };
    static const TStep inSteps[] = {{1, 9, "10"},    {10, 19, "20"},   {20, 49, "50"},
                                    {50, 79, "80"},  {80, 99, "100"},  {100, 149, "150"},
                                    {150, 199, "200"}, {200, 399, "400"}};
    static const TStep outSteps[] = {{2, 10, "1"},    {11, 20, "10"},   {21, 50, "20"},
                                     {51, 80, "50"},  {81, 100, "80"},  {101, 150, "100"},
                                     {151, 200, "150"}, {201, 400, "200"}};
    for (const TStep &s : zoomIn ? inSteps : outSteps)
        if (p >= s.from && p <= s.to)
            return QString::fromLatin1(s.text);
    // This is reached only when p rounds to 0, that is below 0.5 %. For example, S = 400 gives
    // 0.25, which doubles to "0.500".
    if (zoomIn && percent < 1)
        return ThreeDecimals(2 * percent);
    // The zoom-out table starts at 2, so p of 0 or 1 halves instead. For example, 1.2 % gives
    // "0.600", and the result never goes below MinZoomPercent.
    if (!zoomIn && percent < 2)
        return ThreeDecimals(std::max(percent / 2, MinZoomPercent));
    return QString();
}

QString GetNewZoomPercent(float S) { return ThreeDecimals(100.0 / double(S)); }

bool ParseZoomPercent(const QString &text, double &percent)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // On failure percent is left untouched.
    if (!ok || !std::isfinite(v) || v < MinZoomPercent || v > MaxZoomPercent)
        return false;
    percent = v;
    return true;
}

QString ZoomStatusText(float S)
{
    const double percent = 100.0 / double(S);
    // For example, S = 3 gives "33" and S = 400 gives "0.250".
    const QString number = percent >= 1 ? QString::number(std::lround(percent)) : ThreeDecimals(percent);
    return MiscText[22] + number + QLatin1Char('%');
}

float WheelScale(float S, int delta)
{
    // A positive delta lowers S, which zooms in. One notch of 120 moves S by 0.06, so 1.0 becomes
    // 0.94. Only the lower limit is applied.
    return std::max(MinZoomScale, float(S - float(delta) / 2000.0f));
}
