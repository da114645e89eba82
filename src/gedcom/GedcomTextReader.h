#pragma once
// Reads a GEDCOM file as decoded text (see GedcomCharset.h) in pieces of about a megabyte,
// each ending at a line end, so that no line is split between two pieces: a file of any size
// needs only a piece or two in memory.
#include "gedcom/GedcomCharset.h"
#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

class TGedTextReader
{
public:
    static constexpr qsizetype DefaultPieceBytes = qsizetype(1) << 20;

    struct TPiece
    {
        QString Text;
        qint64 Offset = 0; // of its first byte in the file
        qint64 Bytes = 0;  // bytes of the file it holds
    };

    explicit TGedTextReader(qsizetype pieceBytes = DefaultPieceBytes);
    ~TGedTextReader();
    TGedTextReader(const TGedTextReader &) = delete;
    TGedTextReader &operator=(const TGedTextReader &) = delete;

    // Opens the file and finds its encoding from the first bytes; false with the reason in
    // Error() when the file cannot be opened.
    bool Open(const QString &path);
    TGedEncoding Encoding() const { return Enc; }
    qint64 FileSize() const { return Size; }

    // The next piece in file order; false at the end of the file, or after a read error
    // (Error() then says which).
    bool Next(TPiece &piece);
    QString Error() const { return ReadError; }

private:
    qsizetype CutPoint(qsizetype from) const;

    const qsizetype PieceBytes;
    std::unique_ptr<QFile> File;
    TGedEncoding Enc = TGedEncoding::Bytes;
    int Bom = 0;
    qint64 Size = 0;
    QByteArray Pending;       // read, not yet decoded
    qint64 PendingOffset = 0; // of its first byte in the file
    qsizetype Searched = 0;   // bytes of it that hold no place to cut
    bool AtEnd = false;
    QString ReadError;
};
