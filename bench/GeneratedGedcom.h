/*
 * Builds an artificial genealogy in memory and writes it out as GEDCOM text. TGenerator's
 * constructor fills fixed tables of surnames and places, then Plan grows the People and Families
 * vectors, which refer to each other only by index; Write later turns index i into the record id
 * i+1. One Rng member drives both planning and writing, so every date, place and note depends on
 * the order in which records are written. Writer gathers the text in a byte buffer and hands it to
 * a QFile, and WriteGeneratedGedcom opens the file, runs the generator and reports whether the
 * writes succeeded.
 */
#pragma once
// A generated GEDCOM 5.5 file for the import benchmark: a population of families over some
// four hundred years, with thousands of surnames, several hundred given names, places of three
// or four jurisdiction levels, dates in the usual GEDCOM forms, inline and shared notes, and
// source records cited under about one event in five.
//
// The same seed gives the same file on every run. The population is planned first (who is
// born to whom, who marries whom), then written in one pass: individuals, families, shared
// notes, sources. Every pointer written names a record in the file, nobody has more than one
// parent family, and each FAMC/FAMS agrees with the CHIL/HUSB/WIFE of its family.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace generated_gedcom {

// xorshift64*: small, fast and the same on every platform.
class Rng
{
public:
    // A zero state would stay zero under the xorshift steps, so seed 0 is replaced by a fixed
    // nonzero constant.
    explicit Rng(uint64_t seed) : State(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next()
    {
        // The three shift-and-xor steps update the stored state; the multiplication on the return
        // line only scrambles the output and is not kept.
        State ^= State >> 12;
        State ^= State << 25;
        State ^= State >> 27;
        return State * 0x2545F4914F6CDD1Dull;
    }
    // 0 .. n-1
    int Below(int n) { return n <= 1 ? 0 : int((Next() >> 33) % uint64_t(n)); }
    // lo .. hi
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Below(100) runs from 0 to 99, so Percent(0) is never true and Percent(100) always is.
    bool Percent(int p) { return Below(100) < p; }
    // 0 .. n-1, the low values far more often (the shape of surname and first-name frequencies).
    int Skewed(int n) { return std::min(Below(n), Below(n)) * Below(n) / std::max(1, n - 1); }

private:
    // Nonzero from construction on, since each xorshift step maps a nonzero state to a nonzero
    // one.
    uint64_t State;
};

// Reads the entry count from the array type itself, so every draw over a table follows that table
// when it grows or shrinks.
template <size_t N> constexpr int Count(const char *const (&)[N])
{
    return int(N);
}

// Indexed by TPerson::Given1 and Given2 for men; Skewed favours low indices, so the names near the
// front are given most often, and reordering the table changes the output.
inline const char *const MaleNames[] = {
    "John",      "William",   "Thomas",   "George",      "James",     "Henry",       "Charles",
    "Joseph",    "Robert",    "Edward",   "Richard",     "Samuel",    "Francis",     "Frederick",
    "Arthur",    "Albert",    "Alfred",   "Walter",      "Harry",     "Ernest",      "David",
    "Daniel",    "Benjamin",  "Peter",    "Matthew",     "Michael",   "Andrew",      "Stephen",
    "Philip",    "Hugh",      "Ralph",    "Roger",       "Nicholas",  "Christopher", "Anthony",
    "Edmund",    "Edwin",     "Herbert",  "Horace",      "Isaac",     "Jacob",       "Jonathan",
    "Joshua",    "Lewis",     "Luke",     "Mark",        "Martin",    "Nathaniel",   "Oliver",
    "Owen",      "Patrick",   "Paul",     "Percy",       "Reginald",  "Rowland",     "Simon",
    "Timothy",   "Tobias",    "Abraham",  "Adam",        "Alexander", "Allan",       "Ambrose",
    "Amos",      "Archibald", "Augustus", "Bartholomew", "Basil",     "Bernard",     "Cecil",
    "Clement",   "Cornelius", "Cuthbert", "Cyril",       "Denis",     "Douglas",     "Duncan",
    "Ebenezer",  "Eli",       "Elijah",   "Emmanuel",    "Enoch",     "Ezekiel",     "Felix",
    "Gabriel",   "Geoffrey",  "Gerald",   "Gilbert",     "Godfrey",   "Gregory",     "Guy",
    "Harold",    "Harvey",    "Hector",   "Herman",      "Hubert",    "Humphrey",    "Ian",
    "Ira",       "Ivor",      "Jasper",   "Jeremiah",    "Jesse",     "Job",         "Jonas",
    "Julian",    "Kenneth",   "Laurence", "Leonard",     "Leslie",    "Lionel",      "Malcolm",
    "Marmaduke", "Maurice",   "Miles",    "Morgan",      "Moses",     "Neville",     "Noah",
    "Norman",    "Oswald",    "Percival", "Randolph",    "Raymond",   "Reuben",      "Rufus",
    "Rupert",    "Seth",      "Silas",    "Solomon",     "Stanley",   "Sydney",      "Theodore",
    "Thaddeus",  "Vincent",   "Wallace",  "Wilfred",     "Zachariah", "Aaron",       "Alan",
    "Angus",     "Barnabas",  "Caleb",    "Claude",      "Conrad",    "Dudley",      "Eustace",
    "Fergus",    "Gideon",    "Giles",    "Gordon",      "Hamish",    "Ivan",        "Josiah",
    "Lancelot",  "Lemuel",    "Levi",     "Micah",       "Mordecai",  "Ninian",      "Obadiah",
    "Quentin",   "Ronald",    "Septimus", "Silvester",   "Uriah",     "Valentine",   "Ward",
    "Evan",      "Griffith",  "Rhys",     "Dafydd",      "Cormac",    "Declan",      "Seamus",
    "Lachlan",   "Alasdair",  "Torquil",
};

// The same for women, chosen when TPerson::Male is false.
inline const char *const FemaleNames[] = {
    "Mary",      "Elizabeth", "Ann",       "Sarah",      "Jane",      "Margaret",  "Catherine",
    "Emma",      "Alice",     "Eliza",     "Martha",     "Hannah",    "Susan",     "Ellen",
    "Harriet",   "Charlotte", "Frances",   "Emily",      "Louisa",    "Caroline",  "Maria",
    "Esther",    "Rebecca",   "Rachel",    "Ruth",       "Agnes",     "Amelia",    "Anne",
    "Annie",     "Beatrice",  "Bertha",    "Betsy",      "Bridget",   "Cecilia",   "Clara",
    "Constance", "Dinah",     "Dorothy",   "Edith",      "Eleanor",   "Elsie",     "Ethel",
    "Eva",       "Evelyn",    "Fanny",     "Flora",      "Florence",  "Georgina",  "Grace",
    "Gertrude",  "Helen",     "Henrietta", "Hester",     "Ida",       "Isabella",  "Isabel",
    "Jemima",    "Jessie",    "Joan",      "Johanna",    "Josephine", "Julia",     "Kate",
    "Katherine", "Kezia",     "Laura",     "Leah",       "Lilian",    "Lily",      "Lucy",
    "Lydia",     "Mabel",     "Madeline",  "Marian",     "Matilda",   "Maud",      "May",
    "Mercy",     "Miriam",    "Nancy",     "Nellie",     "Olive",     "Patience",  "Phoebe",
    "Priscilla", "Rosa",      "Rose",      "Rosina",     "Sophia",    "Susanna",   "Selina",
    "Tabitha",   "Theresa",   "Ursula",    "Victoria",   "Violet",    "Winifred",  "Ada",
    "Adelaide",  "Agatha",    "Alberta",   "Alma",       "Amy",       "Arabella",  "Augusta",
    "Barbara",   "Blanche",   "Camilla",   "Christiana", "Clarissa",  "Deborah",   "Delia",
    "Dora",      "Drusilla",  "Elinor",    "Eunice",     "Euphemia",  "Frederica", "Gwendoline",
    "Hilda",     "Honor",     "Irene",     "Janet",      "Judith",    "Keturah",   "Letitia",
    "Lavinia",   "Lois",      "Mahala",    "Marjorie",   "Millicent", "Minnie",    "Myra",
    "Naomi",     "Norah",     "Olivia",    "Pamela",     "Penelope",  "Philippa",  "Prudence",
    "Rhoda",     "Rosamund",  "Sabina",    "Temperance", "Thomasina", "Unity",     "Wilhelmina",
    "Zillah",    "Gwen",      "Megan",     "Nesta",      "Siobhan",   "Aileen",    "Morag",
    "Isla",      "Kirsty",    "Effie",
};

// The commonest surnames, drawn more often than the made-up ones.
inline const char *const CommonSurnames[] = {
    "Smith",    "Jones",     "Taylor",     "Brown",     "Williams", "Wilson",  "Johnson",
    "Davies",   "Robinson",  "Wright",     "Thompson",  "Evans",    "Walker",  "White",
    "Roberts",  "Green",     "Hall",       "Wood",      "Jackson",  "Clarke",  "Turner",
    "Hill",     "Moore",     "Cooper",     "Ward",      "Morris",   "King",    "Watson",
    "Harris",   "Baker",     "Harrison",   "Morgan",    "Young",    "Allen",   "Mitchell",
    "Lee",      "Parker",    "Cook",       "Bennett",   "Bailey",   "Carter",  "Shaw",
    "Martin",   "Phillips",  "Richardson", "Hughes",    "Edwards",  "Lewis",   "Collins",
    "Marshall", "Owen",      "Price",      "Foster",    "Gray",     "Mason",   "Hunt",
    "Barker",   "Ellis",     "Webb",       "Palmer",    "Holmes",   "Mills",   "Rogers",
    "Stevens",  "Knight",    "Lloyd",      "Butler",    "Russell",  "Barnes",  "Dixon",
    "Pearson",  "Fisher",    "Fletcher",   "Chapman",   "Kelly",    "Andrews", "Graham",
    "Cole",     "Grant",     "Murray",     "Reid",      "Ross",     "Stewart", "Campbell",
    "Fraser",   "Hamilton",  "MacDonald",  "Armstrong", "Atkinson", "Bell",    "Burton",
    "Dawson",   "Dean",      "Gibson",     "Hudson",    "Lambert",  "Spencer", "Walsh",
    "Webster",  "Whitehead", "O'Brien",    "Murphy",
};

// Place-name and surname syllables: "Ash" + "ford".
inline const char *const NameHeads[] = {
    "Ash",  "Black", "Brad", "Brook", "Bur",   "Cald",  "Chal", "Clay",  "Cran", "Dal",
    "Dun",  "East",  "Elm",  "Fair",  "Fen",   "Fox",   "Gold", "Green", "Ham",  "Hart",
    "Hawk", "Heath", "Hol",  "Horn",  "Kings", "Lang",  "Lea",  "Lock",  "Mar",  "Mid",
    "Mill", "Moor",  "New",  "Nor",   "Oak",   "Pen",   "Pres", "Red",   "Rock", "Rose",
    "Rus",  "Sand",  "Shel", "Stan",  "Stock", "Stone", "Sut",  "Thorn", "Wad",  "Wal",
    "War",  "Wel",   "West", "Whit",  "Wick",  "Wil",   "Win",  "Wolf",  "Wood", "Bar",
    "Bel",  "Bram",  "Car",  "Cod",   "Crom",  "Der",   "Gar",  "Hal",   "Ket",  "Lin",
    "Mel",  "Pil",   "Ray",  "Sel",   "Tal",   "Tem",   "Wes",  "Ald",   "Bick", "Chad",
};
// BuildSurnames joins every head with every tail, so the made-up surnames number heads times
// tails; BuildPlaces draws parish and hamlet names from the same two tables.
inline const char *const NameTails[] = {
    "ford",    "ley",   "ton",  "well",  "wood",   "field", "by",    "ham",    "worth",
    "den",     "combe", "more", "shaw",  "stead",  "brook", "bury",  "cliffe", "dale",
    "gate",    "hurst", "ing",  "low",   "mer",    "nell",  "ridge", "sby",    "stone",
    "thwaite", "wick",  "win",  "croft", "land",   "burn",  "ett",   "cott",   "hill",
    "over",    "sted",  "ster", "holme", "thorpe", "marsh", "wall",  "grave",  "acre",
};

// Each prefix ends in a space because BuildPlaces appends a name head directly after it.
inline const char *const PlacePrefixes[] = {"Great ",    "Little ", "Upper ", "Lower ", "St Mary ",
                                            "St Peter ", "Kings ",  "North ", "South ", "East "};

// One country with the divisions under it; BuildPlaces picks a division with Below(8), so every
// entry must fill all eight slots.
struct TRegion
{
    // Last part of every place string, after the final ", ".
    const char *Country;
    // Second-to-last part of a place string; WriteSource reads it back as the county.
    const char *Divisions[8];
};
// Indexed in order through the cumulative bounds upTo in BuildPlaces; its eight bounds match these
// eight entries, so adding a region means extending both.
inline const TRegion Regions[] = {
    {"England",
     {"Kent", "Sussex", "Surrey", "Essex", "Norfolk", "Suffolk", "Yorkshire", "Lancashire"}},
    {"England",
     {"Devon", "Cornwall", "Somerset", "Dorset", "Wiltshire", "Hampshire", "Berkshire",
      "Middlesex"}},
    {"England",
     {"Gloucestershire", "Oxfordshire", "Hertfordshire", "Lincolnshire", "Derbyshire",
      "Staffordshire", "Cheshire", "Durham"}},
    {"Wales",
     {"Glamorgan", "Carmarthenshire", "Pembrokeshire", "Denbighshire", "Monmouthshire",
      "Cardiganshire", "Merionethshire", "Anglesey"}},
    {"Scotland",
     {"Fife", "Perthshire", "Aberdeenshire", "Lanarkshire", "Ayrshire", "Midlothian", "Argyll",
      "Inverness-shire"}},
    {"Ireland", {"Cork", "Kerry", "Dublin", "Galway", "Antrim", "Down", "Tipperary", "Mayo"}},
    {"USA",
     {"Massachusetts", "New York", "Pennsylvania", "Ohio", "Virginia", "Connecticut", "Maine",
      "Vermont"}},
    {"Canada",
     {"Ontario", "Quebec", "Nova Scotia", "New Brunswick", "Manitoba", "Prince Edward Island",
      "Alberta", "Saskatchewan"}},
};

// clang-format off
inline const char *const Occupations[] = {
    "agricultural labourer", "farmer", "blacksmith", "carpenter", "shoemaker", "tailor", "weaver",
    "miller", "baker", "butcher", "innkeeper", "mason", "wheelwright", "coal miner", "schoolmaster",
    "clerk in holy orders", "domestic servant", "dressmaker", "laundress", "mariner", "cooper",
    "thatcher", "shepherd", "grocer", "draper", "saddler", "cordwainer", "railway porter",
    "police constable", "solicitor's clerk",
};
// clang-format on

inline const char *const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Output kept in one buffer and written out a megabyte at a time.
class Writer
{
public:
    // Twice the flush threshold is reserved, so a line appended just below the megabyte mark fits
    // without reallocating.
    explicit Writer(QFile &file) : File(file) { Buf.reserve(1 << 21); }
    // Writes whatever is left; WriteGeneratedGedcom closes a scope around the Writer so this runs
    // before the file's error state is read.
    ~Writer() { Flush(); }
    // Bytes go into the buffer as they are; nothing reaches the file until EndLine passes the
    // threshold or Flush is called.
    Writer &operator<<(std::string_view s)
    {
        Buf.append(s.data(), qsizetype(s.size()));
        return *this;
    }
    Writer &operator<<(const char *s) { return *this << std::string_view(s); }
    Writer &operator<<(const std::string &s) { return *this << std::string_view(s); }
    Writer &operator<<(char c)
    {
        Buf.append(c);
        return *this;
    }
    // to_chars writes decimal digits, with a minus sign when needed and no terminator; sixteen
    // bytes hold any 32-bit int, whose longest form has eleven characters.
    Writer &operator<<(int n)
    {
        char tmp[16];
        const auto r = std::to_chars(tmp, tmp + sizeof tmp, n);
        Buf.append(tmp, qsizetype(r.ptr - tmp));
        return *this;
    }
    // The size check happens only here, so every flush ends on a line boundary and each chunk
    // written holds whole lines.
    void EndLine()
    {
        Buf.append('\n');
        if (Buf.size() >= (1 << 20))
            Flush();
    }
    // The result of write is not looked at; failures show up through QFile::error, which
    // WriteGeneratedGedcom checks after the last flush.
    void Flush()
    {
        File.write(Buf);
        Buf.resize(0); // keeps the capacity
    }

private:
    // Held by reference: the QFile must outlive the Writer and stay open while it flushes.
    QFile &File;
    QByteArray Buf;
};

// A planned individual; its links are indices into TGenerator::People and TGenerator::Families,
// and the written ids add one to them.
struct TPerson
{
    // Family the person was born into; -1 for founders and for spouses brought in from outside the
    // file.
    int Famc = -1;
    // The one family the person married into, set by Marry; Plan marries each person at most once,
    // and -1 means single.
    int Fams = -1;
    int BirthYear = 0;
    // Index into TGenerator::Places, used for birth and christening and, through Marry, mostly for
    // a wife's marriage place.
    int Place = 0;
    int Surname = 0; // index into TGenerator::Surnames
    // Index into MaleNames or FemaleNames, whichever Male selects.
    short Given1 = 0;
    short Given2 = -1; // -1: one given name
    bool Male = false;
    // Set only when the generator runs with dynasty; HaveChildren and MaybeMarry read it to raise
    // family sizes and marriage odds.
    bool Dynast = false; // descends from the founding couple of a dynasty population
};

// A planned couple; both partners are always set, since Marry is the only place a family is
// created.
struct TFamily
{
    int Husband = -1;
    int Wife = -1;
    // The later of the two partners' drawn marriage ages; children are born from this year on.
    int MarrYear = 0;
    int Place = 0;
    // Set by HaveChildren; the children are People[FirstChild] to People[FirstChild + Children -
    // 1]. Stays -1, with Children 0, for families Plan never reached before the file filled.
    int FirstChild = -1; // the children of a family are born one after another
    int Children = 0;
};

struct TDay
{
    // D runs from 1 to the length of the month, except that Existing moves days out of the 1752
    // gap.
    int Y, M, D; // month 1-12
};

class TGenerator
{
public:
    // With dynasty set, the first couple founds a line with large families whose members
    // nearly all marry, so that one tree spans much of the file; without it, the population
    // of unrelated lines the import benchmark uses.
    explicit TGenerator(int people, bool dynasty = false)
        : Target(std::max(0, people)), Dynasty(dynasty), R(0x0D1A5EEDC0FFEE11ull)
    {
        // The tables come first because Plan draws indices into them.
        BuildSurnames();
        BuildPlaces();
        // One source per 300 people, from 12 up to 400: 5000 people give 16. With people 0 or less
        // the file still holds the header, one shared note, twelve sources and the trailer, but no
        // individuals.
        SourceCount = std::clamp(Target / 300, 12, 400);
        // One shared note per 40 people and at least one, which keeps the modulo in WritePerson
        // from dividing by zero: 5000 people give 125 notes.
        SharedNoteCount = std::max(1, Target / 40);
        // The whole population is decided here; Write only adds dates, places, notes and
        // citations.
        Plan();
    }

    // Write keeps drawing from R, so the details depend on the order of the loops below, and a
    // second call on the same generator gives other dates and notes.
    void Write(Writer &out)
    {
        // The header names the submitter @U1@, defined as the first record after it.
        out << "0 HEAD";
        out.EndLine();
        out << "1 SOUR BENCH";
        out.EndLine();
        out << "2 NAME Orrimber import benchmark";
        out.EndLine();
        out << "2 VERS 1.0";
        out.EndLine();
        out << "1 SUBM @U1@";
        out.EndLine();
        out << "1 GEDC";
        out.EndLine();
        out << "2 VERS 5.5";
        out.EndLine();
        out << "2 FORM LINEAGE-LINKED";
        out.EndLine();
        out << "1 CHAR ANSI";
        out.EndLine();
        out << "0 @U1@ SUBM";
        out.EndLine();
        out << "1 NAME Generated population";
        out.EndLine();
        // Individual i becomes @I(i+1)@, the form that the FAMC, FAMS, HUSB, WIFE and CHIL lines
        // use.
        for (int i = 0; i < int(People.size()); ++i)
            WritePerson(out, i);
        for (int f = 0; f < int(Families.size()); ++f)
            WriteFamily(out, f);
        for (int n = 0; n < SharedNoteCount; ++n)
            WriteSharedNote(out, n);
        for (int s = 0; s < SourceCount; ++s)
            WriteSource(out, s);
        out << "0 TRLR";
        out.EndLine();
    }

private:
    // Never negative; Plan adds people until exactly this many exist.
    const int Target;
    const bool Dynasty;
    // One stream for planning and writing; only BuildPlaces uses a generator of its own.
    Rng R;
    // The common list comes first, so an index below Count(CommonSurnames) is a common surname;
    // RandomSurname relies on this split.
    std::vector<std::string> Surnames; // common ones first
    std::vector<std::string> Places;
    std::vector<TPerson> People;
    std::vector<TFamily> Families;
    // Children who will marry another child of the file, by year of birth: women, men.
    std::multimap<int, int> Waiting[2];
    // Families below this index have already had their children; Plan handles families in the
    // order Marry creates them.
    size_t NextFamily = 0; // the next family to have its children
    int SourceCount = 0;
    int SharedNoteCount = 0;
    // Counts shared-note references written so far, so the k-th reference names note k modulo
    // SharedNoteCount, plus one.
    int SharedNoteRefs = 0;

    // ---- tables ----

    void BuildSurnames()
    {
        for (const char *s : CommonSurnames)
            Surnames.emplace_back(s);
        for (const char *h : NameHeads)
            for (const char *t : NameTails)
                Surnames.push_back(std::string(h) + t);
    }

    void BuildPlaces()
    {
        // A separate fixed-seed Rng makes the place list the same whatever the size of the
        // population, and leaves R untouched.
        Rng r(0x51ACE5u);
        // Each place has the form "[Hamlet, ][Prefix ]Parish, Division, Country"; WriteSource
        // splits this form at its commas.
        for (int i = 0; i < 360; ++i) {
            // Mostly England; the rest of the British Isles and the emigrants' North America.
            static const int upTo[] = {22, 40, 55, 63, 73, 83, 93, 100};
            // The roll picks the first region whose bound exceeds it: a roll of 30 passes 22 and
            // stops at 40, giving region 1. Rolls run to 99, below the last bound of 100, so the
            // loop stays inside the table.
            const int roll = r.Below(100);
            int region = 0;
            while (roll >= upTo[region])
                ++region;
            const TRegion &place = Regions[region];
            std::string p;
            if (r.Percent(25)) { // hamlet or chapelry within the parish
                p += NameHeads[r.Below(Count(NameHeads))];
                p += NameTails[r.Below(Count(NameTails))];
                p += ", ";
            }
            if (r.Percent(15))
                p += PlacePrefixes[r.Below(Count(PlacePrefixes))];
            p += NameHeads[r.Below(Count(NameHeads))];
            p += NameTails[r.Below(Count(NameTails))];
            p += ", ";
            p += place.Divisions[r.Below(8)];
            p += ", ";
            p += place.Country;
            Places.push_back(std::move(p));
        }
    }

    // 35 % of draws take a common surname, skewed toward the front of that list; the rest take any
    // made-up one uniformly, offset past the common block.
    int RandomSurname()
    {
        if (R.Percent(35))
            return R.Skewed(Count(CommonSurnames));
        return Count(CommonSurnames) + R.Below(int(Surnames.size()) - Count(CommonSurnames));
    }

    // Skewed makes the first places recur far more than the last, so families cluster in a few
    // parishes.
    int RandomPlace() { return R.Skewed(int(Places.size())); }

    // ---- the population ----

    bool Full() const { return int(People.size()) >= Target; }

    // Appends one person and returns its index. No path calls this once People holds Target
    // people, so the vector never grows past the capacity Plan reserves.
    int NewPerson(bool male, int birthYear, int famc, int surname, int place)
    {
        TPerson p;
        p.Male = male;
        p.BirthYear = birthYear;
        p.Famc = famc;
        p.Surname = surname;
        p.Place = place;
        p.Given1 = short(male ? R.Skewed(Count(MaleNames)) : R.Skewed(Count(FemaleNames)));
        // About one in five gets a second given name; when the second draw repeats the first, the
        // person keeps one name.
        if (R.Percent(22)) {
            const short second =
                short(male ? R.Below(Count(MaleNames)) : R.Below(Count(FemaleNames)));
            if (second != p.Given1)
                p.Given2 = second;
        }
        People.push_back(p);
        return int(People.size()) - 1;
    }

    // Creates the family at index Families.size() and points both partners' Fams at it, so FAMS
    // and HUSB/WIFE agree.
    void Marry(int husband, int wife)
    {
        TFamily f;
        f.Husband = husband;
        f.Wife = wife;
        // E.g. a husband born 1600 drawing 25 and a wife born 1607 drawing 20 marry in max(1625,
        // 1627) = 1627.
        f.MarrYear = std::max(People[husband].BirthYear + R.Between(20, 30),
                              People[wife].BirthYear + R.Between(18, 27));
        // Most couples marry in the wife's place.
        f.Place = R.Percent(80) ? People[wife].Place : RandomPlace();
        Families.push_back(f);
        People[husband].Fams = People[wife].Fams = int(Families.size()) - 1;
    }

    // A couple with no parents in the file, marrying about the given year.
    void AddFounders(int year)
    {
        // With one slot left, a single unmarried person of either sex fills it, so the population
        // ends at exactly Target.
        if (Target - int(People.size()) < 2) {
            if (!Full())
                NewPerson(R.Percent(51), year - R.Between(18, 30), -1, RandomSurname(),
                          RandomPlace());
            return;
        }
        // The year only sets the ages; Marry draws the marriage year again from the births, so the
        // couple may marry a few years from it.
        const int husband =
            NewPerson(true, year - R.Between(21, 30), -1, RandomSurname(), RandomPlace());
        const int wife =
            NewPerson(false, year - R.Between(18, 26), -1, RandomSurname(), RandomPlace());
        Marry(husband, wife);
    }

    int DrawChildren()
    {
        // Share of families with 0..8 children, in percent: most have two to four.
        static const int share[] = {8, 9, 17, 19, 16, 12, 9, 6, 4};
        // Walks the cumulative shares, which add up to 100: a draw of 30 passes 8 (22 left) and 9
        // (13 left) and stops at 17, giving two children.
        int r = R.Below(100);
        for (int k = 0; k < 9; ++k) {
            if (r < share[k])
                return k;
            r -= share[k];
        }
        return 8;
    }

    // Families of the dynasty: nearly all have children, most four to seven.
    int DrawDynastChildren()
    {
        // These shares also add up to 100, but they centre on four to seven children.
        static const int share[] = {2, 3, 6, 12, 19, 20, 17, 12, 9};
        int r = R.Below(100);
        for (int k = 0; k < 9; ++k) {
            if (r < share[k])
                return k;
            r -= share[k];
        }
        return 8;
    }

    // Gives a family its children in consecutive People slots and then settles each child's
    // marriage, which may append new families for Plan to reach later.
    void HaveChildren(int f)
    {
        TFamily &fam = Families[f];
        const TPerson &husband = People[fam.Husband];
        // Children take the husband's surname.
        const int surname = husband.Surname;
        const int lastYear = People[fam.Wife].BirthYear + 45;
        // Descent passes through either parent, so a dynast who marries an outsider still heads a
        // dynasty family.
        const bool dynast = Dynasty && (husband.Dynast || People[fam.Wife].Dynast);
        const int count = dynast ? DrawDynastChildren() : DrawChildren();
        int year = fam.MarrYear + R.Between(0, 2);
        const int first = int(People.size());
        // Stops at the drawn count, at a full file, or past the wife's 45th year or 2005, so fewer
        // than count may be born.
        for (int c = 0; c < count && !Full() && year <= std::min(lastYear, 2005); ++c) {
            NewPerson(R.Percent(51), year, f, surname, R.Percent(85) ? fam.Place : RandomPlace());
            year += R.Percent(3) ? 0 : R.Between(1, 3); // now and then twins
        }
        Families[f].FirstChild = first;
        // The number actually made, counted from People's growth; WriteFamily's CHIL lines and the
        // death rule in WritePerson use this.
        Families[f].Children = int(People.size()) - first;
        // The flag is set before the MaybeMarry loop below, which reads it to give dynasts their
        // 92 % marriage chance.
        if (dynast)
            for (int c = first; c < int(People.size()); ++c)
                People[size_t(c)].Dynast = true;
        // Spouses made in MaybeMarry are appended after the whole block, so the children stay
        // contiguous.
        for (int c = first; c < first + Families[f].Children; ++c)
            MaybeMarry(c);
    }

    void MaybeMarry(int child)
    {
        // Copied, not referenced: Marry and NewPerson below write to People.
        const TPerson p = People[child];
        if (p.BirthYear > 1965)
            return;
        // Once the families still to have children would use up the rest of the file, the
        // youngest generation stays single, so the last families are not left childless.
        if (int(Families.size() - NextFamily) * 3 >= Target - int(People.size()))
            return;
        // Marriages are steered so that there is about one family for every four people.
        const int chance = p.Dynast                                    ? 92
                           : int(Families.size()) * 4 < int(People.size()) ? 55
                                                                           : 35;
        if (!R.Percent(chance))
            return;
        if (R.Percent(65)) {
            // Marries another child of the file, of a different family and a near age.
            // Whoever is still waiting at the end stays single.
            std::multimap<int, int> &others = Waiting[p.Male ? 0 : 1];
            // Scans birth years within eight of the child's in ascending order, so the
            // earliest-born match is taken.
            for (auto it = others.lower_bound(p.BirthYear - 8);
                 it != others.end() && it->first <= p.BirthYear + 8; ++it) {
                // A sibling, sharing this child's Famc, is passed over; nothing else about kinship
                // is checked.
                if (People[size_t(it->second)].Famc == p.Famc)
                    continue;
                const int other = it->second;
                // Erasing invalidates the iterator, which does not matter because the function
                // returns right after.
                others.erase(it);
                p.Male ? Marry(child, other) : Marry(other, child);
                return;
            }
            // No match: the child waits, keyed by birth year, for a later child of the other sex.
            Waiting[p.Male ? 1 : 0].emplace(p.BirthYear, child);
            return;
        }
        // A full file leaves no room for an outside spouse, so the child stays single.
        if (Full())
            return;
        const int gap = R.Between(-2, 7); // the husband is mostly the elder
        // The outsider has no parent family and a surname of their own; a positive gap makes the
        // husband the elder in both branches.
        const int spouse = NewPerson(!p.Male, p.Male ? p.BirthYear + gap : p.BirthYear - gap, -1,
                                     RandomSurname(), R.Percent(60) ? p.Place : RandomPlace());
        p.Male ? Marry(child, spouse) : Marry(spouse, child);
    }

    void Plan()
    {
        // Target is the most People ever holds, so this reservation is final.
        People.reserve(size_t(Target));
        Families.reserve(size_t(Target / 4 + 16));
        // Enough unrelated lines, founded between 1560 and 1640, to fill about ten generations.
        const int lines = std::max(1, Target / 38);
        // Founded before the other lines, so the couple are People[0] and People[1], written as
        // @I1@ and @I2@; at least two free slots make AddFounders take its couple branch.
        if (Dynasty && Target >= 2) {
            AddFounders(1560);
            People[0].Dynast = People[1].Dynast = true;
        }
        for (int i = 0; i < lines && !Full(); ++i)
            AddFounders(R.Between(1560, 1640));
        // Families are taken in creation order, so parents have their children before any of their
        // children's families do. The loop ends because each pass either advances NextFamily or
        // adds founders, who fill at least one slot.
        while (!Full()) {
            if (NextFamily == Families.size()) {
                AddFounders(R.Between(1580, 1700)); // every line has died out: start another
                continue;
            }
            HaveChildren(int(NextFamily++));
        }
    }

    // ---- writing ----

    static bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    // m runs from 1 to 12; February's length follows Leap.
    static int DaysIn(int y, int m)
    {
        static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return m == 2 && Leap(y) ? 29 : days[m - 1];
    }

    // 3 to 13 September 1752 never happened in Britain: the calendar went from the 2nd to the 14th.
    static TDay Existing(TDay d)
    {
        // E.g. 5 September 1752 becomes the 16th; shifted days end at the 24th, so they stay
        // inside September.
        if (d.Y == 1752 && d.M == 9 && d.D >= 3 && d.D <= 13)
            d.D += 11;
        return d;
    }

    // The month is drawn first so the day's range fits it, up to 29 in February of a leap year.
    TDay DayIn(int year)
    {
        const int m = R.Between(1, 12);
        return Existing({year, m, R.Between(1, DaysIn(year, m))});
    }

    // n counts days forward; the loop steps across month and year ends: 25 December 1800 plus 10
    // gives 35, less 31 is 4, and the month wraps to January 1801.
    static TDay AddDays(TDay d, int n)
    {
        d.D += n;
        while (d.D > DaysIn(d.Y, d.M)) {
            d.D -= DaysIn(d.Y, d.M);
            if (++d.M > 12) {
                d.M = 1;
                ++d.Y;
            }
        }
        return Existing(d);
    }

    // Writes e.g. "4 JAN 1801": no leading zero, month abbreviation from Months.
    static void WriteDay(Writer &out, TDay d)
    {
        out << d.D << ' ' << Months[d.M - 1] << ' ' << d.Y;
    }

    // "2 DATE ..." in one of the forms found in real files; exact says a register entry (a
    // christening or burial), which is nearly always a full date.
    void WriteDate(Writer &out, TDay d, bool exact = false)
    {
        out << "2 DATE ";
        // Exact events skip the draw 92 % of the time and get r = 0, a full date; otherwise the
        // bands give 66 % full dates, 8 % month and year, 8 % year, 5 % ABT, 3 % BEF, 3 % AFT, 4 %
        // EST and 3 % BET.
        const int r = exact && R.Percent(92) ? 0 : R.Below(100);
        if (r < 66) {
            WriteDay(out, d);
        } else if (r < 74) {
            out << Months[d.M - 1] << ' ' << d.Y;
        } else if (r < 82) {
            out << d.Y;
        } else if (r < 87) {
            out << "ABT " << d.Y;
        } else if (r < 90) {
            out << "BEF ";
            WriteDay(out, d);
        } else if (r < 93) {
            out << "AFT " << d.Y;
        } else if (r < 97) {
            out << "EST " << d.Y;
        } else {
            // E.g. year 1801 with draws 2 and 3 writes "BET 1799 AND 1804"; the upper year never
            // passes 2023.
            out << "BET " << d.Y - R.Between(1, 3) << " AND "
                << std::min(d.Y + R.Between(1, 4), 2023);
        }
        out.EndLine();
    }

    void WritePlace(Writer &out, int place)
    {
        out << "2 PLAC " << Places[size_t(place)];
        out.EndLine();
    }

    // About one event in five cites a source.
    void MaybeCite(Writer &out)
    {
        // The source is drawn with Skewed, so low-numbered sources are cited most, and the id runs
        // from 1 to SourceCount, always naming a written SOUR record.
        if (!R.Percent(20))
            return;
        out << "2 SOUR @S" << (R.Skewed(SourceCount) + 1) << '@';
        out.EndLine();
        out << "3 PAGE ";
        // Four page styles, equally likely.
        switch (R.Below(4)) {
        case 0:
            out << "Folio " << R.Between(1, 240) << ", entry " << R.Between(1, 40);
            break;
        case 1:
            out << "p. " << R.Between(1, 600);
            break;
        case 2:
            out << "Vol. " << R.Between(1, 30) << ", p. " << R.Between(1, 400) << ", no. "
                << R.Between(1, 900);
            break;
        default:
            out << "Piece " << R.Between(100, 5000) << ", folio " << R.Between(1, 120) << ", page "
                << R.Between(1, 60);
            break;
        }
        out.EndLine();
        // A QUAY of 1 to 3 on about three citations in ten.
        if (R.Percent(30)) {
            out << "3 QUAY " << R.Between(1, 3);
            out.EndLine();
        }
    }

    void WriteName(Writer &out, const TPerson &p)
    {
        // Given names, then the surname between slashes as GEDCOM marks it: "1 NAME John Henry
        // /Ashford/".
        out << "1 NAME " << (p.Male ? MaleNames : FemaleNames)[p.Given1];
        if (p.Given2 >= 0)
            out << ' ' << (p.Male ? MaleNames : FemaleNames)[p.Given2];
        out << " /" << Surnames[size_t(p.Surname)] << '/';
        out.EndLine();
    }

    // Text of a few sentences, written as NOTE (or CONT) and CONC lines broken between words,
    // so an import that joins CONC lines with a space gets the text back as it was.
    static void WriteText(Writer &out, const char *first, int level, const std::string &text)
    {
        // The width counts text only; the tag prefix comes on top of it.
        constexpr size_t width = 72;
        size_t start = 0;
        bool firstLine = true;
        while (true) {
            size_t end = text.size();
            // A longer remainder breaks at the last space at or before start + width; a run of
            // more than width characters with no space is cut at the width.
            if (end - start > width) {
                end = text.rfind(' ', start + width);
                if (end == std::string::npos || end <= start)
                    end = start + width;
            }
            // The first line carries the caller's tag; the rest are CONC lines at the given level,
            // which must be a single digit.
            if (firstLine)
                out << first;
            else
                out << char('0' + level) << " CONC ";
            out << std::string_view(text).substr(start, end - start);
            out.EndLine();
            firstLine = false;
            start = end;
            // Spaces at the break are dropped: a line ending at index 70 restarts at 71, and the
            // reader's joining space stands in for the dropped one.
            while (start < text.size() && text[start] == ' ')
                ++start;
            // Empty text still writes one line holding only the first prefix.
            if (start >= text.size())
                break;
        }
    }

    void WriteInlineNote(Writer &out, int i, const TPerson &p)
    {
        const char *given = (p.Male ? MaleNames : FemaleNames)[p.Given1];
        // The first census taken after the person's twentieth year, when there is one.
        const int census = (p.BirthYear + 20) / 10 * 10 + 1;
        const bool counted = census >= 1841 && census <= 1921;
        std::string text;
        // Outside that range Below(2) * 2 yields only 0 or 2, so the census text is never chosen.
        switch (counted ? R.Below(3) : R.Below(2) * 2) {
        case 0:
            text = std::string(given) + " was a " + Occupations[R.Below(Count(Occupations))] +
                   " of " + Places[size_t(p.Place)] + ", as the registers give it.";
            break;
        case 1:
            text = "Listed in the " + std::to_string(census) + " census at " +
                   Places[size_t(RandomPlace())] + " as " +
                   Occupations[R.Below(Count(Occupations))] + ", living with a sister and her " +
                   "family; the age given there does not agree with the baptism entry.";
            break;
        default:
            text = "The family bible, now with a descendant, gives the birth of " +
                   std::string(given) + " and the names of the godparents, " +
                   MaleNames[R.Below(Count(MaleNames))] + " " + Surnames[size_t(RandomSurname())] +
                   " and " + FemaleNames[R.Below(Count(FemaleNames))] + " " +
                   Surnames[size_t(RandomSurname())] + ".";
            break;
        }
        // NOTE at level 1 with its CONC lines at level 2.
        WriteText(out, "1 NOTE ", 2, text);
        if (R.Percent(40)) {
            out << "2 CONT Record " << (i + 1) << " checked against the parish register.";
            out.EndLine();
        }
    }

    void WritePerson(Writer &out, int i)
    {
        const TPerson &p = People[size_t(i)];
        out << "0 @I" << (i + 1) << "@ INDI";
        out.EndLine();
        WriteName(out, p);
        out << "1 SEX " << (p.Male ? 'M' : 'F');
        out.EndLine();

        // Drawn even when BIRT is left out, so the christening and an infant death still follow
        // it.
        const TDay birth = DayIn(p.BirthYear);
        if (R.Percent(97)) {
            out << "1 BIRT";
            out.EndLine();
            WriteDate(out, birth);
            if (R.Percent(90))
                WritePlace(out, p.Place);
            MaybeCite(out);
        }
        if (R.Percent(30)) {
            out << "1 CHR";
            out.EndLine();
            // Three to 40 days after birth, written as a register entry.
            WriteDate(out, AddDays(birth, R.Between(3, 40)), true);
            WritePlace(out, p.Place);
            MaybeCite(out);
        }

        // A death for about a third: never before the person's marriage or children.
        if (R.Percent(p.BirthYear < 1900 ? 40 : 18)) {
            int earliest = p.BirthYear;
            // For a married person the death may not precede the marriage or the last child's
            // birth; that child holds the final slot of the family's block.
            if (p.Fams >= 0) {
                const TFamily &f = Families[size_t(p.Fams)];
                earliest = f.MarrYear;
                if (f.Children > 0)
                    earliest =
                        std::max(earliest, People[size_t(f.FirstChild + f.Children - 1)].BirthYear);
            }
            // Some 15 % die within six years of birth, the rest at 35 to 90.
            int year = p.BirthYear + (R.Percent(15) ? R.Between(0, 6) : R.Between(35, 90));
            // E.g. born 1700 drawing 3 gives 1703; married in 1725, the death moves to 1726 to
            // 1755.
            if (year < earliest)
                year = earliest + R.Between(1, 30);
            // Deaths landing after 2022 are not written at all.
            if (year <= 2022) {
                // Same-year deaths fall 1 to 30 days after the birth day, so they never come
                // before it.
                const TDay death =
                    year == p.BirthYear ? AddDays(birth, R.Between(1, 30)) : DayIn(year);
                out << "1 DEAT";
                out.EndLine();
                WriteDate(out, death);
                // Mostly the family's place for a married person, else the birth place.
                const int place = R.Percent(80)
                                      ? (p.Fams >= 0 ? Families[size_t(p.Fams)].Place : p.Place)
                                      : RandomPlace();
                if (R.Percent(70))
                    WritePlace(out, place);
                MaybeCite(out);
                if (R.Percent(50)) {
                    out << "1 BURI";
                    out.EndLine();
                    WriteDate(out, AddDays(death, R.Between(2, 6)), true);
                    // The burial always names the place, even when the DEAT line left it out.
                    WritePlace(out, place);
                    MaybeCite(out);
                }
            }
        }

        // One person in ten gets a note, inline a little over half the time.
        if (R.Percent(10)) {
            if (R.Percent(55)) {
                WriteInlineNote(out, i, p);
            } else {
                // In turn, so that every shared note has someone pointing at it.
                out << "1 NOTE @N" << (SharedNoteRefs++ % SharedNoteCount + 1) << '@';
                out.EndLine();
            }
        }
        // These mirror Famc and Fams, which HaveChildren and Marry set together with the family's
        // own links.
        if (p.Famc >= 0) {
            out << "1 FAMC @F" << (p.Famc + 1) << '@';
            out.EndLine();
        }
        if (p.Fams >= 0) {
            out << "1 FAMS @F" << (p.Fams + 1) << '@';
            out.EndLine();
        }
    }

    void WriteFamily(Writer &out, int f)
    {
        const TFamily &fam = Families[size_t(f)];
        out << "0 @F" << (f + 1) << "@ FAM";
        out.EndLine();
        // Both partners exist for every family, since Marry creates families only from two people.
        out << "1 HUSB @I" << (fam.Husband + 1) << '@';
        out.EndLine();
        out << "1 WIFE @I" << (fam.Wife + 1) << '@';
        out.EndLine();
        if (R.Percent(88)) {
            out << "1 MARR";
            out.EndLine();
            // Only the year comes from the plan; month and day are drawn here.
            WriteDate(out, DayIn(fam.MarrYear));
            if (R.Percent(90))
                WritePlace(out, fam.Place);
            MaybeCite(out);
        }
        // Children occupy consecutive slots, so the CHIL ids run on from FirstChild; a family with
        // no children writes none.
        for (int c = 0; c < fam.Children; ++c) {
            out << "1 CHIL @I" << (fam.FirstChild + c + 1) << '@';
            out.EndLine();
        }
    }

    void WriteSharedNote(Writer &out, int n)
    {
        const std::string &surname = Surnames[size_t(RandomSurname())];
        const std::string &place = Places[size_t(RandomPlace())];
        const int year = R.Between(1700, 1920);
        // The title sits on the NOTE line itself; the body follows as CONT and CONC lines at level
        // 1 from WriteText.
        out << "0 @N" << (n + 1) << "@ NOTE Research notes on the " << surname << " family of "
            << place;
        out.EndLine();
        WriteText(
            out, "1 CONT ", 1,
            "Baptisms, marriages and burials were taken from the bishop's transcripts where the "
            "registers are lost; the gap between " +
                std::to_string(year) + " and " + std::to_string(year + R.Between(5, 25)) +
                " is covered only by the churchwardens' accounts.");
        if (R.Percent(50)) {
            // An empty CONT writes a blank line inside the note.
            out << "1 CONT";
            out.EndLine();
            out << "1 CONT See also the " << Surnames[size_t(RandomSurname())]
                << " papers in the county record office.";
            out.EndLine();
        }
    }

    void WriteSource(Writer &out, int s)
    {
        const std::string &place = Places[size_t(RandomPlace())];
        // "[Hamlet, ]Parish, County, Country"
        const size_t last = place.rfind(',');
        const size_t before = place.rfind(',', last - 1);
        const size_t first = before == 0 ? std::string::npos : place.rfind(',', before - 1);
        // The + 2 skips ", ". For "Oakley, Great Ashford, Kent, England" the parish is "Great
        // Ashford" and the county "Kent"; without a hamlet the parish starts at 0.
        const size_t from = first == std::string::npos ? 0 : first + 2;
        const std::string_view parish = std::string_view(place).substr(from, before - from);
        const std::string_view county =
            std::string_view(place).substr(before + 2, last - before - 2);
        const int year = R.Between(1950, 2015);
        out << "0 @S" << (s + 1) << "@ SOUR";
        out.EndLine();
        // Six kinds of source, each equally likely.
        switch (R.Below(6)) {
        case 0:
            out << "1 TITL Parish registers of " << parish << ", " << county;
            out.EndLine();
            out << "1 AUTH Church of England. " << parish << " (Parish)";
            out.EndLine();
            out << "1 PUBL " << county << " Record Office, " << year;
            break;
        case 1:
            // Census years from 1841 to 1921 in steps of ten.
            out << "1 TITL Census returns for " << county << ", " << R.Between(184, 192) * 10 + 1;
            out.EndLine();
            out << "1 AUTH Census Office";
            out.EndLine();
            out << "1 PUBL Public Record Office, London, microfilm, " << year;
            break;
        case 2:
            out << "1 TITL Bishop's transcripts, " << county;
            out.EndLine();
            out << "1 AUTH Diocese of " << county;
            out.EndLine();
            out << "1 PUBL Genealogical Society, microfilm, " << year;
            break;
        case 3:
            out << "1 TITL Family bible of the " << Surnames[size_t(RandomSurname())] << " family";
            out.EndLine();
            out << "1 AUTH " << MaleNames[R.Below(Count(MaleNames))] << ' '
                << Surnames[size_t(RandomSurname())];
            out.EndLine();
            out << "1 PUBL Privately held, transcribed " << year;
            break;
        case 4:
            // Uses the full place string, hamlet included.
            out << "1 TITL Monumental inscriptions of " << place;
            out.EndLine();
            out << "1 AUTH " << county << " Family History Society";
            out.EndLine();
            out << "1 PUBL " << county << " Family History Society, " << year;
            break;
        default:
            out << "1 TITL Index of births, marriages and deaths registered in " << county << ", "
                << R.Between(1837, 1900) << " to " << R.Between(1901, 1990);
            out.EndLine();
            out << "1 AUTH General Register Office";
            out.EndLine();
            out << "1 PUBL General Register Office, " << year;
            break;
        }
        // Ends the PUBL line of every case.
        out.EndLine();
    }
};

// Writes the file at path with exactly people individuals; false when it cannot be written.
// With dynasty, the first couple (@I1@, @I2@) heads a tree of a large share of the file.
inline bool WriteGeneratedGedcom(const QString &path, int people, bool dynasty = false)
{
    QFile f(path);
    // Truncate replaces any earlier file at the path.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The whole population is planned here, before any byte is written.
    TGenerator gen(people, dynasty);
    {
        Writer out(f);
        gen.Write(out);
    }
    // A failed write sets the file's error, so any failed flush makes this false.
    return f.error() == QFileDevice::NoError;
}

} // namespace generated_gedcom
