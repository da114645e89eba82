/*
 * Applies generation settings from the command line. --option KEY=VALUE sets one field of
 * TGenerationOptions, --profile FILE reads the import options from a file, and every other
 * argument is passed through in rest. Keys builds a table once that maps each key name to a
 * setter; a setter parses its value into the import or root options and answers either an empty
 * text or what it expected. ApplyGenerationOption finds the key without regard to case, runs its
 * setter on a copy, and writes the copy back only on success. Options and profiles apply in
 * argument order, so later ones override earlier ones.
 */
#include "cli/GenerationOptions.h"

#include "cli/OptionValues.h"

#include <functional>
#include <limits>
#include <vector>

namespace {

// Answers an empty text when the value was taken, else what was expected.
using TSetter = std::function<QString(const QString &value, TGenerationOptions &o)>;

// Name is matched against the key part of KEY=VALUE without regard to case.
struct TKey
{
    QString Name;
    TSetter Set;
};

// Trims the value and parses it as "r,g,b". On failure, out is left unchanged.
QString ColourValue(const QString &value, TColour &out)
{
    const auto c = TIniFile::ParseColour(value.trimmed());
    if (!c)
        return QStringLiteral("a colour \"red,green,blue\" with numbers from 0 to 255");
    out = *c;
    return {};
}

// A command-line value holds no real line breaks, so the two characters backslash and n split it
// into lines; "a\nb" gives two lines.
QStringList Lines(const QString &value) { return value.split(QStringLiteral("\\n")); }

// Makes a setter for an int field inside one part of the options, reached through two member
// pointers. The min and max are passed to IntValue.
template <typename T> TSetter Int(T TGenerationOptions::*part, int T::*field, int min, int max)
{
    return [=](const QString &v, TGenerationOptions &o) { return IntValue(v, min, max, o.*part.*field); };
}

// Makes the same kind of setter for a bool field, parsed by FlagValue.
template <typename T> TSetter Flag(T TGenerationOptions::*part, bool T::*field)
{
    return [=](const QString &v, TGenerationOptions &o) { return FlagValue(v, o.*part.*field); };
}

// Adds Style, Width and Color keys for one pen, directly after the prefix with no separator, as in
// BoxLineStyle. The style is parsed into a temporary int and stored as a byte only when it is
// accepted.
void AddPen(std::vector<TKey> &keys, const QString &prefix, TPenSpec TImportOptions::*pen)
{
    keys.push_back({prefix + QStringLiteral("Style"), [=](const QString &v, TGenerationOptions &o) {
                        int style = 0;
                        QString bad = IntValue(v, psSolidCode, psSquareCode, style);
                        if (bad.isEmpty())
                            (o.Import.*pen).Style = uint8_t(style);
                        return bad;
                    }});
    keys.push_back({prefix + QStringLiteral("Width"), [=](const QString &v, TGenerationOptions &o) {
                        return IntValue(v, 0, 1000, (o.Import.*pen).Width);
                    }});
    keys.push_back({prefix + QStringLiteral("Color"), [=](const QString &v, TGenerationOptions &o) {
                        return ColourValue(v, (o.Import.*pen).Colour);
                    }});
}

// Font keys put a dot after the section name, as in NamesFont.Size. Unlike pen keys, the font
// colour is spelled Colour.
void AddFont(std::vector<TKey> &keys, const QString &section, TFontSpec TImportOptions::*font)
{
    const QString p = section + u'.';
    keys.push_back({p + QStringLiteral("Name"), [=](const QString &v, TGenerationOptions &o) {
                        // A blank name is refused; an accepted name is stored trimmed.
                        if (v.trimmed().isEmpty())
                            return QStringLiteral("a font name");
                        (o.Import.*font).Name = v.trimmed();
                        return QString();
                    }});
    keys.push_back({p + QStringLiteral("Size"), [=](const QString &v, TGenerationOptions &o) {
                        int size = 0;
                        QString bad = IntValue(v, 1, 1638, size);
                        // Size and Height are set together, so Height always follows the size last
                        // accepted.
                        if (bad.isEmpty()) {
                            (o.Import.*font).Size = size;
                            (o.Import.*font).Height = TIniFile::FontHeightOfSize(size);
                        }
                        return bad;
                    }});
    keys.push_back({p + QStringLiteral("Colour"), [=](const QString &v, TGenerationOptions &o) {
                        return ColourValue(v, (o.Import.*font).Colour);
                    }});
    keys.push_back({p + QStringLiteral("Style"), [=](const QString &v, TGenerationOptions &o) {
                        static const QStringList words = {QStringLiteral("Bold"), QStringLiteral("Italic"),
                                                          QStringLiteral("Underline"), QStringLiteral("Strikeout")};
                        // Each comma-separated word must be one of the four, with case ignored.
                        // Empty parts are skipped, so an empty value passes and is handed to
                        // ParseFontStyle.
                        for (const QString &w : v.split(u',', Qt::SkipEmptyParts))
                            if (!words.contains(w.trimmed(), Qt::CaseInsensitive))
                                return QStringLiteral("a list of Bold, Italic, Underline, Strikeout");
                        (o.Import.*font).Style = TIniFile::ParseFontStyle(v);
                        return QString();
                    }});
    keys.push_back({p + QStringLiteral("Script"), [=](const QString &v, TGenerationOptions &o) {
                        int script = 0;
                        QString bad = IntValue(v, 0, 255, script);
                        if (bad.isEmpty())
                            (o.Import.*font).Charset = uint8_t(script);
                        return bad;
                    }});
}

const std::vector<TKey> &Keys()
{
    // The table is built on the first call and reused by every later lookup.
    static const std::vector<TKey> keys = [] {
        using I = TImportOptions;
        using R = TRootOptions;
        constexpr auto imp = &TGenerationOptions::Import;
        constexpr auto root = &TGenerationOptions::Root;
        constexpr int intMax = std::numeric_limits<int>::max();
        std::vector<TKey> k;
        k.push_back({QStringLiteral("BoxStyle"), Int(imp, &I::BoxStyle, 1, 8)});
        k.push_back({QStringLiteral("BoxColor"),
                     [](const QString &v, TGenerationOptions &o) { return ColourValue(v, o.Import.BoxColor); }});
        AddPen(k, QStringLiteral("BoxLine"), &I::BoxLine);
        k.push_back({QStringLiteral("ImpWrap"), Flag(imp, &I::ImpWrap)});
        k.push_back({QStringLiteral("ImpAlign"), [](const QString &v, TGenerationOptions &o) {
                         int a = 0;
                         QString bad = IntValue(v, 1, 3, a);
                         // AlignmentOfImpAlign's result is dereferenced only after IntValue has
                         // accepted the value. On error, the hint spells out what 1, 2 and 3 mean.
                         if (bad.isEmpty())
                             o.Import.ImpAlign = *AlignmentOfImpAlign(a);
                         return bad.isEmpty() ? bad : bad + QStringLiteral(" (1 left, 2 centre, 3 right)");
                     }});
        k.push_back({QStringLiteral("ImpTextWidth"), Int(imp, &I::ImpTextWidth, 10, 10000)});
        k.push_back({QStringLiteral("LinkLength"), Int(imp, &I::LinkLength, 1, 10000)});
        AddFont(k, QStringLiteral("NamesFont"), &I::NamesFont);
        AddFont(k, QStringLiteral("DetailsFont"), &I::DetailsFont);
        AddFont(k, QStringLiteral("MarriageFont"), &I::MarriageFont);
        AddPen(k, QStringLiteral("NormalLine"), &I::NormalLine);
        AddPen(k, QStringLiteral("MarrLine"), &I::MarrLine);
        AddPen(k, QStringLiteral("ProbLine"), &I::ProbLine);
        k.push_back({QStringLiteral("Stamp"), [](const QString &v, TGenerationOptions &o) {
                         // An empty Stamp clears the list; any other value is split into lines at
                         // \n.
                         o.Import.Stamp = v.isEmpty() ? QStringList() : Lines(v);
                         return QString();
                     }});
        k.push_back({QStringLiteral("OPSep"), [](const QString &v, TGenerationOptions &o) {
                         // <space>, in any case, sets a blank separator; any other value must be
                         // exactly one character.
                         if (v.compare(QStringLiteral("<space>"), Qt::CaseInsensitive) == 0)
                             o.Import.OutputDate.Separator = u' ';
                         else if (v.size() == 1)
                             o.Import.OutputDate.Separator = v.front();
                         else
                             return QStringLiteral("one character, or <space> for a blank");
                         return QString();
                     }});
        k.push_back({QStringLiteral("OPFormat"), [](const QString &v, TGenerationOptions &o) {
                         int f = 0;
                         QString bad = IntValue(v, 0, DateFormatCount - 1, f);
                         if (bad.isEmpty())
                             o.Import.OutputDate.FormatIndex = uint8_t(f);
                         return bad;
                     }});
        k.push_back({QStringLiteral("OPZeros"), [](const QString &v, TGenerationOptions &o) {
                         bool zeros = false;
                         QString bad = FlagValue(v, zeros);
                         if (bad.isEmpty())
                             o.Import.OutputDate.LeadingZeros = zeros ? 1 : 0;
                         return bad;
                     }});
        // Adds one key per data type, from ImportFormat0 up to DataTypeCount minus one. n is
        // captured by value, so each setter writes its own slot.
        for (int n = 0; n < DataTypeCount; ++n)
            k.push_back({QStringLiteral("ImportFormat%1").arg(n), [n](const QString &v, TGenerationOptions &o) {
                             // As in a file: a format with nothing in it is the standard one.
                             const QStringList lines = Lines(v);
                             o.Import.Formats[n] = v.trimmed().isEmpty() ? DefaultFormat(n) : lines;
                             return QString();
                         }});
        k.push_back({QStringLiteral("IgnoreBlank"), Flag(imp, &I::IgnoreBlank)});

        // From here on, the PSF keys set the root options rather than the import options.
        k.push_back({QStringLiteral("PSFVert"), Flag(root, &R::Vertical)});
        k.push_back({QStringLiteral("PSFCentre"), Flag(root, &R::Centre)});
        k.push_back({QStringLiteral("PSFCWidth"), Int(root, &R::CircleExtraWidth, 0, intMax)});
        k.push_back({QStringLiteral("PSFGens"), Int(root, &R::Generations, 0, intMax)});
        k.push_back({QStringLiteral("PSFAllGen"), Flag(root, &R::AllGenerations)});
        k.push_back({QStringLiteral("PSFPerson"), Flag(root, &R::PersonDetails)});
        k.push_back({QStringLiteral("PSFMarriage"), Flag(root, &R::MarriageDetails)});
        k.push_back({QStringLiteral("PSFPics"), Flag(root, &R::Pictures)});
        k.push_back({QStringLiteral("PSFPicMax"), Int(root, &R::PictureMax, 2, 99999)});
        k.push_back({QStringLiteral("PSFPicFlag"), Flag(root, &R::PrintFlagOnly)});
        k.push_back({QStringLiteral("PSFFullSize"), Flag(root, &R::FullSize)});
        k.push_back({QStringLiteral("PSFMarrLine"), Flag(root, &R::MultiMarriageLines)});
        k.push_back({QStringLiteral("PSFGroup"), Flag(root, &R::Group)});
        k.push_back({QStringLiteral("PSFStats"), Flag(root, &R::Statistics)});
        k.push_back({QStringLiteral("PSFDups"), Flag(root, &R::FlagDuplicates)});
        k.push_back({QStringLiteral("PSFBox"), Flag(root, &R::Boxed)});
        k.push_back({QStringLiteral("PSFJoin"), Flag(root, &R::JoinLines)});
        k.push_back({QStringLiteral("PSFPrivate"), Flag(root, &R::KeepBirthsPrivate)});
        k.push_back({QStringLiteral("PSFProbable"), Flag(root, &R::ShowProbable)});
        k.push_back({QStringLiteral("PSFPriv"), Int(root, &R::PrivacyLevel, 0, intMax)});
        return k;
    }();
    return keys;
}

// A linear search that returns the first entry whose name matches without regard to case.
const TKey *FindKey(const QString &name)
{
    for (const TKey &k : Keys())
        if (k.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Returns the text before the first =, trimmed, or the whole trimmed text when there is no =. So
// "PSFVert" and "PSFVert=Y" both give PSFVert.
QString KeyOf(const QString &keyValue)
{
    const qsizetype eq = keyValue.indexOf(u'=');
    return (eq < 0 ? keyValue : keyValue.left(eq)).trimmed();
}

} // namespace

// True when the key part names a table entry; the value is not checked at all.
bool IsGenerationOptionKey(const QString &keyValue) { return FindKey(KeyOf(keyValue)) != nullptr; }

bool ApplyGenerationOption(const QString &keyValue, TGenerationOptions &options, QString &error)
{
    const qsizetype eq = keyValue.indexOf(u'=');
    // eq <= 0 also refuses "=5", which has a value but no key.
    if (eq <= 0) {
        error = QStringLiteral("option must be KEY=VALUE: ") + keyValue;
        return false;
    }
    const QString name = KeyOf(keyValue);
    const TKey *key = FindKey(name);
    if (!key) {
        error = QStringLiteral("unknown option: ") + name;
        return false;
    }
    // The setter works on a copy, so a rejected value leaves options exactly as they were.
    TGenerationOptions changed = options;
    // The value is everything after the first =, untrimmed. So "OPSep= " gives a one-character
    // value, a space, which OPSep accepts.
    const QString value = keyValue.mid(eq + 1);
    const QString expected = key->Set(value, changed);
    if (!expected.isEmpty()) {
        error = QStringLiteral("bad value for %1: \"%2\" (expected %3)").arg(key->Name, value, expected);
        return false;
    }
    options = changed;
    return true;
}

bool ApplyGenerationProfile(const QString &file, TGenerationOptions &options, QString &error)
{
    QString why;
    if (!ReadImportOptionsFile(file, options.Import, &why)) {
        error = QStringLiteral("cannot read the profile %1: %2").arg(file, why);
        return false;
    }
    return true;
}

// Stops at the first bad option with error set. Options applied before that one stay in options.
bool ParseGenerationOptions(const QStringList &args, TGenerationOptions &options, QStringList &rest, QString &error)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // --profile and --option take the next argument. Any other argument, including unknown
        // options, goes to rest in its original order.
        const bool profile = a == QLatin1String("--profile");
        if (!profile && a != QLatin1String("--option")) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + QStringLiteral(" needs a value");
            return false;
        }
        const QString &value = args[++i];
        if (!(profile ? ApplyGenerationProfile(value, options, error) : ApplyGenerationOption(value, options, error)))
            return false;
    }
    return true;
}
