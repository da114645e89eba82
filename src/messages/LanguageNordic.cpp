#include "messages/LanguageTables.h"
#include "messages/MessageCatalogue.h"

// Placeholder until the tables are filled.
void LoadGermanTable(const QString &) {}
void LoadDanishTable(const QString &) {}
void LoadNorwegianTable(const QString &) {}
void LoadSwedishTable(const QString &) {}
