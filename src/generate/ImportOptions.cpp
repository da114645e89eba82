/*
 * Converts the import options between a TImportOptions value and the keys of an INI file, and
 * reads or writes them as a file. ReadImportOptions starts from DefaultImportOptions, reads each
 * key with its default as fallback, and pulls out-of-range values back into range.
 * WriteImportOptions writes every key and removes numbered lines left over from a longer list, so
 * the next read does not pick them up. The alignment, date and brush helpers translate between the
 * stored codes and the values the chart elements use. The file functions load the existing file
 * into a TIniFile first, so keys these functions do not write survive a rewrite.
 */
#include "generate/ImportOptions.h"

#include "platform/SettingsModel.h"

#include <algorithm>

namespace {

const QString Prefs = QStringLiteral("Prefs");
const QString StampSection = QStringLiteral("Stamp");
const QString Dates = QStringLiteral("Dates");
const QString NamesFontSection = QStringLiteral("NamesFont");
const QString DetailsFontSection = QStringLiteral("DetailsFont");
const QString MarriageFontSection = QStringLiteral("MarriageFont");
// OPSep stores a blank separator as this word; reading accepts it in any letter case and turns it
// back into " ".
const QString SpaceWord = QStringLiteral("<space>");
// Used when OPFormat is missing or out of range, and as the index when the pattern of a format
// matches no listed layout.
constexpr int DefaultOutputFormat = 6;

QString FormatCountKey(int n) { return QStringLiteral("ImportFormat%1").arg(n); }
// Line numbers start at 1; for example, FormatLineKey(3, 2) gives "ImportFormat3L2", the second
// line of data type 3.
QString FormatLineKey(int n, int i) { return QStringLiteral("ImportFormat%1L%2").arg(n).arg(i); }
QString StampLineKey(int i) { return QStringLiteral("Line%1").arg(i); }

// A line style that older files kept as style and colour only: the width is then 1.
TPenSpec ReadConnectingLine(const TIniFile &ini, const QString &prefix, const TPenSpec &def, int olderDefaultStyle)
{
    const QString styleKey = prefix + QStringLiteral("Style");
    // The full form is read when a Width key exists. It is also read when no Style key exists, in
    // which case ReadLineStyle falls back to def. Only a Style key without a Width key takes the
    // older path below.
    if (ini.ValueExists(Prefs, prefix + QStringLiteral("Width")) || !ini.ValueExists(Prefs, styleKey))
        return ini.ReadLineStyle(Prefs, prefix, def);
    TPenSpec pen = def;
    const int style = ini.ReadInteger(Prefs, styleKey, olderDefaultStyle);
    // A stored code outside psSolidCode..psSquareCode falls back to olderDefaultStyle, not to
    // def.Style.
    pen.Style = uint8_t(style >= psSolidCode && style <= psSquareCode ? style : olderDefaultStyle);
    pen.Width = 1;
    pen.Colour = ini.ReadColour(Prefs, prefix + QStringLiteral("Color"), def.Colour);
    return pen;
}

// Caps the stored count at MaxListCount, which bounds the read loops. A negative count is kept, so
// callers can pass -1 to mean "no key", and loops from 1 then read nothing.
int ReadCount(const TIniFile &ini, const QString &section, const QString &key, int def)
{
    return std::min(ini.ReadInteger(section, key, def), MaxListCount);
}

} // namespace

// Fields not set here keep the member initialisers of TImportOptions.
TImportOptions DefaultImportOptions()
{
    TImportOptions o;
    const auto font = [](bool bold) {
        TFontSpec f;
        f.Name = QStringLiteral("Arial");
        f.Size = 8;
        f.Height = TIniFile::FontHeightOfSize(8);
        f.Colour = clBlack;
        f.Style = bold ? fsBoldBit : 0;
        f.Charset = 1;
        return f;
    };
    o.NamesFont = font(true);
    o.DetailsFont = font(false);
    o.MarriageFont = font(false);
    o.Stamp = {QStringLiteral("This chart was prepared"), QStringLiteral("using Orrimber version 4")};
    // Every data type starts with its standard format, which ReadImportOptions falls back to when
    // a stored format is blank.
    for (int n = 0; n < DataTypeCount; ++n)
        o.Formats[n] = DefaultFormat(n);
    return o;
}

// Maps the stored numbering to element codes; for example, a stored 3 (right) gives 1, and a
// stored 0 or 4 gives nullopt.
std::optional<uint8_t> AlignmentOfImpAlign(int impAlign)
{
    switch (impAlign) {
    case 1: return uint8_t(0);
    case 2: return uint8_t(2);
    case 3: return uint8_t(1);
    default: return std::nullopt;
    }
}

// Any code other than 1 or 2, including 0, is written as 1 (left). This makes each valid code
// round-trip; for example, 2 becomes 2 and reads back as 2.
int ImpAlignOfAlignment(uint8_t alignment)
{
    switch (alignment) {
    case 1: return 3;
    case 2: return 2;
    default: return 1;
    }
}

DateFormat OutputDateFormat(int opFormat, const QString &opSep, bool opZeros)
{
    if (opFormat < 0 || opFormat >= DateFormatCount)
        opFormat = DefaultOutputFormat;
    // A separator of zero characters, or of two or more, becomes a blank; for example, "--" gives
    // ' '.
    const QChar separator = opSep.size() == 1 ? opSep.front() : QChar(u' ');
    // The layout is taken from its item in the list, as the list shows it.
    int index = DefaultOutputFormat;
    QChar listed = u' ';
    // The pattern of opFormat is built with a blank separator and looked up again to get its
    // index. The separator the match reports is discarded in favour of `separator`. When no layout
    // matches, the index is DefaultOutputFormat.
    if (!MatchDateFormatPattern(DateFormatPattern(opFormat, u' '), index, listed))
        index = DefaultOutputFormat;
    return DateFormat{uint8_t(index), separator, uint8_t(opZeros ? 1 : 0)};
}

TBrushSpec ImportBrush(const TImportOptions &options)
{
    // Indexed by BoxStyle - 1; for example, BoxStyle 7 gives codes[6], bsClearCode. Styles 0 or 9
    // skip the table and give solid.
    static constexpr uint8_t codes[8] = {bsFDiagonalCode, bsCrossCode,    bsDiagCrossCode, bsBDiagonalCode,
                                         bsHorizontalCode, bsVerticalCode, bsClearCode,     bsSolidCode};
    TBrushSpec brush;
    brush.Style = options.BoxStyle >= 1 && options.BoxStyle <= 8 ? codes[options.BoxStyle - 1] : uint8_t(bsSolidCode);
    brush.Colour = options.BoxColor;
    return brush;
}

void ReadImportOptions(const TIniFile &ini, TImportOptions &o)
{
    const TImportOptions def = DefaultImportOptions();

    const int boxStyle = ini.ReadInteger(Prefs, QStringLiteral("BoxStyle"), def.BoxStyle);
    o.BoxStyle = boxStyle >= 1 && boxStyle <= 8 ? boxStyle : def.BoxStyle;
    o.BoxColor = ini.ReadColour(Prefs, QStringLiteral("BoxColor"), def.BoxColor);
    o.BoxLine = ini.ReadLineStyle(Prefs, QStringLiteral("BoxLine"), def.BoxLine);

    o.ImpWrap = ini.ReadBool(Prefs, QStringLiteral("ImpWrap"), def.ImpWrap);
    // A missing key reads as 1 (left), so only a stored value outside 1..3 leaves o.ImpAlign
    // unchanged.
    if (const auto align = AlignmentOfImpAlign(ini.ReadInteger(Prefs, QStringLiteral("ImpAlign"), 1)))
        o.ImpAlign = *align;
    // Out-of-range values are clamped; for example, a width of 5 becomes 10, and 20000 becomes
    // 10000.
    o.ImpTextWidth = std::clamp(ini.ReadInteger(Prefs, QStringLiteral("ImpTextWidth"), def.ImpTextWidth), 10, 10000);
    o.LinkLength = std::clamp(ini.ReadInteger(Prefs, QStringLiteral("LinkLength"), def.LinkLength), 1, 10000);

    o.NamesFont = ini.ReadFont(NamesFontSection, def.NamesFont);
    o.DetailsFont = ini.ReadFont(DetailsFontSection, def.DetailsFont);
    o.MarriageFont = ini.ReadFont(MarriageFontSection, def.MarriageFont);

    o.NormalLine = ini.ReadLineStyle(Prefs, QStringLiteral("NormalLine"), def.NormalLine);
    // Older files get dashes for the marriage line and dots for the probable line when their
    // stored style code is invalid.
    o.MarrLine = ReadConnectingLine(ini, QStringLiteral("MarrLine"), def.MarrLine, psDashCode);
    o.ProbLine = ReadConnectingLine(ini, QStringLiteral("ProbLine"), def.ProbLine, psDotCode);

    // A count of -1 means the key is missing, so the default stamp is used. A stored count of 0
    // gives an empty stamp, not the default.
    const int stampLines = ReadCount(ini, StampSection, QStringLiteral("NoOfLines"), -1);
    if (stampLines < 0) {
        o.Stamp = def.Stamp;
    } else {
        o.Stamp.clear();
        for (int i = 1; i <= stampLines; ++i)
            o.Stamp.push_back(ini.ReadString(StampSection, StampLineKey(i), QString()));
    }

    QString sep = ini.ReadString(Dates, QStringLiteral("OPSep"), SpaceWord);
    if (sep.compare(SpaceWord, Qt::CaseInsensitive) == 0)
        sep = QStringLiteral(" ");
    o.OutputDate = OutputDateFormat(ini.ReadInteger(Dates, QStringLiteral("OPFormat"), DefaultOutputFormat), sep,
                                    ini.ReadBool(Dates, QStringLiteral("OPZeros"), false));

    // A missing count reads as -1, so no lines are read and the format falls back to its default.
    for (int n = 0; n < DataTypeCount; ++n) {
        const int count = ReadCount(ini, Prefs, FormatCountKey(n), -1);
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.push_back(ini.ReadString(Prefs, FormatLineKey(n, i), QString()));
        // If the lines join to blank text, the default is used; for example, a count of 2 with
        // lines " " and "" gives DefaultFormat(n).
        o.Formats[n] = lines.join(QString()).trimmed().isEmpty() ? def.Formats[n] : lines;
    }
    o.IgnoreBlank = ini.ReadBool(Prefs, QStringLiteral("IgnoreBlank"), def.IgnoreBlank);
}

void WriteImportOptions(const TImportOptions &o, TIniFile &ini)
{
    ini.WriteInteger(Prefs, QStringLiteral("BoxStyle"), o.BoxStyle);
    ini.WriteColour(Prefs, QStringLiteral("BoxColor"), o.BoxColor);
    ini.WriteLineStyle(Prefs, QStringLiteral("BoxLine"), o.BoxLine);
    ini.WriteBool(Prefs, QStringLiteral("ImpWrap"), o.ImpWrap);
    // ImpAlign is written in the stored 1..3 numbering, the inverse of the mapping used by
    // ReadImportOptions.
    ini.WriteInteger(Prefs, QStringLiteral("ImpAlign"), ImpAlignOfAlignment(o.ImpAlign));
    ini.WriteInteger(Prefs, QStringLiteral("ImpTextWidth"), o.ImpTextWidth);
    ini.WriteInteger(Prefs, QStringLiteral("LinkLength"), o.LinkLength);

    ini.WriteFont(NamesFontSection, o.NamesFont);
    ini.WriteFont(DetailsFontSection, o.DetailsFont);
    ini.WriteFont(MarriageFontSection, o.MarriageFont);

    ini.WriteLineStyle(Prefs, QStringLiteral("NormalLine"), o.NormalLine);
    ini.WriteLineStyle(Prefs, QStringLiteral("MarrLine"), o.MarrLine);
    ini.WriteLineStyle(Prefs, QStringLiteral("ProbLine"), o.ProbLine);

    // Lines of a longer box text written before would be read as part of this one.
    ini.ClearSection(StampSection);
    ini.WriteInteger(StampSection, QStringLiteral("NoOfLines"), int(o.Stamp.size()));
    for (int i = 0; i < o.Stamp.size(); ++i)
        ini.WriteString(StampSection, StampLineKey(i + 1), o.Stamp[i]);

    // A blank is written as SpaceWord; any other separator is written as its single character.
    ini.WriteString(Dates, QStringLiteral("OPSep"),
                    o.OutputDate.Separator == u' ' ? SpaceWord : QString(o.OutputDate.Separator));
    ini.WriteInteger(Dates, QStringLiteral("OPFormat"), o.OutputDate.FormatIndex);
    ini.WriteBool(Dates, QStringLiteral("OPZeros"), o.OutputDate.LeadingZeros != 0);

    for (int n = 0; n < DataTypeCount; ++n) {
        // The old count must be read before it is overwritten, because it determines which lines
        // to delete. For example, if 5 lines were stored and 3 are written now, L4 and L5 are
        // deleted.
        const int before = ReadCount(ini, Prefs, FormatCountKey(n), 0);
        const QStringList &lines = o.Formats[n];
        ini.WriteInteger(Prefs, FormatCountKey(n), int(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            ini.WriteString(Prefs, FormatLineKey(n, i + 1), lines[i]);
        for (int i = int(lines.size()) + 1; i <= before; ++i)
            ini.DeleteKey(Prefs, FormatLineKey(n, i));
    }
    ini.WriteBool(Prefs, QStringLiteral("IgnoreBlank"), o.IgnoreBlank);
}

// `options` is changed only after a successful load. A missing file gets a message naming the
// path, and any other failure passes on the loader's text.
bool ReadImportOptionsFile(const QString &path, TImportOptions &options, QString *error)
{
    TIniFile ini;
    QString why;
    switch (ini.Load(path, &why)) {
    case TIniFile::TLoadResult::Loaded: break;
    case TIniFile::TLoadResult::Missing:
        if (error)
            *error = QStringLiteral("The file %1 does not exist.").arg(path);
        return false;
    case TIniFile::TLoadResult::Failed:
        if (error)
            *error = why;
        return false;
    }
    ReadImportOptions(ini, options);
    return true;
}

// A missing file is not an error here: writing starts from an empty TIniFile.
bool WriteImportOptionsFile(const TImportOptions &options, const QString &path, QString *error)
{
    TIniFile ini;
    QString why;
    // Another program's keys in the file stay; a file that cannot be read is not replaced.
    if (ini.Load(path, &why) == TIniFile::TLoadResult::Failed) {
        if (error)
            *error = why;
        return false;
    }
    WriteImportOptions(options, ini);
    // Save reports its failure through `error` directly.
    return ini.Save(path, error);
}
