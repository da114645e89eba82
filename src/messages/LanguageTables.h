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
// Assigns MiscText entries from a list.
void SetMiscTexts(const TMiscEntry *entries, int count);
