// Windows font heights and names on Qt fonts.
#include "chart/FontMapping.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(TextFont, WindowsNamesResolveToTheMetricCompatibleFonts)
{
    struct Case { const char *name; const char *family; };
    for (const Case &c : {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
                          Case{"Courier New", "Liberation Mono"}, Case{"arial", "Liberation Sans"}}) {
        TFontSpec spec;
        spec.Name = QString::fromLatin1(c.name);
        const QFont f = fonts::MakeFont(spec);
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.family)) << c.name;
    }
    EXPECT_EQ(fonts::FamilyFor(QStringLiteral("Verdana")), QStringLiteral("Verdana"));
}

// A negative height is the character (em) height; a positive one the cell height, ascent plus
// descent.
TEST(TextFont, NegativeHeightIsCharacterHeightPositiveIsCellHeight)
{
    TFontSpec spec;
    for (int h : {8, 13, 27, 100}) {
        SCOPED_TRACE(h);
        const QFont character = fonts::MakeFont(spec, -h);
        EXPECT_EQ(character.pixelSize(), h);
        const QFont cell = fonts::MakeFont(spec, h);
        const QFontMetricsF m(cell);
        EXPECT_NEAR(m.ascent() + m.descent(), double(h), 1.0);
        EXPECT_LT(cell.pixelSize(), h);
    }
    // Heights beyond what a font engine takes are capped, not passed on.
    EXPECT_EQ(fonts::MakeFont(spec, -2147483647).pixelSize(), 32767);
    EXPECT_EQ(fonts::MakeFont(spec, 2147483647).pixelSize(), 32767);
    // Arial's cell is about 1.15 em.
    EXPECT_EQ(fonts::PixelSizeForHeight(QStringLiteral("Arial"), 0, 115), 103);
}

TEST(TextFont, HeightAndPointSizeFollowEachOther)
{
    TFontSpec f;
    fonts::SetSize(f, 8);
    EXPECT_EQ(f.Height, -11); // 8 pt at 96 dpi is 10.67 pixels
    fonts::SetSize(f, 10);
    EXPECT_EQ(f.Height, -13);
    fonts::SetHeight(f, -26);
    EXPECT_EQ(f.Size, 20);
    fonts::SetHeight(f, 20); // a cell height gives a negative size, as the Windows font does
    EXPECT_EQ(f.Size, -15);
    fonts::SetSize(f, 12, 120);
    EXPECT_EQ(f.Height, -20);
}

TEST(TextFont, ViewHeightsAreTruncatedNotRounded)
{
    EXPECT_EQ(fonts::ScaledHeight(-13, 1.0), -13);
    EXPECT_EQ(fonts::ScaledHeight(-13, 4.0), -3);   // -3.25
    EXPECT_EQ(fonts::ScaledHeight(-13, 0.4), -32);  // -32.5, rounding would give -33
    EXPECT_EQ(fonts::ScaledHeight(-11, 1.6), -6);   // -6.875
    EXPECT_EQ(fonts::ScaledHeight(20, 3.0), 6);
    EXPECT_EQ(fonts::ScaledHeight(-3, 4.0), -1);    // 0 would be the default height
}

TEST(TextFont, PrintFontsKeepTheirPointSizeOnTheDevice)
{
    TFontSpec spec;
    fonts::SetSize(spec, 12);
    QImage page(100, 100, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    QPainter p(&page);
    p.setFont(fonts::MakePointFont(spec));
    // 12 points at 300 dpi is an em of 50 pixels.
    EXPECT_NEAR(QFontInfo(p.font()).pixelSize(), 50, 1);
}
