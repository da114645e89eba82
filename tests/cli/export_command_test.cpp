// orrimber export: the PDF of a page block and the metafile, bitmap and SVG of chosen elements,
// through the same code as the viewer's Export menu.
#include "support/ChartCanvas.h"
#include "chart/ChartFile.h"
#include "chart/ChartShape.h"
#include "cli/CliRun.h"
#include "cli/PdfOptions.h"
#include "../output/print_support.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the export command with the given arguments after it.
TCliRun Export(const QStringList &args)
{
    return Cli(QStringList{QStringLiteral("export")} + args);
}

// Two boxes on A4 at 96 dpi: a 100 x 50 box (id 1, pen 1) at (10, 20) and a 40 x 40 box
// (id 2) on the page to the right of the first.
QString WriteChart(const QTemporaryDir &dir)
{
    TChartCanvas c;
    // Each box is filled black and given an Id, so --elements can choose it by id.
    auto box = [&](int id, int l, int t, int w, int h) {
        auto *s = new TChartShape(0);
        s->Id = id;
        s->Left = l;
        s->Top = t;
        s->Width = w;
        s->Height = h;
        s->SetFillColour(clBlack);
        c.Ed.AddElement(s);
    };
    box(1, 10, 20, 100, 50);
    // x = 900 is past the 794-pixel width of an A4 sheet at 96 dpi, so this box lies in another
    // page cell from the first.
    box(2, 900, 20, 40, 40);
    QByteArray data;
    EXPECT_TRUE(WriteChart(data, c.Ed.Elements(), {}, TChartFileSettings{}, nullptr, false));
    const QString path = dir.filePath(QStringLiteral("two.orc"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which the comparisons then see as a mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Poppler(const QString &tool, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start(tool, args);
    // Waits up to 30 seconds. A tool that crashed or was killed reports -1, so a caller can tell
    // it from an ordinary nonzero exit.
    p.waitForFinished(30000);
    if (code)
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Only standard output is returned; the tool's error output is not.
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ExportCommand, EachKindOfFileIsWrittenAndDescribed)
{
    // The test fails rather than skips when pdfinfo is absent, because the PDF checks below call
    // it.
    ASSERT_TRUE(HavePoppler()) << "pdfinfo is missing (poppler-utils, which scripts/test installs)";
    QTemporaryDir dir;
    const QString chart = WriteChart(dir);
    struct TCase
    {
        const char *File;
        QByteArray Start; // the file's signature at `At`
        // An At of -1 means the signature may appear anywhere in the file.
        int At;
    } cases[] = {
        {"out.pdf", "%PDF-", 0},
        {"out.emf", " EMF", 40},
        {"out.bmp", "BM", 0},
        {"out.svg", "<svg", -1},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.File);
        const QString target = dir.filePath(QLatin1String(k.File));
        const TCliRun r = Export({chart, target});
        ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
        const QJsonObject json = CliJson(r.Out);
        EXPECT_EQ(json[QStringLiteral("file")].toString(), target);
        // mid(4) drops "out.", so the reported format must be the bare extension.
        EXPECT_EQ(json[QStringLiteral("format")].toString(), QString::fromLatin1(k.File).mid(4));
        const QByteArray bytes = Bytes(target);
        // The byte count in the JSON must match the size of the file on disk.
        EXPECT_EQ(json[QStringLiteral("bytes")].toInteger(), bytes.size());
        if (k.At >= 0) {
            EXPECT_EQ(bytes.mid(k.At, k.Start.size()), k.Start);
        } else {
            EXPECT_TRUE(bytes.contains(k.Start));
        }
        // Only the three element-based formats are checked for an element count; the PDF is
        // checked by its pages below.
        if (QLatin1String(k.File) != QLatin1String("out.pdf")) {
            EXPECT_EQ(json[QStringLiteral("elements")].toInt(), 2) << "the whole chart when nothing is chosen";
        }
    }
    // The PDF holds every cell that holds a box.
    EXPECT_EQ(PdfInfo(dir.filePath(QStringLiteral("out.pdf"))).Pages, 2);
    // The bitmap of the whole chart: from (10, 20) to (940, 70), margin max(2, 1 div 2) + 1.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out.bmp"))).size(), QSize(930 + 6, 50 + 6));
}

TEST(ExportCommand, ChosenElementsAndPagesAndPdfOptions)
{
    ASSERT_TRUE(HavePoppler()) << "pdfinfo is missing (poppler-utils, which scripts/test installs)";
    QTemporaryDir dir;
    const QString chart = WriteChart(dir);

    // One element: the 100 x 50 box alone.
    const QString bmp = dir.filePath(QStringLiteral("one.bmp"));
    // --elements 1 picks the box with Id 1: 100 x 50 plus a 3-pixel margin on each side gives 106
    // x 56.
    TCliRun r = Export({chart, bmp, QStringLiteral("--elements"), QStringLiteral("1")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(QImage(bmp).size(), QSize(106, 56));
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("elements")].toInt(), 1);

    // One page of two, with document information and encryption from the options and the
    // user password from a file.
    const QString pw = dir.filePath(QStringLiteral("pw"));
    QFile f(pw);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("open sesame\n");
    f.close();
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    // --pages takes first column, first row, last column, last row, so 1,0,1,0 is the single cell
    // in column 1, row 0.
    r = Export({chart, pdf, QStringLiteral("--pages"), QStringLiteral("1,0,1,0"), QStringLiteral("--option"),
                QStringLiteral("Title=The Dufresnes"), QStringLiteral("--option"), QStringLiteral("Encrypt=Y"),
                QStringLiteral("--option"), QStringLiteral("Sec128=Y"), QStringLiteral("--option"),
                QStringLiteral("Encrypt1=Y"), QStringLiteral("--user-password-file"), pw});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QJsonObject json = CliJson(r.Out);
    EXPECT_EQ(json[QStringLiteral("pages")].toInt(), 1);
    EXPECT_EQ(json[QStringLiteral("block")].toArray(), (QJsonArray{1, 0, 1, 0}));
    EXPECT_TRUE(json[QStringLiteral("encrypted")].toBool());
    // pdfinfo is given the user password, so it can read the title and the encryption details.
    const QString info = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("open sesame"), pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("The Dufresnes"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("print:yes copy:no change:no"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("algorithm:AES"))) << info.toStdString();
    int code = 0;
    Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &code);
    EXPECT_NE(code, 0) << "the file opens only with the user password";
}

TEST(ExportCommand, RefusalsSayWhyAndLeaveAnExistingFileAlone)
{
    QTemporaryDir dir;
    const QString chart = WriteChart(dir);
    const QString pdf = dir.filePath(QStringLiteral("keep.pdf"));
    const QString emf = dir.filePath(QStringLiteral("keep.emf"));
    // Both targets already hold content, and every refusal below must leave it as it is.
    for (const QString &f : {pdf, emf}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    const QString missing = dir.filePath(QStringLiteral("no-such-file"));
    // Usage errors exit 64, and failures found while running exit 1: an unreadable password file,
    // a page block with nothing in it, an id with no top-level element, and a missing chart, whose
    // message is not checked.
    struct TCase
    {
        QStringList Args;
        int Code;
        const char *Says;
    } cases[] = {
        {{chart, dir.filePath(QStringLiteral("x.png"))}, 64, ".pdf, .emf, .bmp or .svg"},
        {{chart, pdf, QStringLiteral("--elements"), QStringLiteral("1")}, 64, "--elements is for"},
        {{chart, emf, QStringLiteral("--pages"), QStringLiteral("0,0,0,0")}, 64, "are for .pdf"},
        {{chart, pdf, QStringLiteral("--option"), QStringLiteral("UserPW=x")}, 64, "passwords are read from files"},
        {{chart, pdf, QStringLiteral("--option"), QStringLiteral("Compression=9")}, 64, "bad value for Compression"},
        {{chart, pdf, QStringLiteral("--option"), QStringLiteral("Colour=red")}, 64, "unknown option: Colour"},
        {{chart, pdf, QStringLiteral("--user-password-file"), chart}, 64, "Encrypt=Y"},
        {{chart, pdf, QStringLiteral("--option"), QStringLiteral("Encrypt=Y"), QStringLiteral("--owner-password-file"),
          missing},
         1, "cannot read the password file"},
        {{chart, pdf, QStringLiteral("--pages"), QStringLiteral("5,5,6,6")}, 1, "nothing to print"},
        {{chart, emf, QStringLiteral("--elements"), QStringLiteral("7")}, 1, "no top-level element has the id 7"},
        {{missing, emf}, 1, ""},
        {{chart}, 64, "usage:"},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Args.join(u' ').toStdString());
        const TCliRun r = Export(k.Args);
        EXPECT_EQ(r.Code, k.Code) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QLatin1String(k.Says))) << r.Err.toStdString();
        // A refusal prints nothing on the output stream, not even part of a JSON object.
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    }
    // The earlier bytes survive, so none of the refusals wrote to an existing target.
    EXPECT_EQ(Bytes(pdf), QByteArray("earlier"));
    EXPECT_EQ(Bytes(emf), QByteArray("earlier"));
}

TEST(ExportCommand, PdfOptionValues)
{
    // Each case tries one KEY=VALUE on fresh settings. Keys match without regard to case, values
    // out of range are refused, password keys are refused, and text with no = is refused.
    const struct
    {
        const char *KeyValue;
        bool Taken;
    } cases[] = {
        {"Title=A title = with equals", true}, {"compression=1", true}, {"Compression=0", false},
        {"PageMode=3", true},                  {"PageMode=4", false},   {"Encrypt=yes", true},
        {"Encrypt=maybe", false},              {"Launch=Y", false},     {"OwnerPW=x", false},
        {"Sec128", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.KeyValue);
        TPdfSettings options;
        const TPdfSettings before = options;
        QString error;
        EXPECT_EQ(ApplyPdfOption(QString::fromLatin1(k.KeyValue), options, error), k.Taken) << error.toStdString();
        if (!k.Taken) {
            EXPECT_EQ(options, before) << "a refused option changes nothing";
        }
    }
    TPdfSettings options;
    QString error;
    ASSERT_TRUE(ApplyPdfOption(QStringLiteral("Title=A = B"), options, error));
    // Only the first = separates key from value, so the title keeps its own = sign.
    EXPECT_EQ(options.Title, QStringLiteral("A = B"));
}
