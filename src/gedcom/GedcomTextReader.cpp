#include "gedcom/GedcomTextReader.h"

#include <QFile>

#include <algorithm>

TGedTextReader::TGedTextReader(qsizetype pieceBytes)
    : PieceBytes(std::max<qsizetype>(pieceBytes, 2))
{
}

TGedTextReader::~TGedTextReader() = default;

bool TGedTextReader::Open(const QString &path)
{
    File = std::make_unique<QFile>(path);
    if (!File->open(QIODevice::ReadOnly)) {
        ReadError = File->errorString();
        File.reset();
        return false;
    }
    Size = File->size();
    Enc = DetectEncoding(File->peek(4), Bom);
    if (Bom > 0)
        File->skip(Bom);
    PendingOffset = Bom;
    return true;
}

bool TGedTextReader::Next(TPiece &piece)
{
    if (!File)
        return false;
    for (;;) {
        if (!AtEnd) {
            // What is left of the file when that is less than a piece: a small file needs no
            // piece-sized buffer. A file that grew while it is read goes on in small steps.
            const qint64 left = Size - File->pos();
            const QByteArray more = File->read(left > 0 ? std::min<qint64>(left, PieceBytes) : 4096);
            if (more.isEmpty()) {
                AtEnd = true;
                if (File->error() != QFileDevice::NoError)
                    ReadError = File->errorString();
            }
            Pending.append(more);
        }
        if (Pending.isEmpty())
            return false;
        const qsizetype cut = AtEnd ? Pending.size() : CutPoint(Searched);
        if (cut == 0) {
            // A line longer than a piece: read on until it ends.
            Searched = std::max<qsizetype>(0, Pending.size() - 2);
            continue;
        }
        piece.Text = DecodeGedcomText(QByteArray::fromRawData(Pending.constData(), cut), Enc, 0);
        piece.Offset = PendingOffset;
        piece.Bytes = cut;
        PendingOffset += cut;
        Pending.remove(0, cut);
        Searched = 0;
        return true;
    }
}

// Where a piece may end: after a line end that is followed by the start of a line, so that
// a CR LF or LF CR pair, and a run of blank lines, stay whole. Searches the units from byte
// `from` on; 0 when the bytes read hold no such place yet.
qsizetype TGedTextReader::CutPoint(qsizetype from) const
{
    const auto *b = reinterpret_cast<const uint8_t *>(Pending.constData());
    const int unit = Enc == TGedEncoding::Utf16LE || Enc == TGedEncoding::Utf16BE ? 2 : 1;
    const qsizetype units = Pending.size() / unit;
    auto lineEnd = [&](qsizetype i) {
        switch (Enc) {
        case TGedEncoding::Utf16LE:
            return b[2 * i + 1] == 0 && (b[2 * i] == '\n' || b[2 * i] == '\r');
        case TGedEncoding::Utf16BE:
            return b[2 * i] == 0 && (b[2 * i + 1] == '\n' || b[2 * i + 1] == '\r');
        default:
            return b[i] == '\n' || b[i] == '\r';
        }
    };
    for (qsizetype t = units - 2; t >= from / unit; --t)
        if (lineEnd(t) && !lineEnd(t + 1))
            return (t + 1) * unit;
    return 0;
}
