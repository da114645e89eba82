#pragma once
// The papers offered in the page setup: 24 built-in sizes (entry 0 is the size the user types)
// followed by the user's own papers.
#include <QString>
#include <vector>

struct TLocalPaperSize
{
    QString PaperName;
    uint16_t PaperWidth = 0;  // portrait, tenths of a millimetre
    uint16_t PaperHeight = 0;
    uint8_t UserDefined = 0;

    // As the list shows it: user-defined papers carry a leading "*".
    QString DisplayName() const { return UserDefined ? QStringLiteral("*") + PaperName : PaperName; }
};

// Largest page side the program handles: 200 inches.
constexpr int32_t MaxPaperSide = 50800;
constexpr int CustomPaperIndex = 0;
constexpr int DefaultPaperIndex = 7; // A4

class TPaperList
{
public:
    TPaperList();

    std::vector<TLocalPaperSize> Entries;

    int Count() const { return int(Entries.size()); }
    const TLocalPaperSize &At(int i) const { return Entries[size_t(i)]; }
    // Index of the entry with that name, ignoring case (a leading "*" is allowed for
    // user-defined entries), or -1.
    int Find(const QString &name) const;
    // Appends a user-defined paper; a name already in the list gets " (2)", " (3)", ... up to
    // " (101)". Answers the new index.
    int AddUserPaper(const QString &name, int32_t width, int32_t height);
    void RemoveUserPaper(int index);
    // Whether a name may be given to a new paper (editing = -1) or to the entry being edited:
    // 0 when it may, else the message number (10: contains "*", 11: already exists).
    int CheckNewName(const QString &name, int editing) const;
    // The built-in entry whose size matches within 5 tenths of a millimetre, from index 1, or -1.
    int FindBySize(int32_t width, int32_t height) const;
};

// Size of a Windows printer paper code (older charts store one), in tenths of a millimetre;
// false for a code not known.
bool PrinterPaperCodeSize(int32_t code, int32_t &width, int32_t &height);
