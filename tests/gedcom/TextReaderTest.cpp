/*
 * Checks that a GEDCOM text reader splits a file into decoded pieces made of whole lines. Each
 * sample text is written to a temporary file as Latin-1 bytes, UTF-8, UTF-16LE or UTF-16BE, with a
 * byte order mark for all but Latin-1. The test first decodes the whole byte buffer at once using
 * DetectEncoding and DecodeGedcomText. It then reads the file with several piece sizes and
 * compares the joined pieces, their byte offsets and their line ends against that result.
 */
#include "gedcom/GedcomTextReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes each UTF-16 code unit as two bytes and adds no byte order mark; for example 'Z' (0x005A)
// becomes 5A 00 when little-endian and 00 5A when big-endian.
QByteArray Utf16(const QString &text, bool littleEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

// Always writes to the same "in.ged", truncating it, so each call replaces the file the previous
// call wrote.
QString WriteFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("in.ged"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

bool IsLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Whatever the piece size, the pieces put together are the whole file decoded at once, they
// follow one another without a gap, and none of them splits a line or its line end.
TEST(GedcomTextReader, PiecesAreWholeLinesOfTheDecodedFile)
{
    const QString lines[] = {
        QStringLiteral("0 HEAD\n1 CHAR ANSI\n0 TRLR\n"),
        QStringLiteral("0 HEAD\r1 NOTE a\r\r2 CONT b\r0 TRLR"),
        QStringLiteral("0 HEAD\r\n1 NOTE a\r\n\r\n0 TRLR\r\n"),
        QStringLiteral("0 HEAD\n\r1 NOTE x\n\r\n\r0 TRLR\n\r"),
        QStringLiteral("0 HEAD\n1 NOTE a line much longer than any piece of this test\r\n0 TRLR"),
        QStringLiteral("\n\n\r\r\n"),
        QStringLiteral("1 NAME Zoë /Ångström/\n1 NOTE €\n"),
    };
    const struct
    {
        const char *Name;
        QByteArray Bom;
        std::function<QByteArray(const QString &)> Encode;
    } encodings[] = {
        {"bytes", {}, [](const QString &s) { return s.toLatin1(); }},
        {"utf-8", QByteArray("\xEF\xBB\xBF"), [](const QString &s) { return s.toUtf8(); }},
        {"utf-16le", QByteArray("\xFF\xFE"), [](const QString &s) { return Utf16(s, true); }},
        {"utf-16be", QByteArray("\xFE\xFF"), [](const QString &s) { return Utf16(s, false); }},
    };
    QTemporaryDir dir;
    for (const auto &e : encodings)
        for (const QString &text : lines) {
            const QByteArray bytes = e.Bom + e.Encode(text);
            const QString path = WriteFile(dir, bytes);
            // DetectEncoding reports the byte order mark's length through bom, so the first piece
            // is expected to start at that offset rather than at 0.
            int bom = 0;
            const TGedEncoding encoding = DetectEncoding(bytes, bom);
            const QString whole = DecodeGedcomText(bytes, encoding, bom);
            // Sizes 2 and 3 are shorter than "0 HEAD\n", so a piece must be allowed to run past
            // its size to end on a line end.
            for (qsizetype size : {2, 3, 5, 8, 64}) {
                SCOPED_TRACE(testing::Message()
                             << e.Name << " piece " << size << ": " << text.toStdString());
                TGedTextReader reader(size);
                ASSERT_TRUE(reader.Open(path));
                QString joined;
                qint64 next = bom;
                TGedTextReader::TPiece piece;
                std::vector<QString> pieces;
                while (reader.Next(piece)) {
                    // Offset and Bytes count raw file bytes, not characters; in UTF-16 each
                    // character adds two, so the offsets must chain up to the file size.
                    EXPECT_EQ(piece.Offset, next);
                    next += piece.Bytes;
                    joined += piece.Text;
                    pieces.push_back(piece.Text);
                }
                EXPECT_EQ(joined, whole);
                EXPECT_EQ(next, bytes.size());
                EXPECT_TRUE(reader.Error().isEmpty());
                // The last piece is left out because a file may end without a line end, as "0
                // TRLR" does.
                for (size_t i = 0; i + 1 < pieces.size(); ++i) {
                    ASSERT_FALSE(pieces[i].isEmpty());
                    EXPECT_TRUE(IsLineEnd(pieces[i].back()));
                    // No piece may begin with '\r' or '\n', so a "\r\n" pair or a run of blank
                    // lines stays in the piece before it.
                    EXPECT_FALSE(IsLineEnd(pieces[i + 1].front()));
                }
            }
        }
}

TEST(GedcomTextReader, EmptyAndMissingFiles)
{
    QTemporaryDir dir;
    TGedTextReader empty;
    ASSERT_TRUE(empty.Open(WriteFile(dir, {})));
    TGedTextReader::TPiece piece;
    // An empty file opens and reports no error, but it yields no pieces.
    EXPECT_FALSE(empty.Next(piece));
    EXPECT_TRUE(empty.Error().isEmpty());

    TGedTextReader missing;
    // A missing file fails to open and sets Error; Next still returns false afterwards.
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("none.ged"))));
    EXPECT_FALSE(missing.Error().isEmpty());
    EXPECT_FALSE(missing.Next(piece));
}

} // namespace
