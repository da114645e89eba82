// Picture files: formats through FreeImage, refusals, and file-name parts of foreign paths.
#include "platform/PictureFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PictureFile, LoadsCommonFormatsWithTheirPixels)
{
    QTemporaryDir dir;
    QImage src(6, 4, QImage::Format_RGB32);
    src.fill(QColor(10, 200, 30));
    // Pixel (0, 0) gets a colour of its own, so an image loaded upside down or mirrored would fail
    // the check on the corner.
    src.setPixelColor(0, 0, QColor(255, 0, 0));
    // Each format is written by Qt and read back through LoadPictureFile.
    for (const char *ext : {"png", "bmp"}) {
        const QString path = dir.filePath(QStringLiteral("p.") + ext);
        ASSERT_TRUE(src.save(path));
        QString error;
        const QImage img = LoadPictureFile(path, &error);
        ASSERT_FALSE(img.isNull()) << ext << " " << error.toStdString();
        EXPECT_EQ(img.size(), QSize(6, 4));
        EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0)) << "top row stays on top";
        EXPECT_EQ(img.pixelColor(5, 3), QColor(10, 200, 30));
    }
}

TEST(PictureFile, RefusesWhatIsNotADecodablePicture)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x89PNG\r\n\x1a\n this is not the rest of a png");
    junk.close();
    QString error;
    // A directory, a missing file and a PNG signature followed by junk must each give a null image
    // with an error message. The error is cleared on each pass so that an earlier message cannot
    // satisfy a later check.
    for (const QString &path : {dir.path(), dir.filePath(QStringLiteral("missing.jpg")), junk.fileName()}) {
        error.clear();
        EXPECT_TRUE(LoadPictureFile(path, &error).isNull()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(PictureFile, FileNamePartSplitsOnBothSeparators)
{
    // Both backslash and slash count as separators, even when mixed in one path, and a bare name
    // is returned as it is.
    EXPECT_EQ(FileNamePart(QStringLiteral("C:\\Family\\Pics\\ann.jpg")), QStringLiteral("ann.jpg"));
    EXPECT_EQ(FileNamePart(QStringLiteral("/home/u/pics/bob.png")), QStringLiteral("bob.png"));
    EXPECT_EQ(FileNamePart(QStringLiteral("mixed/dir\\c.gif")), QStringLiteral("c.gif"));
    EXPECT_EQ(FileNamePart(QStringLiteral("plain.bmp")), QStringLiteral("plain.bmp"));
}
