#pragma once
// The GEDCOM grammar: a tree of the tags a GEDCOM file may hold, read from "GED55.GMR" beside
// the program, with the action code the loader gives each line. The reader walks a file
// through the tree with MatchLine; a line the tree has no place for is reported and skipped
// with its subordinate lines.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct TGmrNode
{
    int32_t Level = -1;
    QStringList Tags;       // upper case
    QString XRefType;       // record type a pointer on this line must reference
    bool HasXRef = false;   // a record whose lines carry their own identifier
    uint16_t Action = 0;
    std::vector<std::unique_ptr<TGmrNode>> Children;
    // The first child that accepts each tag as written in the grammar (upper case).
    std::unordered_map<QString, const TGmrNode *> ChildByTag;

    bool Accepts(const QString &tag) const;
    // The first child that accepts tag, or null.
    const TGmrNode *ChildFor(const QString &tag) const;
};

// A parsed grammar; Root is the "GRAMMAR" node at level -1.
struct TGrammar
{
    std::unique_ptr<TGmrNode> Root;
    QString Signature;
};

// Reads a grammar file. False (with a reason) when the file is missing or unreadable or a
// level or action number is malformed; grammar is then left empty.
bool ReadGrammarFile(const QString &path, TGrammar &grammar, QString *error = nullptr);
bool ParseGrammarText(const QString &text, TGrammar &grammar, QString *error = nullptr);

// The process-wide grammar, loaded at the first import of a run and kept; a failed load is
// tried again by the next import.
QString GrammarFilePath();                  // program folder + "GED55.GMR"
void SetGrammarFilePath(const QString &path); // tests and the companion point elsewhere
bool LoadGrammar();                          // loads when not loaded yet; false on failure
bool GrammarLoaded();
bool GrammarError();
const TGmrNode *GrammarRoot();
const QString &GrammarSignature();
void UnloadGrammar();

// What MatchLine needs from the GEDCOM reader.
class TGedLineSource
{
public:
    virtual ~TGedLineSource() = default;
    // The current line; the reading starts on a synthetic "GRAMMAR" line at level -1.
    virtual int LineLevel() const = 0;
    virtual const QString &LineTag() const = 0;
    virtual bool ReadingEnded() const = 0;
    virtual void ReadNextLine() = 0;
    // The loader: called once for every line that fits the grammar.
    virtual void LoadLine(const TGmrNode &node) = 0;
    // Unknown tags are reported while the threshold is at least the line's level.
    virtual int &TagErrorThreshold() = 0;
    virtual void ReportError(const QString &message) = 0;
};

// Matches the current line against node and, when it fits, loads it and its subordinate
// lines; answers whether the line fitted.
bool MatchLine(const TGmrNode &node, TGedLineSource &source);
