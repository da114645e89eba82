// Pictures of the selection's exports, one element of every kind in them: the bitmap, the SVG
// document drawn by Qt, and the metafile drawn by LibreOffice when it is installed.
#include "output/KindsChart.h"
#include "output/SelectionExport.h"
#include "snapshots/SnapshotDir.h"
#include "support/ChartCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The metafile as LibreOffice draws it, written beside `emf` as a PNG; false when LibreOffice
// is not installed or could not convert it.
bool RenderWithLibreOffice(const QString &emf, const QString &png)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    QTemporaryDir work;
    // A profile of its own, so that a LibreOffice already running is not asked instead.
    const QStringList args{QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                           QStringLiteral("--outdir"), work.path(), emf};
    QProcess p;
    p.start(soffice, args);
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        return false;
    const QString out = work.filePath(QFileInfo(emf).completeBaseName() + QStringLiteral(".png"));
    QFile::remove(png);
    return QFile::copy(out, png);
}

} // namespace

// selection_bitmap.png, selection_svg.png (and .svg), selection.emf and, with LibreOffice,
// selection_emf.png.
TEST(Snapshots, SelectionExports)
{
    TChartCanvas canvas;
    kindschart::MakeKindsChart(canvas.Ed);
    const QString bitmapPath = SnapshotPath(QStringLiteral("selection_bitmap.png"));
    ASSERT_FALSE(bitmapPath.isEmpty());
    QString error;
    const QImage bitmap = SelectionBitmap(canvas.Ed, &error);
    ASSERT_FALSE(bitmap.isNull()) << error.toStdString();
    EXPECT_TRUE(bitmap.save(bitmapPath));

    ASSERT_TRUE(ExportSelectionSvg(canvas.Ed, SnapshotPath(QStringLiteral("selection.svg")), &error)) << error.toStdString();
    QSvgRenderer svg(SnapshotPath(QStringLiteral("selection.svg")));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(svg.viewBox().size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        svg.render(&p);
    }
    EXPECT_TRUE(drawn.save(SnapshotPath(QStringLiteral("selection_svg.png"))));

    const QString emf = SnapshotPath(QStringLiteral("selection.emf"));
    ASSERT_TRUE(ExportSelectionMetafile(canvas.Ed, emf, &error)) << error.toStdString();
    if (!RenderWithLibreOffice(emf, SnapshotPath(QStringLiteral("selection_emf.png"))))
        std::fprintf(stderr, "selection.emf was not drawn: LibreOffice (soffice) is not installed or failed\n");
}
