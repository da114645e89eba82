/*
 * Holds the global catalogue arrays and the language tables' setters, which bound-check indices.
 * It also holds LoadLanguageTable, which dispatches on a language code, trims date words, records
 * the code and notifies the registered handlers. During static initialization EnglishLoadedAtStart
 * runs the English load, so the arrays hold text before main. DefaultFormatLines and FillMessage
 * read the arrays as they stand at call time.
 */
#include "messages/MessageCatalogue.h"
#include "messages/LanguageTables.h"

#include <map>

QString MsgText[MsgCount];
QString MsgInfo[MsgCount];
QString MsgDo[MsgCount];
QString MiscText[MiscCount];
QString DateQualifier[DateQualifierCount];
QString MonthName[MonthCount];
QString DayName[DayCount];
// Placeholders that the first successful SetDateWords overwrites.
int LanguageLastJulianDay = 5022787;
int LanguageFirstGregorianDay = 5022799;
QString MsgProductName = QStringLiteral("Orrimber Viewer");

namespace {

// Stays 0 only if no load has succeeded.
int CurrentCode = 0;
// Ids only grow and are never reused, so removing an old id cannot drop a newer handler.
int NextHandlerId = 1;

// A function-local static exists on first use, even when LoadLanguageTable runs during this file's
// static initialization.
std::map<int, std::function<void(int)>> &Handlers()
{
    static std::map<int, std::function<void(int)>> handlers;
    return handlers;
}

// The English table is in place before any other code can ask for a text.
const bool EnglishLoadedAtStart = LoadLanguageTable(LangEnglish);

} // namespace

void SetMessage(int n, const QString &text, const QString &info, const QString &remedy)
{
    // Out-of-range numbers are ignored without any sign.
    if (n < 0 || n >= MsgCount)
        return;
    MsgText[n] = text;
    MsgInfo[n] = info;
    MsgDo[n] = remedy;
}

void SetDateWords(const TDateWords &words)
{
    for (int i = 0; i < DateQualifierCount; ++i)
        DateQualifier[i] = QString::fromUtf16(words.Qualifiers[i]);
    for (int i = 0; i < MonthCount; ++i)
        MonthName[i] = QString::fromUtf16(words.Months[i]);
    for (int i = 0; i < DayCount; ++i)
        DayName[i] = QString::fromUtf16(words.Days[i]);
    LanguageLastJulianDay = words.LastJulianDay;
    LanguageFirstGregorianDay = words.FirstGregorianDay;
}

void SetMiscTexts(const TMiscEntry *entries, int count)
{
    // Indices outside 0 to MiscCount-1 are skipped. With duplicate indices the later entry wins.
    for (int i = 0; i < count; ++i)
        if (entries[i].Index >= 0 && entries[i].Index < MiscCount)
            MiscText[entries[i].Index] = QString::fromUtf16(entries[i].Text);
}

bool LoadLanguageTable(int code)
{
    // The tables receive the name as it is now. A later change of MsgProductName only reaches
    // tables loaded after it.
    const QString product = MsgProductName;
    switch (code) {
    case LangEnglish: LoadEnglishTable(product); break;
    case LangGerman: LoadGermanTable(product); break;
    case LangDanish: LoadDanishTable(product); break;
    case LangNorwegian: LoadNorwegianTable(product); break;
    case LangSwedish: LoadSwedishTable(product); break;
    default: return false;
    }
    // For example, a 25-character month name keeps its first 20 characters.
    for (QString &name : MonthName)
        name.truncate(MaxDateWordLength);
    for (QString &name : DayName)
        name.truncate(MaxDateWordLength);
    // Reached only for codes 1 to 5. The default case returns before the code or the handlers
    // change.
    CurrentCode = code;
    // Copy first: a handler may add or remove handlers.
    const auto handlers = Handlers();
    for (const auto &[id, handler] : handlers)
        if (handler)
            handler(code);
    return true;
}

int CurrentLanguageTable()
{
    (void)EnglishLoadedAtStart;
    return CurrentCode;
}

int AddLanguageLoadedHandler(std::function<void(int code)> handler)
{
    const int id = NextHandlerId++;
    Handlers()[id] = std::move(handler);
    return id;
}

void RemoveLanguageLoadedHandler(int id)
{
    // Erasing an unknown id leaves the map unchanged.
    Handlers().erase(id);
}

QStringList DefaultFormatLines(int list)
{
    switch (list) {
    case 0: return {MiscText[131]};
    case 1: return {MiscText[132]};
    case 2: return {MiscText[133], MiscText[134], MiscText[135], MiscText[136]};
    case 3: return {MiscText[137]};
    case 4: return {MiscText[138]};
    default: return {};
    }
}

QString FillMessage(const QString &text, const QStringList &args)
{
    QString result;
    result.reserve(text.size() + 32);
    qsizetype next = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        // Stops when no placeholder remains or the arguments run out. The rest of the text is
        // appended as it is, so "%s of %s" with {"a"} gives "a of %s".
        if (at < 0 || next >= args.size()) {
            result += QStringView(text).mid(from);
            break;
        }
        result += QStringView(text).mid(from, at - from);
        result += args[next++];
        // The search resumes in text after the placeholder, never in the inserted argument.
        from = at + 2;
    }
    return result;
}

QString FillMessage(const QString &text, const QString &arg)
{
    return FillMessage(text, QStringList{arg});
}
