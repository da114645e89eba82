/*
 * Checks printed PDF output by running the poppler command-line tools as child processes.
 * HavePoppler tells whether both tools are on the search path. PdfInfo reads the page count and
 * the first page size from pdfinfo's text. RasterPdf renders every page to PNG files and loads
 * them back, and InkBounds then measures where the dark pixels of such a page lie. Check
 * HavePoppler first: when the tools are missing, the other helpers give zeroed or empty results
 * rather than failing.
 */
#pragma once
// Looking at printed PDF files: page count and size from pdfinfo, pages as images from
// pdftoppm (poppler-utils).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

struct TPdfInfo
{
    int Pages = 0;
    double WidthPt = 0, HeightPt = 0;
};

inline TPdfInfo PdfInfo(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // A run still going after 30 seconds is read as it stands. A pdfinfo that is missing or fails
    // leaves the text empty, so every field stays 0.
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    TPdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        info.Pages = pages.captured(1).toInt();
    // Only the first match is taken. For example, "Page size: 595.276 x 841.89 pts" gives a width
    // of 595.276 and a height of 841.89.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (size.hasMatch()) {
        info.WidthPt = size.captured(1).toDouble();
        info.HeightPt = size.captured(2).toDouble();
    }
    return info;
}

// Every page of the file at the given resolution, in order.
inline std::vector<QImage> RasterPdf(const QString &pdf, int dpi, const QString &prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(60000);
    const QFileInfo base(prefix);
    // Pages are found by the pattern prefix-*.png and sorted by name. This keeps page order only
    // while the page numbers have equal width, and files left from an earlier run with the same
    // prefix are picked up too.
    QStringList files = QDir(base.absolutePath()).entryList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    std::vector<QImage> pages;
    for (const QString &f : files)
        pages.emplace_back(QImage(base.absoluteDir().filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// The smallest rectangle holding every pixel darker than `threshold` inside `area`.
inline QRect InkBounds(const QImage &image, QRect area = QRect(), int threshold = 128)
{
    // A null area means the whole image. A given area is not clipped, so it must lie inside the
    // image.
    if (area.isNull())
        area = image.rect();
    // r = -1 means no ink has been found yet. In that case a null QRect is returned.
    int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    // The rectangle is built from two corner points, so it includes both of them: ink only at
    // (5,7) gives a 1 x 1 rectangle at (5,7).
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}
