#pragma once
// The language tables behind LoadLanguageTable. Each assigns the catalogue entries it knows;
// `product` is the product name concatenated into the texts that embed it.
#include <QString>

struct TMiscEntry {
    int Index;
    const char16_t *Text;
};

void LoadEnglishTable(const QString &product);
void LoadGermanTable(const QString &product);
void LoadDanishTable(const QString &product);
void LoadNorwegianTable(const QString &product);
void LoadSwedishTable(const QString &product);

// Assigns message n's three parts.
void SetMessage(int n, const QString &text, const QString &info, const QString &remedy);
// A language's date words and calendar change.
struct TDateWords {
    const char16_t *Qualifiers[4]; // about, after, before, estimated
    const char16_t *Months[12];
    const char16_t *Days[7];       // Sunday first
    int LastJulianDay;
    int FirstGregorianDay;
};
void SetDateWords(const TDateWords &words);

// Assigns MiscText entries from a list.
void SetMiscTexts(const TMiscEntry *entries, int count);
