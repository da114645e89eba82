/*
 * Holds the papers the page setup offers. The constructor fills the list from a fixed table whose
 * order gives the indices the setup relies on, and user papers are appended after it. Lookups go
 * by name, ignoring case and accepting the "*" form of user papers, or by size within a small
 * tolerance. PrinterPaperCodeSize turns a stored printer code into a size for that size lookup.
 */
#include "output/PaperList.h"

#include <cstdlib>

namespace {

struct TMyPaperSize
{
    const char *Name;
    uint16_t Width, Height;
};

// The order is fixed: entry 0 must stay the custom one and entry 7 must stay A4, to match
// CustomPaperIndex and DefaultPaperIndex. Sizes are portrait, in tenths of a millimetre.
const TMyPaperSize BuiltInPapers[] = {
    {"Custom size", 2000, 2000},
    {"4A 1682x2378mm", 16820, 23780},
    {"2A 1189x1682mm", 11890, 16820},
    {"A0 841x1189mm", 8410, 11890},
    {"A1 594x841mm", 5940, 8410},
    {"A2 420x594mm", 4200, 5940},
    {"A3 297x420mm", 2970, 4200},
    {"A4 210x297mm", 2101, 2969},
    {"A5 148x210mm", 1481, 2101},
    {"Letter 8.5x11in", 2159, 2794},
    {"Tabloid 11x17in", 2794, 4318},
    {"Ledger 17x11in", 4318, 2794},
    {"Legal 8.5x14in", 2159, 3556},
    {"Statement 5.5x8.5in", 1397, 2159},
    {"Executive 7.25x10.5in", 1842, 2667},
    {"Folio 8.5x13in", 2159, 3302},
    {"Quarto 215x275mm", 2150, 2750},
    {"10x14in", 2540, 3556},
    {"C 17x22in", 4318, 5588},
    {"D 22x34in", 5588, 8636},
    {"E 34x44in", 8636, 11176},
    {"US std fanfold 14 7/8 x 11 in", 3778, 2794},
    {"German std fanfold 8.5x12in", 2159, 3048},
    {"German legal fanfold 8.5x13in", 2159, 3302},
};

} // namespace

TPaperList::TPaperList()
{
    for (const TMyPaperSize &p : BuiltInPapers)
        Entries.push_back({QString::fromLatin1(p.Name), p.Width, p.Height, 0});
}

int TPaperList::Find(const QString &name) const
{
    // The first match wins, so a built-in entry is found before a user paper of the same name.
    for (int i = 0; i < Count(); ++i) {
        const TLocalPaperSize &e = Entries[size_t(i)];
        if (e.PaperName.compare(name, Qt::CaseInsensitive) == 0 ||
            (e.UserDefined && e.DisplayName().compare(name, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

int TPaperList::AddUserPaper(const QString &name, int32_t width, int32_t height)
{
    QString unique = name;
    for (int n = 2; Find(unique) >= 0 && n <= 101; ++n)
        unique = name + QStringLiteral(" (%1)").arg(n);
    // The sizes are narrowed to uint16_t, so callers need to pass sides within 0 ... MaxPaperSide.
    Entries.push_back({unique, uint16_t(width), uint16_t(height), 1});
    return Count() - 1;
}

void TPaperList::RemoveUserPaper(int index)
{
    // Index 0, indices out of range and built-in entries are ignored. Erasing moves every later
    // entry down by one, so a stored PaperIndex above the removed one then names a different
    // paper.
    if (index > 0 && index < Count() && Entries[size_t(index)].UserDefined)
        Entries.erase(Entries.begin() + index);
}

int TPaperList::CheckNewName(const QString &name, int editing) const
{
    if (name.contains(QLatin1Char('*')))
        return 10;
    // The "*" form is tried first, so a user paper is matched through its display name; the plain
    // form then catches built-in names. A match on the entry being edited is allowed, so renaming
    // entry 25 from "Mine" to "mine" answers 0.
    int found = Find(QStringLiteral("*") + name);
    if (found < 0)
        found = Find(name);
    if (found >= 0 && found != editing)
        return 11;
    return 0;
}

int TPaperList::FindBySize(int32_t width, int32_t height) const
{
    // Entry 0 is skipped, and the sides are compared as given, not swapped: 2100 x 2970 finds the
    // 2101 x 2969 entry at index 7, but 2970 x 2100 does not.
    for (int i = 1; i < Count(); ++i) {
        const TLocalPaperSize &e = Entries[size_t(i)];
        if (std::abs(e.PaperWidth - width) <= 5 && std::abs(e.PaperHeight - height) <= 5)
            return i;
    }
    return -1;
}

bool PrinterPaperCodeSize(int32_t code, int32_t &width, int32_t &height)
{
    struct Code { int32_t Id; int32_t W, H; };
    // The common Windows paper codes.
    static const Code codes[] = {
        {1, 2159, 2794},  {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},
        {5, 2159, 3556},  {6, 1397, 2159},  {7, 1842, 2667},  {8, 2970, 4200},
        {9, 2100, 2970},  {10, 2100, 2970}, {11, 1480, 2100}, {12, 2500, 3540},
        {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750}, {16, 2540, 3556},
        {17, 2794, 4318}, {18, 2159, 2794}, {24, 4318, 5588}, {25, 5588, 8636},
        {26, 8636, 11176}, {39, 3778, 2794}, {40, 2159, 3048}, {41, 2159, 3302},
    };
    // A linear search: the first row with the code gives the size, and the outputs are left
    // untouched when no row matches.
    for (const Code &c : codes) {
        if (c.Id == code) {
            width = c.W;
            height = c.H;
            return true;
        }
    }
    return false;
}
