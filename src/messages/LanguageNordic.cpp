/*
 * Loads the Danish, Norwegian and Swedish language tables into the message catalogue. Each table
 * bundles a set of date words, a pair of calendar-change day numbers and a sparse list of MiscText
 * entries. The public loaders ignore the product name and pass their table to LoadNordic, which
 * overwrites the date words first and then only the listed MiscText slots.
 */
#include "messages/LanguageTables.h"
#include "messages/MessageCatalogue.h"

// The Danish, Norwegian and Swedish tables carry the date words, the calendar change of
// their country and the most visible short texts; every other entry keeps the text it held
// (English after start-up).

namespace {

// MiscSize must equal the number of entries in Misc, since SetMiscTexts reads exactly that many.
struct TNordicTable {
    TDateWords Words;
    const TMiscEntry *Misc;
    int MiscSize;
};

// Keyed by MiscText index. 4 is the help hint the error dialog appends to the remedy text, and 133
// to 138 are the lines DefaultFormatLines answers for life events, marriage and the marriage
// indicator. The angle-bracket field names stay untranslated.
const TMiscEntry DanishMisc[] = {
    {0, u"Information"}, {1, u"Bekræft"}, {2, u"Advarsel"}, {3, u"FEJL"},
    {4, u"Klik på knappen Hjælp ovenfor for at få flere oplysninger."},
    {91, u"(uden titel)"},
    {133, u"f. <Birth date> <Birth place>"},
    {134, u"dbt. <Christening date> <Christening place>"},
    {135, u"d. <Death date> <Death place>"},
    {136, u"begr. <Burial date> <Burial place>"},
    {137, u"g. [F<Code>] <Marriage date> <Marriage place>"},
    {138, u"g."},
    {139, u"Side"},
};

const TMiscEntry NorwegianMisc[] = {
    {0, u"Informasjon"}, {1, u"Bekreft"}, {2, u"Advarsel"}, {3, u"FEIL"},
    {4, u"Klikk på Hjelp-knappen ovenfor for mer informasjon."},
    {91, u"(uten tittel)"},
    {133, u"f. <Birth date> <Birth place>"},
    {134, u"døpt <Christening date> <Christening place>"},
    {135, u"d. <Death date> <Death place>"},
    {136, u"begr. <Burial date> <Burial place>"},
    {137, u"g. [F<Code>] <Marriage date> <Marriage place>"},
    {138, u"g."},
    {139, u"Side"},
};

const TMiscEntry SwedishMisc[] = {
    {0, u"Information"}, {1, u"Bekräfta"}, {2, u"Varning"}, {3, u"FEL"},
    {4, u"Klicka på knappen Hjälp ovan för mer information."},
    {91, u"(namnlös)"},
    {133, u"f. <Birth date> <Birth place>"},
    {134, u"dp. <Christening date> <Christening place>"},
    {135, u"d. <Death date> <Death place>"},
    {136, u"begr. <Burial date> <Burial place>"},
    {137, u"g. [F<Code>] <Marriage date> <Marriage place>"},
    {138, u"g."},
    {139, u"Sida"},
};

// Fields in TDateWords order: qualifiers (about, after, before, estimated), months from January,
// days from Sunday, then the last Julian and first Gregorian day numbers. Norwegian carries the
// same day pair.
const TNordicTable Danish = {
    {{u"CA", u"EFT", u"FØR", u"ANS"},
    {u"januar", u"februar", u"marts", u"april", u"maj", u"juni", u"juli", u"august",
     u"september", u"oktober", u"november", u"december"},
    {u"søndag", u"mandag", u"tirsdag", u"onsdag", u"torsdag", u"fredag", u"lørdag"},
    5003598, 5003611},
    DanishMisc, int(std::size(DanishMisc)),
};

const TNordicTable Norwegian = {
    {{u"CA", u"ETT", u"FØR", u"ANS"},
    {u"januar", u"februar", u"mars", u"april", u"mai", u"juni", u"juli", u"august",
     u"september", u"oktober", u"november", u"desember"},
    {u"søndag", u"mandag", u"tirsdag", u"onsdag", u"torsdag", u"fredag", u"lørdag"},
    5003598, 5003611},
    NorwegianMisc, int(std::size(NorwegianMisc)),
};

// Swedish has its own calendar-change pair.
const TNordicTable Swedish = {
    {{u"CA", u"EFT", u"FÖR", u"BER"},
    {u"januari", u"februari", u"mars", u"april", u"maj", u"juni", u"juli", u"augusti",
     u"september", u"oktober", u"november", u"december"},
    {u"söndag", u"måndag", u"tisdag", u"onsdag", u"torsdag", u"fredag", u"lördag"},
    5022955, 5022967},
    SwedishMisc, int(std::size(SwedishMisc)),
};

// Month and day names are not truncated here. LoadLanguageTable cuts them to MaxDateWordLength
// after this returns.
void LoadNordic(const TNordicTable &table)
{
    SetDateWords(table.Words);
    SetMiscTexts(table.Misc, table.MiscSize);
}

} // namespace

// The product argument goes unused because none of these texts embed the product name.
void LoadDanishTable(const QString &) { LoadNordic(Danish); }
void LoadNorwegianTable(const QString &) { LoadNordic(Norwegian); }
void LoadSwedishTable(const QString &) { LoadNordic(Swedish); }
