/*
 * Exports the selected pages of a chart as a PDF file in two passes. ExportPdf validates the page
 * setup for the screen, then draws the pages into a private temporary file through QPdfWriter and
 * PrintSelectedPages. WriteTarget then reopens that file with qpdf, replaces its document
 * information and page mode, and writes it to the target with the chosen compression and
 * encryption. The target is written through a QSaveFile, so it is only replaced after a complete
 * write. Failures in the second pass are thrown as std::exception and become the result's Error in
 * ExportPdf.
 */
#include "output/PdfExport.h"

#include "chart/ChartEditor.h"
#include "output/PageSetup.h"
#include "platform/ProductInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryFile>

// Only qpdf's shared_ptr interface is used, none of its old PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <exception>
#include <stdexcept>
#include <string>

const char *PdfPageModeName(int index)
{
    // Any index outside 0 ... 3 gives "/UseNone".
    static const char *const names[] = {"/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen"};
    return index >= 0 && index < 4 ? names[index] : names[0];
}

namespace {

// qpdf's output goes into a QSaveFile: written beside the target, renamed over it on commit.
class TSaveFilePipeline : public Pipeline
{
public:
    explicit TSaveFilePipeline(QSaveFile &file) : Pipeline("orrimber-save-file", nullptr), File(file) {}
    // A short write throws; the exception leaves qpdf's write and reaches ExportPdf, and because
    // the QSaveFile is never committed, the target stays as it was.
    void write(unsigned char const *data, size_t len) override
    {
        if (len > 0 && File.write(reinterpret_cast<const char *>(data), qint64(len)) != qint64(len))
            throw std::runtime_error(File.errorString().toStdString());
    }
    // There is nothing to flush: the data is already in the QSaveFile, which WriteTarget commits
    // after the whole write.
    void finish() override {}

private:
    QSaveFile &File;
};

// Pl_Flate's level is global to the process: set for one write, put back after it.
class TFlateLevel
{
public:
    // The destructor puts the level back to -1, zlib's default, even when the write throws,
    // because it runs during unwinding.
    explicit TFlateLevel(int level) { Pl_Flate::setCompressionLevel(level); }
    ~TFlateLevel() { Pl_Flate::setCompressionLevel(-1); }
};

std::string Utf8(const QString &s)
{
    return s.toUtf8().toStdString();
}

// Passwords of the RC4 and AES-128 handlers are PDFDocEncoding bytes; a character without a
// byte there would silently become another password.
std::string PdfDocPassword(const QString &password)
{
    std::string encoded;
    // Even with '?' as the fallback, utf8_to_pdf_doc reports false for any character it cannot
    // encode, and that false becomes an error instead of an altered password.
    if (!QUtil::utf8_to_pdf_doc(Utf8(password), encoded, '?'))
        throw std::runtime_error("a password holds a character that PDF passwords cannot hold");
    return encoded;
}

QString RandomOwnerPassword()
{
    // 16 random bytes become a 32-character hex owner password. It is used when none is given, so
    // the owner password is never empty.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

std::string PdfDate(const QDateTime &now)
{
    // The UTC offset in minutes is split into hours and minutes: +330 gives "+05'30'" and -300
    // gives "-05'00'". The result is D:yyyyMMddHHmmss followed by that zone.
    const int offset = now.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const QString zone = QStringLiteral("%1%2'%3'")
                             .arg(QLatin1Char(offset < 0 ? '-' : '+'))
                             .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return Utf8(QStringLiteral("D:") + now.toString(QStringLiteral("yyyyMMddHHmmss")) + zone);
}

void SetDocumentInfo(QPDF &pdf, const TPdfSettings &options)
{
    // A new dictionary replaces the trailer's Info, so only these entries survive. Empty texts are
    // left out, while Creator, Producer and CreationDate are always set.
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    const std::pair<const char *, const QString *> texts[] = {
        {"/Title", &options.Title}, {"/Subject", &options.Subject},
        {"/Keywords", &options.Keywords}, {"/Author", &options.Author}};
    for (const auto &[key, text] : texts)
        if (!text->isEmpty())
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(Utf8(*text)));
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(Utf8(ProductName())));
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(Utf8(ProductTitle())));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(PdfDate(QDateTime::currentDateTime())));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    QPDFObjectHandle root = pdf.getRoot();
    // The drawing library's XMP packet would tell other readers a different story.
    root.removeKey("/Metadata");
    root.replaceKey("/PageMode", QPDFObjectHandle::newName(PdfPageModeName(options.PageMode)));
}

void SetCompression(QPDFWriter &writer, int compression)
{
    // Option 1 writes the streams uncompressed and decoded as far as generalized filters allow;
    // every other value compresses them.
    if (compression == 1) {
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_generalized);
        return;
    }
    writer.setCompressStreams(true);
    writer.setDecodeLevel(qpdf_dl_generalized);
    // Fast deflate recompresses everything at the quickest level; run length and deflate keep
    // the drawing library's deflate at zlib's usual level.
    writer.setRecompressFlate(compression == 4);
}

void SetEncryption(QPDFWriter &writer, const TPdfSettings &options, const TPdfPasswords &passwords)
{
    if (!options.Encrypt)
        return;
    // Encrypt1 governs printing, Encrypt2 copying, and Encrypt3 every kind of change. Both
    // passwords are converted here, so a character that cannot be encoded throws before anything
    // is written.
    const QString owner = passwords.Owner.isEmpty() ? RandomOwnerPassword() : passwords.Owner;
    const std::string user = PdfDocPassword(passwords.User), own = PdfDocPassword(owner);
    const bool print = options.Encrypt1, copy = options.Encrypt2, change = options.Encrypt3;
    // The R4 handler keeps accessibility extraction allowed, and through its last two arguments it
    // encrypts the metadata and uses AES; the R2 handler takes print, modify, extract and annotate
    // in that order.
    if (options.Sec128) {
        writer.setR4EncryptionParametersInsecure(user.c_str(), own.c_str(), true, copy, change, change, change, change,
                                                 print ? qpdf_r3p_full : qpdf_r3p_none, true, true);
    } else {
        writer.setR2EncryptionParametersInsecure(user.c_str(), own.c_str(), print, change, copy, change);
    }
}

// Rewrites the drawn file into the target with the chosen options.
void WriteTarget(const QString &drawn, const QString &target, const TPdfSettings &options,
                 const TPdfPasswords &passwords)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // encodeName passes the path as 8-bit bytes in the file system's encoding; warnings about the
    // drawn file are not shown.
    pdf.processFile(QFile::encodeName(drawn).constData());
    SetDocumentInfo(pdf, options);

    // QSaveFile writes beside the target and renames over it only on commit; if anything throws
    // first, the partial file is discarded and the target is left untouched.
    QSaveFile out(target);
    auto fail = [&](const QString &why) {
        throw std::runtime_error(Utf8(QStringLiteral("Cannot write \"%1\": %2").arg(target, why)));
    };
    if (!out.open(QIODevice::WriteOnly))
        fail(out.errorString());
    TSaveFilePipeline pipe(out);
    // The level is set before the writer is built and stays in force until write finishes, because
    // Pl_Flate reads the global level while it compresses streams. Fast deflate (4) uses level 1.
    const TFlateLevel level(options.Compression == 4 ? 1 : -1);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipe);
    SetCompression(writer, options.Compression);
    SetEncryption(writer, options, passwords);
    writer.write();
    // A failed commit throws too, so the caller never reports success for a target that was not
    // replaced.
    if (!out.commit())
        fail(out.errorString());
}

} // namespace

TPdfExportResult ExportPdf(TChartEditor &editor, TPageSetup &setup, const TPageBlock &block,
                           const TPdfSettings &options, const TPdfPasswords &passwords, const QString &target,
                           const TFontSpec &footerFont, const QString &tempFolder)
{
    TPdfExportResult result;
    // An empty block returns NoPages without validating or changing the setup.
    if (block.Empty()) {
        result.Outcome = TPrintOutcome::NoPages;
        return result;
    }
    // Validation runs without messages and fills in PageWidth, PageHeight and the cell size used
    // below. SetPrinterDependantPDF then sets the device resolution to the screen's, with no
    // unprintable margins.
    if (!setup.SetNonPrinterDependant(editor.ScreenDpiX, editor.ScreenDpiY, false)) {
        result.Error = QStringLiteral("The page settings leave no room to print on.");
        return result;
    }
    setup.SetPrinterDependantPDF(editor.ScreenDpiX, editor.ScreenDpiY);

    // Private to the user (QTemporaryFile makes it 0600) and removed when this returns.
    const QString folder = tempFolder.isEmpty() ? QDir::tempPath() : tempFolder;
    // QTemporaryFile replaces XXXXXX with a unique part; the file exists only as long as drawn
    // does.
    QTemporaryFile drawn(QDir(folder).filePath(QStringLiteral("orrimber-pdf-XXXXXX.pdf")));
    if (!drawn.open()) {
        result.Error = QStringLiteral("Cannot create a temporary file in \"%1\": %2").arg(folder, drawn.errorString());
        return result;
    }
    try {
        TPrintResult printed;
        {
            QPdfWriter writer(&drawn);
            // The writer's resolution is the screen resolution the cells were computed for. The
            // page is the oriented sheet in millimetres, so 2101 tenths becomes 210.1 mm; for that
            // reason it is always declared portrait, with no margins.
            writer.setResolution(editor.ScreenDpiX);
            writer.setPageLayout(QPageLayout(
                QPageSize(QSizeF(setup.PageWidth / 10.0, setup.PageHeight / 10.0), QPageSize::Millimeter),
                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            writer.setCreator(ProductName());
            TPrintOptions print;
            print.Copies = 1;
            print.Collate = false;
            print.DeviceMakesCopies = true;
            print.ToPdf = true;
            print.FullSizeImages = options.BigImages;
            print.FooterFont = footerFont;
            printed = PrintSelectedPages(editor, setup, block, writer, print);
        }
        result.Outcome = printed.Outcome;
        // Any outcome other than Printed is passed back as it is; only Failed also gets an error
        // text.
        if (printed.Outcome != TPrintOutcome::Printed) {
            if (printed.Outcome == TPrintOutcome::Failed)
                result.Error = QStringLiteral("The pages could not be drawn into the PDF file.");
            return result;
        }
        // Data not yet flushed would be missing when qpdf opens the file by name.
        if (!drawn.flush()) {
            result.Outcome = TPrintOutcome::Failed;
            result.Error = drawn.errorString();
            return result;
        }
        WriteTarget(drawn.fileName(), target, options, passwords);
        // Pages counts the sheets that were drawn.
        result.Pages = int(printed.Sheets.size());
    } catch (const std::exception &e) {
        // Any failure while drawing or rewriting ends as Failed, with no pages and the exception's
        // message.
        result.Outcome = TPrintOutcome::Failed;
        result.Pages = 0;
        result.Error = QString::fromUtf8(e.what());
    }
    return result;
}
