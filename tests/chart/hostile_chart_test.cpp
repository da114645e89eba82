// Hostile chart data: files that are no chart, deep nesting, pictures that decode far larger
// than their bytes and boxes of negative size. Each is judged with bounded work and memory.
#include "support/ChartBytes.h"
#include "support/ChartCanvas.h"
#include "chart/BmpImage.h"
#include "chart/ChartFile.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ElementRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Bytes = TChartBytes;

Bytes ChartHead(int32_t count)
{
    Bytes b;
    b.str("##Orrimber2_Data##").i32(420).u8(0).i32(0).i32(96).i32(96).settings(true).i32(count);
    return b;
}

// A run-length encoded 8-bit picture whose codes end at once: a few bytes for any size.
QByteArray RleBmp(int32_t width, int32_t height)
{
    Bytes b;
    const int32_t offBits = 14 + 40 + 256 * 4;
    b.raw("BM").i32(offBits + 2).i16(0).i16(0).i32(offBits);
    b.i32(40).i32(width).i32(height).i16(1).i16(8).i32(1).i32(2).i32(2835).i32(2835).i32(256).i32(0);
    b.raw(QByteArray(256 * 4, '\0'));
    b.raw(QByteArray("\x00\x01", 2)); // end of picture
    return b.d;
}

void FreeAll(std::vector<TChartElement *> &list)
{
    for (TChartElement *e : list)
        delete e;
    list.clear();
}

} // namespace

TEST(HostileChart, AFileIsJudgedByItsHeadBeforeItIsRead)
{
    TChartCanvas c;
    QTemporaryDir dir;
    TChartReadResult r;
    QString message;
    // An endless device: only the head is read, so this answers at once.
    EXPECT_EQ(ReadChartFile(QStringLiteral("/dev/zero"), c.Ed, r, &message), rcNotChart);
    EXPECT_EQ(message, QStringLiteral("Not a valid Orrimber file."));

    // A chart's magic on a file larger than any chart: refused by its size, unread.
    const QString huge = dir.filePath(QStringLiteral("huge.orc"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ChartHead(0).d);
    ASSERT_TRUE(f.resize(MaxChartFileBytes + 1)); // sparse: costs no disk
    f.close();
    EXPECT_EQ(ReadChartFile(huge, c.Ed, r, &message), rcFailed);
    EXPECT_TRUE(message.contains(QStringLiteral("larger than a chart"))) << message.toStdString();
    EXPECT_TRUE(c.Ed.Elements().empty());
}

TEST(HostileChart, NestedGroupsAreBoundedOnceEachWhileReading)
{
    TChartCanvas c;
    // Two chains of groups 400 deep, each ending in one box.
    const int depth = 400;
    Bytes b = ChartHead(2);
    for (int chain = 0; chain < 2; ++chain) {
        for (int level = 0; level < depth; ++level)
            b.common(3, 1 + level, 0, 0, 0, 0).i32(0).i32(1);
        b.common(0, 1000 + chain, 100 * chain, 50, 40, 20).i32(0).u8(0);
    }
    std::vector<TChartElement *> list;
    TChartReadResult r;
    const int64_t before = TChartGroup::BoxesComputed;
    ASSERT_EQ(ReadChart(b.d, list, false, r), rcRead) << r.Error.toStdString();
    EXPECT_EQ(TChartGroup::BoxesComputed - before, 2 * depth);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Left, 100);
    EXPECT_EQ(list[1]->Top, 50);
    EXPECT_EQ(list[1]->Width, 40);
    EXPECT_EQ(list[1]->Height, 20);
    FreeAll(list);
}

TEST(HostileChart, CompressedPicturesAreChargedToABudgetBeforeDecoding)
{
    TChartCanvas c;
    // Three picture records of 100 x 100 run-length pixels (10,000 bytes decoded each) in
    // a few hundred bytes apiece; the budget pays for two.
    Bytes b;
    for (int i = 0; i < 3; ++i)
        b.common(4, 1 + i, 0, 0, 100, 100).i32(0).str("").raw(RleBmp(100, 100));
    TChartReader reader(b.d);
    reader.PictureBudget = 25000;
    std::vector<TChartElement *> list;
    EXPECT_TRUE(ReadElement(list, reader));
    EXPECT_TRUE(ReadElement(list, reader));
    EXPECT_EQ(reader.PictureBudget, 5000);
    EXPECT_FALSE(ReadElement(list, reader));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(static_cast<TChartImage *>(list[0])->Picture.size(), QSize(100, 100));
    FreeAll(list);

    // Uncompressed pixels are in the data already and cost nothing.
    Bytes plain;
    plain.common(4, 1, 0, 0, 2, 2).i32(0).str("").raw(TChartBytes::Bmp());
    TChartReader plainReader(plain.d);
    plainReader.PictureBudget = 0;
    EXPECT_TRUE(ReadElement(list, plainReader));
    FreeAll(list);
}

TEST(HostileChart, NegativeSizesAreTurnedRoundOrRefused)
{
    TChartCanvas c;
    struct Case
    {
        int l, t, w, h;
        bool read;
        TRectI box; // left, top, width, height after reading
    } cases[] = {
        {100, 200, -40, 30, true, {60, 200, 40, 30}},
        {100, 200, 40, -30, true, {100, 170, 40, 30}},
        {0, 0, -10, -20, true, {-10, -20, 10, 20}},
        {-900000000, 0, -200000000, 10, false, {}}, // would start beyond the coordinate range
    };
    for (const Case &k : cases) {
        for (uint8_t kind : {uint8_t(0), uint8_t(4)}) {
            Bytes b = ChartHead(1);
            b.common(kind, 1, k.l, k.t, k.w, k.h).i32(0);
            if (kind == 0)
                b.u8(0);
            else
                b.str("").raw(TChartBytes::Bmp());
            std::vector<TChartElement *> list;
            TChartReadResult r;
            ASSERT_EQ(ReadChart(b.d, list, false, r) == rcRead, k.read) << k.l << " " << k.w;
            if (!k.read)
                continue;
            const TChartElement *e = list.front();
            EXPECT_EQ((TRectI{e->Left, e->Top, e->Width, e->Height}), k.box) << k.l << " " << k.w;
            FreeAll(list);
        }
    }
}
