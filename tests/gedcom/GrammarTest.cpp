/*
 * Tests the grammar reader and the tag matcher that drive GEDCOM import. Grammar text is parsed
 * into a tree of TGmrNode, whose children are found by tag with Child and by dotted tag paths with
 * Path. The tests check signatures, tags, codes and cross-reference types on that tree, both from
 * inline text and from the installed grammar file. A scripted line source stands in for a GEDCOM
 * reader, so MatchLine can be driven line by line and the lines it loads and the errors it reports
 * can be inspected. Tests that change the global grammar path set it back to the installed grammar
 * before they end, because later imports read it.
 */
#include "GedcomTestSupport.h"

namespace {

// Returns the first child that accepts the tag, so when two children accept it the earlier one
// wins. A null node gives null, which lets Path carry a miss through the rest of its tags.
const TGmrNode *Child(const TGmrNode *node, const QString &tag)
{
    if (!node)
        return nullptr;
    for (const auto &c : node->Children)
        if (c->Accepts(tag))
            return c.get();
    return nullptr;
}

// Walks a dotted path such as "INDI.BIRT.DATE" one tag at a time from the root. Once any step
// misses, n stays null for the remaining tags, so the caller sees null for the whole path.
const TGmrNode *Path(const TGmrNode *root, const QString &path)
{
    const TGmrNode *n = root;
    for (const QString &tag : path.split(u'.'))
        n = Child(n, tag);
    return n;
}

TEST(GedcomGrammar, ParsesListsRecordsPointersCommentsAndBlankLines)
{
    TGrammar g;
    QString error;
    // The text mixes junk before the first record, a comment line, a blank line, an indented
    // comment and indented levels. The assertions below expect only the numbered lines to become
    // nodes: two under the root.
    ASSERT_TRUE(ParseGrammarText(QStringLiteral("junk before the first record\n"
                                                "0 SIGNATURE Test grammar 1\n"
                                                "; a comment\n"
                                                "0 @XREF:INDI@ INDI {700}\n"
                                                "\n"
                                                "   ; indented comment between a node and its children\n"
                                                "  1 [birt chr] {900}\n"
                                                "    2 DATE {910}\n"
                                                "  1 FAMC @XREF:FAM@ {1222}\n"
                                                "0 TRLR {10000}\n"),
                                 g, &error))
        << error.toStdString();
    // The signature is expected in upper case, so "Test grammar 1" reads back as "TEST GRAMMAR 1".
    EXPECT_EQ(g.Signature, QStringLiteral("TEST GRAMMAR 1"));
    ASSERT_EQ(g.Root->Children.size(), 2u);
    const TGmrNode *indi = g.Root->Children[0].get();
    // An @XREF:INDI@ before the tag marks a record with its own identifier: HasXRef is set and the
    // word after the colon becomes XRefType.
    EXPECT_TRUE(indi->HasXRef);
    EXPECT_EQ(indi->XRefType, QStringLiteral("INDI"));
    EXPECT_EQ(indi->Action, 700);
    ASSERT_EQ(indi->Children.size(), 2u);
    const TGmrNode *events = indi->Children[0].get();
    // A bracketed list gives one node for several tags, stored in upper case, and Accepts matches
    // regardless of case, as "chr" shows.
    EXPECT_EQ(events->Tags, (QStringList{QStringLiteral("BIRT"), QStringLiteral("CHR")}));
    EXPECT_TRUE(events->Accepts(QStringLiteral("chr")));
    EXPECT_EQ(events->Action, 900);
    ASSERT_EQ(events->Children.size(), 1u);
    EXPECT_EQ(events->Children[0]->Action, 910);
    // A pointer after the tag, as in FAMC @XREF:FAM@, sets XRefType but leaves HasXRef false; only
    // the form before the tag sets it.
    EXPECT_EQ(indi->Children[1]->XRefType, QStringLiteral("FAM"));
    EXPECT_FALSE(indi->Children[1]->HasXRef);
    EXPECT_EQ(g.Root->Children[1]->Action, 10000);
}

// Every kind of line end reads alike, a last line without one included.
TEST(GedcomGrammar, LineEndsOfEveryKindReadAlike)
{
    // Flattens a parsed grammar into one string holding level, tags, code and pointer type for
    // every node, plus the signature, so two texts can be compared in a single check.
    auto outline = [](const QString &text) {
        TGrammar g;
        QString error;
        EXPECT_TRUE(ParseGrammarText(text, g, &error)) << error.toStdString();
        QStringList nodes;
        std::function<void(const TGmrNode &)> walk = [&](const TGmrNode &n) {
            nodes << QStringLiteral("%1 %2 %3 %4").arg(n.Level).arg(n.Tags.join(u'|')).arg(n.Action).arg(n.XRefType);
            for (const auto &c : n.Children)
                walk(*c);
        };
        if (g.Root)
            walk(*g.Root);
        return nodes.join(u'/') + u'#' + g.Signature;
    };
    const QString lf = QStringLiteral("0 SIGNATURE S\n0 @XREF:INDI@ INDI {700}\n\n1 NAME {710}\n1 FAMC @XREF:FAM@ {1222}\n0 TRLR {10000}\n");
    const QString expected = outline(lf);
    // This checks that the LF reference really parsed its FAMC pointer type, so equal outlines
    // cannot come from two parses that both came out empty.
    EXPECT_TRUE(expected.contains(QStringLiteral("1 FAMC 1222 FAM"))) << expected.toStdString();
    // Each other line end is tried twice: once with every LF replaced, and once with the final
    // line end chopped off, so that the last line ends at the end of the text.
    for (const QString &end : {QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        QString other = lf;
        other.replace(u'\n', end);
        EXPECT_EQ(outline(other), expected);
        other.chop(end.size());
        EXPECT_EQ(outline(other), expected);
    }
}

TEST(GedcomGrammar, MalformedNumbersFailTheLoad)
{
    // Four broken texts: a letter inside a code, a non-numeric level, an unclosed brace, and a
    // level of 100 under a level 0 line. Each must fail and leave Root empty, so a failed parse
    // leaves no partial tree behind.
    for (const char *text : {"0 HEAD {10}\n1 NAME {7x0}\n", "0 HEAD {10}\nX NAME {710}\n", "0 HEAD {10\n",
                             "0 HEAD {10}\n100 DEEP {1}\n"}) {
        TGrammar g;
        EXPECT_FALSE(ParseGrammarText(QString::fromLatin1(text), g)) << text;
        EXPECT_FALSE(g.Root);
    }
}

TEST(GedcomGrammar, MissingFileSetsTheErrorFlagAndIsRetried)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GED55.GMR"));
    SetGrammarFilePath(path);
    // With no file at the path, LoadGrammar fails, raises the error flag and leaves no root.
    // Writing the file and loading again then succeeds, so a failed load is not remembered.
    EXPECT_FALSE(LoadGrammar());
    EXPECT_TRUE(GrammarError());
    EXPECT_EQ(GrammarRoot(), nullptr);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 HEAD {10}\n0 TRLR {10000}\n");
    f.close();
    EXPECT_TRUE(LoadGrammar());
    EXPECT_FALSE(GrammarError());
    // The grammar path is global; restoring the installed one keeps later tests importing with the
    // real grammar.
    SetGrammarFilePath(gedtest::GrammarPath());
}

TEST(GedcomGrammar, ImportIsRefusedWithoutAGrammar)
{
    QTemporaryDir dir;
    TFamilyTables tables;
    CreateFamilyDatabase(dir.filePath(QStringLiteral("db")));
    ASSERT_TRUE(tables.SetDatabaseAlias(dir.filePath(QStringLiteral("db")), true));
    SetGrammarFilePath(dir.filePath(QStringLiteral("missing.gmr")));
    // The grammar path points at a file that does not exist, so the import must stop before
    // starting and name that path in Failure.
    const TGedImportResult r = ImportGedcom(gedtest::SharedFile(QStringLiteral("gedcom/samples/minimal.ged")), false,
                                            tables, dir.filePath(QStringLiteral("err.txt")), {});
    EXPECT_FALSE(r.Started);
    EXPECT_TRUE(r.Failure.contains(QStringLiteral("missing.gmr"))) << r.Failure.toStdString();
    tables.ActivateDatabase(false);
    SetGrammarFilePath(gedtest::GrammarPath());
}

// The installed grammar: every code the loader relies on sits at its tag path.
TEST(GedcomGrammar, InstalledGrammarPlacesTheLoaderCodes)
{
    TGrammar g;
    QString error;
    // Reads the installed grammar file itself. Each case pairs a dotted tag path with the code
    // expected there, so a grammar edit that drops or renumbers one of these paths fails this
    // test.
    ASSERT_TRUE(ReadGrammarFile(gedtest::GrammarPath(), g, &error)) << error.toStdString();
    const struct
    {
        const char *Path;
        int Code;
    } cases[] = {
        {"HEAD", 10},           {"HEAD.SOUR", 20},        {"HEAD.SOUR.VERS", 30},   {"HEAD.SOUR.NAME", 40},
        {"HEAD.SOUR.CORP", 50}, {"HEAD.DEST", 150},       {"HEAD.DATE", 160},       {"HEAD.FILE", 180},
        {"HEAD.GEDC.VERS", 210}, {"HEAD.GEDC.FORM", 220}, {"HEAD.CHAR", 230},       {"INDI.NAME", 710},
        {"INDI.NAME.GIVN", 722}, {"INDI.NAME.SURN", 726}, {"INDI.NAME.SOUR", 730},  {"INDI.SEX", 780},
        {"INDI.BIRT", 900},     {"INDI.BIRT.DATE", 910},  {"INDI.BIRT.PLAC", 920},  {"INDI.DEAT", 1100},
        {"INDI.DEAT.DATE", 1110}, {"INDI.BURI.PLAC", 1120}, {"INDI.OCCU", 1254},     {"INDI.OCCU.DATE", 812},
        {"INDI.SOUR", 1310},    {"INDI.SOUR.PAGE", 1340}, {"INDI.SOUR.QUAY", 1350}, {"FAM.MARR", 310},
        {"FAM.MARR.DATE", 320}, {"FAM.MARR.PLAC", 330},   {"FAM.MARR.HUSB.AGE", 487}, {"FAM.MARR.WIFE.AGE", 489},
        {"FAM.SOUR", 570},      {"FAM.MARR.SOUR", 440},   {"FAM.MARR.SOUR.PAGE", 470}, {"REPO.NAME", 1510},
        {"REPO.ADDR", 1520},    {"REPO.ADDR.CONT", 1540}, {"REPO.PHON", 1550},      {"SOUR.AUTH", 1610},
        {"SOUR.TITL", 1640},    {"SOUR.PUBL", 1670},      {"SOUR.REPO.CALN", 1710}, {"SOUR.REPO.CALN.MEDI", 1720},
        {"SUBM.NAME", 1810},    {"SUBM.PHON", 1850},      {"TRLR", 10000},
    };
    for (const auto &c : cases) {
        const TGmrNode *n = Path(g.Root.get(), QString::fromLatin1(c.Path));
        ASSERT_NE(n, nullptr) << c.Path;
        EXPECT_EQ(n->Action, c.Code) << c.Path;
    }
    // FAMC and CHIL point in opposite directions, so their pointer types are FAM and INDI. An
    // unknown underscore tag has no node.
    EXPECT_EQ(Path(g.Root.get(), QStringLiteral("INDI.FAMC"))->XRefType, QStringLiteral("FAM"));
    EXPECT_EQ(Path(g.Root.get(), QStringLiteral("FAM.CHIL"))->XRefType, QStringLiteral("INDI"));
    EXPECT_TRUE(Path(g.Root.get(), QStringLiteral("INDI"))->HasXRef);
    EXPECT_FALSE(Path(g.Root.get(), QStringLiteral("HEAD"))->HasXRef);
    EXPECT_EQ(Path(g.Root.get(), QStringLiteral("INDI._UNKNOWN")), nullptr);
}

// A scripted reader for the matcher.
class TScript : public TGedLineSource
{
public:
    explicit TScript(std::vector<std::pair<int, QString>> lines) : Lines(std::move(lines)) {}
    // Pos starts at -1, before the first line. At that position the level is -1 and the tag is
    // Root, which is how the root's own line shows in Loaded as "0:GRAMMAR".
    int LineLevel() const override { return Pos < 0 ? -1 : Lines[Pos].first; }
    const QString &LineTag() const override { return Pos < 0 ? Root : Lines[Pos].second; }
    // LineLevel and LineTag index Lines directly, so they only give valid results while this is
    // false.
    bool ReadingEnded() const override { return Pos >= int(Lines.size()); }
    void ReadNextLine() override { ++Pos; }
    // Records each matched line as code:tag, in order, so the test can compare the whole sequence
    // at once.
    void LoadLine(const TGmrNode &node) override { Loaded << QStringLiteral("%1:%2").arg(node.Action).arg(LineTag()); }
    // Returned by reference so the matcher can change the count. Threshold starts at 1000.
    int &TagErrorThreshold() override { return Threshold; }
    void ReportError(const QString &message) override { Errors << message; }

    std::vector<std::pair<int, QString>> Lines;
    int Pos = -1;
    QString Root = QStringLiteral("GRAMMAR");
    QStringList Loaded, Errors;
    int Threshold = 1000;
};

TEST(GedcomGrammar, UnknownTagsAreReportedOnceAndSkippedWithTheirLines)
{
    TGrammar g;
    ASSERT_TRUE(ParseGrammarText(QStringLiteral("0 @X@ INDI {700}\n1 NAME {710}\n2 GIVN {722}\n0 TRLR {10000}\n"), g));
    // The script has an unknown level 1 tag with two children below it, a known NAME after that,
    // an unknown level 0 record with a known child, and then the trailer.
    TScript s({{0, QStringLiteral("INDI")},
               {1, QStringLiteral("_CUSTOM")},
               {2, QStringLiteral("GIVN")},
               {2, QStringLiteral("_MORE")},
               {1, QStringLiteral("NAME")},
               {2, QStringLiteral("GIVN")},
               {0, QStringLiteral("_REC")},
               {1, QStringLiteral("NAME")},
               {0, QStringLiteral("TRLR")}});
    EXPECT_TRUE(MatchLine(*g.Root, s));
    // Only known lines load. _CUSTOM is skipped together with its GIVN and _MORE children, and
    // NAME under _REC is skipped too even though NAME is known, because the skip covers every
    // deeper line.
    EXPECT_EQ(s.Loaded, (QStringList{QStringLiteral("0:GRAMMAR"), QStringLiteral("700:INDI"), QStringLiteral("710:NAME"), QStringLiteral("722:GIVN"),
                                     QStringLiteral("10000:TRLR")}));
    // Each unknown tag is reported once, not once for each of its skipped subordinate lines.
    EXPECT_EQ(s.Errors, (QStringList{QStringLiteral("_CUSTOM tag invalid"), QStringLiteral("_REC tag invalid")}));

    // Below the threshold nothing is reported; the next report restores it.
    TScript quiet({{0, QStringLiteral("INDI")}, {1, QStringLiteral("_A")}, {1, QStringLiteral("_B")}});
    // With Threshold at 0, neither _A nor _B produces a report.
    quiet.Threshold = 0;
    MatchLine(*g.Root, quiet);
    EXPECT_TRUE(quiet.Errors.isEmpty());
}

} // namespace
