/*
 * Keeps a chart's page setup consistent and derives the page grid from it. SetNonPrinterDependant
 * is the gate: it checks the margins and the paper size, then turns the printable area into
 * CellWidth x CellHeight chart units for the screen resolution. PageRect and GridCovering then cut
 * the chart plane with those cells. Papers points to a shared TPaperList, and the oriented size is
 * always read from the entry at PaperIndex. FromChartSettings and ToChartSettings map the setup to
 * and from the fields a chart file stores.
 */
#include "output/PageSetup.h"

#include "chart/ChartFileSettings.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/Units.h"

#include <algorithm>

namespace {

// For sides the user types: 0 or a negative value becomes 1, and anything above MaxPaperSide
// becomes MaxPaperSide.
int32_t ClampSide(int32_t v)
{
    return std::clamp<int32_t>(v, 1, MaxPaperSide);
}

// A null arg shows the catalogue text as it is; otherwise FillMessage puts arg into it.
void Show(int number, const QString &arg = QString())
{
    ShowHelpMessage(arg.isNull() ? MsgText[number] : FillMessage(MsgText[number], arg),
                    MsgInfo[number], MsgDo[number], 0, mbOK, mkError);
}

} // namespace

int32_t TPageSetup::OrientedWidth() const
{
    const TLocalPaperSize &p = Papers->At(PaperIndex);
    // Paper sizes are stored portrait, so landscape swaps the two sides.
    return Portrait ? p.PaperWidth : p.PaperHeight;
}

int32_t TPageSetup::OrientedHeight() const
{
    const TLocalPaperSize &p = Papers->At(PaperIndex);
    return Portrait ? p.PaperHeight : p.PaperWidth;
}

void TPageSetup::SetCustomSize(int32_t width, int32_t height)
{
    // Both sides fit in uint16_t after clamping, because MaxPaperSide is below 65536.
    TLocalPaperSize &custom = Papers->Entries[CustomPaperIndex];
    custom.PaperWidth = uint16_t(ClampSide(width));
    custom.PaperHeight = uint16_t(ClampSide(height));
}

bool TPageSetup::SetNonPrinterDependant(int screenDpiX, int screenDpiY, bool showMessages,
                                        TPageField *badField)
{
    // Names the field, shows the message only when asked, and always answers false, so each check
    // can return it directly.
    auto refuse = [&](TPageField field, int number, const QString &arg = QString()) {
        if (badField)
            *badField = field;
        if (showMessages)
            Show(number, arg);
        return false;
    };
    if (badField)
        *badField = TPageField::None;
    // The footer distance only matters when a footer or a page number is printed; otherwise it
    // counts as 0 and is never refused.
    const bool footerUsed = Footer || Number;
    const struct { int32_t v; TPageField f; } lengths[] = {
        {LeftMargin, TPageField::LeftMargin},     {TopMargin, TPageField::TopMargin},
        {RightMargin, TPageField::RightMargin},   {BottomMargin, TPageField::BottomMargin},
        {footerUsed ? FooterDistance : 0, TPageField::FooterDistance},
    };
    for (const auto &l : lengths)
        if (l.v < 0)
            return refuse(l.f, 12);
    const QString limit = ToUnitsStr(50810, Inches, true);
    // An index out of range falls back to the custom entry before the size is read, so At never
    // receives a bad index.
    if (PaperIndex < 0 || PaperIndex >= Papers->Count())
        PaperIndex = CustomPaperIndex;
    const int32_t width = OrientedWidth();
    const int32_t height = OrientedHeight();
    if (width > MaxPaperSide)
        return refuse(TPageField::Width, 29, limit);
    if (height > MaxPaperSide)
        return refuse(TPageField::Height, 30, limit);

    // The printable area must hold at least one chart unit each way.
    const int32_t cw = R((double(width) - LeftMargin - RightMargin) / 254.0 * screenDpiX);
    const int32_t ch = R((double(height) - TopMargin - BottomMargin) / 254.0 * screenDpiY);
    // For A4 portrait (2101 x 2969) with margins of 254 at 96 dpi, the width gives (2101 - 508) /
    // 254 × 96 ≈ 602.1 and the height gives (2969 - 508) / 254 × 96 ≈ 930.1, both passed through
    // R. The margin sums are taken in 64 bits, so two large margins cannot overflow before the
    // comparison.
    if (int64_t(LeftMargin) + RightMargin > width || cw < 1)
        return refuse(TPageField::LeftMargin, 31);
    if (int64_t(TopMargin) + BottomMargin > height || ch < 1)
        return refuse(TPageField::TopMargin, 32);
    // The derived values are only stored once every check has passed.
    PageWidth = width;
    PageHeight = height;
    CellWidth = cw;
    CellHeight = ch;
    return true;
}

// Does the size part of SetNonPrinterDependant on values not yet stored, so a dialog can refuse a
// typed size before it reaches the paper list; a side of 0 passes here.
bool TPageSetup::CheckTypedSize(int32_t width, int32_t height, bool showMessages,
                                TPageField *badField) const
{
    const QString limit = ToUnitsStr(50810, Inches, true);
    auto refuse = [&](TPageField field, int number, const QString &arg) {
        if (badField)
            *badField = field;
        if (showMessages)
            Show(number, arg);
        return false;
    };
    if (width < 0)
        return refuse(TPageField::Width, 12, QString());
    if (height < 0)
        return refuse(TPageField::Height, 12, QString());
    if (width > MaxPaperSide)
        return refuse(TPageField::Width, 29, limit);
    if (height > MaxPaperSide)
        return refuse(TPageField::Height, 30, limit);
    return true;
}

void TPageSetup::SetPrinterDependantPDF(int screenDpiX, int screenDpiY)
{
    DeviceDpiX = screenDpiX;
    DeviceDpiY = screenDpiY;
    // The PDF page is the whole sheet, so nothing is held back at its edges.
    UnprintableLeft = UnprintableTop = UnprintableRight = UnprintableBottom = 0;
}

TRectI TPageSetup::PageRect(int column, int row) const
{
    // The products are taken in 64 bits, so a large column or row times the cell size cannot
    // overflow before ClampInt32 receives it.
    const int64_t l = int64_t(column) * CellWidth, t = int64_t(row) * CellHeight;
    return {ClampInt32(l), ClampInt32(t), ClampInt32(l + CellWidth), ClampInt32(t + CellHeight)};
}

void TPageSetup::GridCovering(int32_t right, int32_t bottom, int &columns, int &rows) const
{
    // Ceiling division, which needs positive cell sizes, as the defaults and a successful
    // validation leave them. For example, right = 1500 with CellWidth 700 gives (1500 + 699) / 700
    // = 3 columns; a right of 0 or less gives none.
    columns = right > 0 ? int((int64_t(right) + CellWidth - 1) / CellWidth) : 0;
    rows = bottom > 0 ? int((int64_t(bottom) + CellHeight - 1) / CellHeight) : 0;
}

void TPageSetup::FromChartSettings(const TChartFileSettings &s)
{
    LeftMargin = s.MarginLeft;
    TopMargin = s.MarginTop;
    RightMargin = s.MarginRight;
    BottomMargin = s.MarginBottom;
    FooterDistance = s.FooterDistance;
    FooterText = s.FooterText;
    Footer = s.IncludeRevision;
    UseDate = s.WithDate;
    // Unknown positions fall to right for the footer and to left for the page number, the same as
    // in ReadPageDefaults.
    FooterAlign = s.FooterPosition == 0 ? paLeft : s.FooterPosition == 1 ? paCentre : paRight;
    Number = s.IncludePageNumbers;
    NumberText = s.PageNumberText;
    NumberAlign = s.PageNumberPosition == 1 ? paCentre : s.PageNumberPosition == 2 ? paRight : paLeft;
    Portrait = s.Portrait;
    int index = -1;
    // A chart carrying an old paper code is matched by that code's size, within 5 tenths of a
    // millimetre; any other chart is matched by name. An unknown code, a size or name with no
    // match, or a match on entry 0 all lead to the custom paper with the stored width and height.
    if (s.HasOldPaperCode) {
        int32_t w = 0, h = 0;
        if (PrinterPaperCodeSize(s.OldPaperCode, w, h))
            index = Papers->FindBySize(w, h);
    } else {
        index = Papers->Find(s.PaperName);
    }
    if (index >= 1) {
        PaperIndex = index;
    } else {
        PaperIndex = CustomPaperIndex;
        SetCustomSize(s.PaperWidth, s.PaperHeight);
    }
}

void TPageSetup::ToChartSettings(TChartFileSettings &s) const
{
    s.MarginLeft = LeftMargin;
    s.MarginTop = TopMargin;
    s.MarginRight = RightMargin;
    s.MarginBottom = BottomMargin;
    s.FooterDistance = FooterDistance;
    s.FooterText = FooterText;
    s.IncludeRevision = Footer;
    s.WithDate = UseDate;
    s.FooterPosition = FooterAlign;
    s.IncludePageNumbers = Number;
    s.PageNumberText = NumberText;
    s.PageNumberPosition = NumberAlign;
    // The selected entry's name and size are stored and the old code is cleared, so a file saved
    // here is read back by name.
    const TLocalPaperSize &p = Papers->At(PaperIndex);
    s.PaperName = p.PaperName;
    s.PaperWidth = p.PaperWidth;
    s.PaperHeight = p.PaperHeight;
    s.Portrait = Portrait;
    s.HasOldPaperCode = false;
}
