/*
 * Reads a grammar of GEDCOM tags from a text file into a tree of nodes and walks input lines
 * through it. ParseGrammarText turns each numbered line into a node with tags, record flag, XREF
 * type and action code. It nests the nodes by level under a root of level -1 and indexes each
 * node's children by tag. One grammar per process lives in a static state: LoadGrammar fills it
 * once, UnloadGrammar and SetGrammarFilePath clear it. MatchLine consumes a line and its
 * subordinate lines, recursing into the child each tag selects.
 */
#include "gedcom/GedcomGrammar.h"
#include "platform/SameText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

bool TGmrNode::Accepts(const QString &tag) const
{
    // Lines come with their tags in upper case, as the table holds them: the exact match is
    // tried first.
    for (const QString &t : Tags)
        if (SameText(t, tag))
            return true;
    // Case-insensitive fallback; the length test rejects a tag of another length, such as "BIRT"
    // against "BIRTH", before comparing.
    for (const QString &t : Tags)
        if (t.size() == tag.size() && t.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const TGmrNode *TGmrNode::ChildFor(const QString &tag) const
{
    // The reader hands tags over in upper case, as the table holds them; a tag the table
    // lacks is still compared the way Accepts does, which finds nothing for an unknown tag.
    if (const auto it = ChildByTag.find(tag); it != ChildByTag.end())
        return it->second;
    // The map misses a tag that differs only in case, or that no child has; this pass then returns
    // the first child that Accepts it.
    for (const auto &child : Children)
        if (child->Accepts(tag))
            return child.get();
    return nullptr;
}

namespace {

// Fills ChildByTag for the whole tree once it is built, so the map lookup in ChildFor serves only
// trees made by ParseGrammarText.
void IndexChildren(TGmrNode &node)
{
    for (const auto &child : node.Children) {
        for (const QString &t : child->Tags)
            node.ChildByTag.emplace(t, child.get());
        IndexChildren(*child);
    }
}

struct TGrammarLine
{
    int Level = 0;
    std::unique_ptr<TGmrNode> Node; // null for the signature line
};

bool ParseNumber(QStringView text, int &value)
{
    // Nine digits at most keep the value below 1,000,000,000, so it cannot overflow an int; an
    // empty number is refused.
    if (text.isEmpty() || text.size() > 9)
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// One line of the file (already upper case and trimmed) into a node.
bool ParseLine(const QString &line, TGrammarLine &out, QString &signature, QString &error)
{
    const qsizetype space = line.indexOf(u' ');
    // GEDCOM has no more than 99 levels; the cap also bounds the recursion that builds the tree.
    if (space <= 0 || !ParseNumber(QStringView(line).left(space), out.Level) || out.Level > 99) {
        error = QStringLiteral("Invalid level in line: ") + line;
        return false;
    }
    auto node = std::make_unique<TGmrNode>();
    node->Level = out.Level;
    QString rest = line.mid(space + 1).trimmed();

    // Three forms follow the level: "[BIRT DEAT]" gives both tags, "@I@ INDI" gives INDI and marks
    // a record identifier, and otherwise the first word is the tag.
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) {
            error = QStringLiteral("Unclosed tag list in line: ") + line;
            return false;
        }
        node->Tags = rest.mid(1, close - 1).split(u' ', Qt::SkipEmptyParts);
    } else if (rest.startsWith(u'@')) {
        const qsizetype close = rest.indexOf(u'@', 1);
        if (close < 0) {
            error = QStringLiteral("Unclosed record identifier in line: ") + line;
            return false;
        }
        const QString after = rest.mid(close + 1).trimmed();
        // indexOf gives -1 when no space follows, and left(-1) returns the whole text, so "@I@
        // INDI" still yields INDI.
        node->Tags << after.left(after.indexOf(u' '));
        node->HasXRef = true;
    } else {
        node->Tags << rest.left(rest.indexOf(u' '));
    }
    if (node->Tags.isEmpty() || node->Tags.first().isEmpty()) {
        error = QStringLiteral("Missing tag in line: ") + line;
        return false;
    }

    if (out.Level == 0 && node->Tags.first() == QLatin1String("SIGNATURE")) {
        const qsizetype at = rest.indexOf(QLatin1String("SIGNATURE"));
        // Skips the nine letters and the space after them; the signature is upper case like the
        // line, and a later signature line replaces an earlier one.
        signature = rest.mid(at + 10);
        out.Node.reset();
        return true;
    }

    // Searched in the whole line: "XREF:INDI@" gives INDI, and without a closing "@" the rest of
    // the line is taken.
    const qsizetype xref = line.indexOf(QLatin1String("XREF:"));
    if (xref >= 0) {
        const qsizetype end = line.indexOf(u'@', xref);
        node->XRefType = line.mid(xref + 5, end < 0 ? -1 : end - xref - 5).trimmed();
    }
    const qsizetype open = line.indexOf(u'{');
    if (open >= 0) {
        const qsizetype close = line.indexOf(u'}', open);
        int action = 0;
        if (close < 0 || !ParseNumber(QStringView(line).mid(open + 1, close - open - 1), action) || action > 65535) {
            error = QStringLiteral("Invalid action code in line: ") + line;
            return false;
        }
        node->Action = uint16_t(action);
    }
    out.Node = std::move(node);
    return true;
}

// Appends the lines at `level` (and, recursively, their children) to parent, starting at
// index i; stops at the first line of a lower level.
void BuildLevel(std::vector<TGrammarLine> &lines, size_t &i, TGmrNode &parent, int level)
{
    while (i < lines.size() && lines[i].Level >= level) {
        // The pointer is taken before the move leaves lines[i].Node null; the node itself stays
        // where it is, so it can still receive children.
        TGmrNode *node = lines[i].Node.get();
        const int nodeLevel = lines[i].Level;
        parent.Children.push_back(std::move(lines[i].Node));
        ++i;
        // For levels 0,1,2,1,0, the 1 goes under the first 0 and the 2 under that 1. The second 1
        // becomes a sibling of the first 1. The last 0 goes back under the parent, because each
        // deeper call stops at a lower level.
        if (i < lines.size() && lines[i].Level > nodeLevel)
            BuildLevel(lines, i, *node, lines[i].Level);
    }
}

struct TGrammarState
{
    TGrammar Grammar;
    bool Loaded = false;
    bool Error = false;
    QString Path;
};

TGrammarState &State()
{
    static TGrammarState state;
    return state;
}

} // namespace

bool ParseGrammarText(const QString &text, TGrammar &grammar, QString *error)
{
    grammar.Root.reset();
    grammar.Signature.clear();
    std::vector<TGrammarLine> lines;
    QString signature, why;
    bool started = false;
    // Lines end in CR LF, LF or CR.
    const qsizetype n = text.size();
    // Runs up to at == n so that a last line without an ending is still read; CR LF counts as one
    // ending, so "0 A\r\n1 B" gives two lines.
    for (qsizetype at = 0; at <= n;) {
        qsizetype end = at;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView r = QStringView(text).mid(at, end - at);
        at = end + (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        const QString line = r.trimmed().toString().toUpper();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (!started) {
            if (!line.startsWith(u'0'))
                continue;
            started = true;
        }
        TGrammarLine parsed;
        if (!ParseLine(line, parsed, signature, why)) {
            if (error)
                *error = why;
            return false;
        }
        if (parsed.Node)
            lines.push_back(std::move(parsed));
    }
    auto root = std::make_unique<TGmrNode>();
    // Level -1 makes the level-0 lines the root's children, because MatchLine looks for lines one
    // level below its node.
    root->Level = -1;
    root->Tags << QStringLiteral("GRAMMAR");
    size_t i = 0;
    if (!lines.empty())
        BuildLevel(lines, i, *root, lines.front().Level);
    IndexChildren(*root);
    grammar.Root = std::move(root);
    grammar.Signature = signature;
    return true;
}

bool ReadGrammarFile(const QString &path, TGrammar &grammar, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        grammar.Root.reset();
        if (error)
            *error = f.errorString();
        return false;
    }
    return ParseGrammarText(QString::fromLatin1(f.readAll()), grammar, error);
}

QString GrammarFilePath()
{
    TGrammarState &s = State();
    if (s.Path.isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GED55.GMR"));
    return s.Path;
}

void SetGrammarFilePath(const QString &path)
{
    // Unloading first makes the next LoadGrammar read the new file.
    UnloadGrammar();
    State().Path = path;
}

bool LoadGrammar()
{
    TGrammarState &s = State();
    if (s.Loaded)
        return true;
    // After a failure Loaded stays false, so each call reads the file again; resetting the grammar
    // leaves the root null and the signature empty.
    s.Error = !ReadGrammarFile(GrammarFilePath(), s.Grammar);
    s.Loaded = !s.Error;
    if (s.Error)
        s.Grammar = TGrammar();
    return s.Loaded;
}

bool GrammarLoaded() { return State().Loaded; }
bool GrammarError() { return State().Error; }
const TGmrNode *GrammarRoot() { return State().Grammar.Root.get(); }
const QString &GrammarSignature() { return State().Grammar.Signature; }

void UnloadGrammar()
{
    TGrammarState &s = State();
    s.Grammar = TGrammar();
    s.Loaded = false;
    s.Error = false;
}

bool MatchLine(const TGmrNode &node, TGedLineSource &source)
{
    // A line whose tag the node does not accept stays unread, so the caller can try another node.
    if (!node.Accepts(source.LineTag()))
        return false;
    source.LoadLine(node);
    source.ReadNextLine();
    while (!source.ReadingEnded() && source.LineLevel() == node.Level + 1) {
        if (const TGmrNode *child = node.ChildFor(source.LineTag())) {
            MatchLine(*child, source);
            continue;
        }
        int &threshold = source.TagErrorThreshold();
        // A tag that no child accepts is reported only when the threshold is at least the line's
        // level.
        if (threshold >= source.LineLevel()) {
            source.ReportError(source.LineTag() + QStringLiteral(" tag invalid"));
            threshold = 1000;
        }
        // Skips the unknown line and every deeper line under it, up to the next line at this
        // node's child level or above.
        do
            source.ReadNextLine();
        while (!source.ReadingEnded() && source.LineLevel() > node.Level + 1);
    }
    return true;
}
