/*
 * Keeps an INI file as a list of sections, each a list of lines holding the raw text plus the key
 * and value read from it. Text therefore writes back exactly what was read, except for lines that
 * writes changed. Load and Parse fill the list, DecodeText turns bytes into text, and every lookup
 * walks the list comparing names without case. A name may head several sections, and reads take
 * the first matching key across them. Writes edit a line in place, or insert one into the first
 * section of that name, adding the section at the end when absent; Save writes Text through a
 * temporary file.
 */
#include "platform/IniFile.h"

#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace {

// The three bytes tested below are dropped when they open the file, so they never reach the first
// line's text. Any invalid UTF-8 sequence sends the whole text to cp1252::Decode over the same
// bytes, so a single stray byte decides the encoding of the file.
QString DecodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless: one decode call covers all the bytes, and an incomplete sequence at the end
    // counts as an error rather than being held back for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a settings file brought over from Windows.
    return cp1252::Decode(view.data(), view.size());
}

// Case-insensitive equality used for every section and key match, so "[prefs]" and "[Prefs]" name
// the same section.
bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only the first non-blank character counts: ';' or '#' makes the line a comment even when it
// holds '='.
bool IsComment(const QString &trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// Carriage returns, line feeds and NUL become blanks so a written value cannot split its line, and
// cannot make the next Load reject the file as not text.
QString OneLine(QString value)
{
    for (QChar &c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    return value;
}

} // namespace

TIniFile::TLoadResult TIniFile::Load(const QString &path, QString *error)
{
    // Emptied first, so Missing and every Failed answer leave no earlier contents behind.
    Clear();
    QFileInfo info(path);
    if (!info.exists())
        return TLoadResult::Missing;
    // Sets the error text only when the caller passed a place for it, then answers Failed.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return TLoadResult::Failed;
    };
    if (!info.isFile())
        return fail(QStringLiteral("%1 is not a file").arg(path));
    if (info.size() > MaxFileSize)
        return fail(QStringLiteral("%1 is too large to be a settings file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Reads at most one byte beyond the limit, so a file that grew after the metadata check shows
    // up as a result longer than MaxFileSize.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > MaxFileSize)
        return fail(QStringLiteral("%1 is too large to be a settings file").arg(path));
    // Text never holds a NUL byte, so one anywhere marks the file as not text.
    if (bytes.contains('\0'))
        return fail(QStringLiteral("%1 is not a text file").arg(path));
    Parse(bytes);
    return TLoadResult::Loaded;
}

// mkpath also answers true when the folder already exists. QSaveFile writes to a temporary file
// and only commit replaces path, so any failure leaves the old file in place.
bool TIniFile::Save(const QString &path, QString *error) const
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Could not create the folder %1").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = Text();
    // A short write counts as failure too; commit is reached only when every byte was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Also resets line ends to LF, so a file built from nothing is saved with LF.
void TIniFile::Clear()
{
    SectionList.clear();
    CrLf = false;
}

// Lines split on LF with one trailing CR stripped each, so both line-end forms read the same. The
// form written back is decided by the first line break alone: "a=1\r\nb=2\n" sets CrLf, and both
// lines are later saved with CRLF.
void TIniFile::Parse(const QByteArray &bytes)
{
    Clear();
    const QString text = DecodeText(bytes);
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    CrLf = firstBreak > 0 && text[firstBreak - 1] == QLatin1Char('\r');

    QStringList lines = text.split(QLatin1Char('\n'));
    // Without this, a file ending in a line break would gain an empty last line on every round
    // trip.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A header needs '[' first and a ']' after it: "[]" gives an empty name, while "[Prefs"
        // without a closing bracket is kept as an ordinary line.
        const qsizetype close = trimmed.startsWith(QLatin1Char('[')) ? trimmed.indexOf(QLatin1Char(']')) : -1;
        if (close > 0) {
            // Anything after the closing bracket (a comment) is kept but not read.
            TSection section;
            section.Name = trimmed.mid(1, close - 1).trimmed();
            section.HasHeader = true;
            // The header line is the section's first line; WriteString relies on that when it
            // inserts keys after it.
            section.Lines.push_back({line, QString(), QString()});
            SectionList.push_back(std::move(section));
            continue;
        }
        // Lines before any header form a section without a header: Text writes them back, but no
        // lookup sees them.
        if (SectionList.empty())
            SectionList.push_back(TSection{});
        TLine entry{line, QString(), QString()};
        // The '=' is searched in the untrimmed line, so a line starting with '=' has no key. A key
        // that trims to nothing is stored empty, and every lookup skips empty keys.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!IsComment(trimmed) && eq > 0) {
            entry.Key = line.left(eq).trimmed();
            // Only the first '=' splits, so a value may itself contain '='. Blanks round the value
            // go before one pair of enclosing quotes is removed.
            entry.Value = UnquoteValue(line.mid(eq + 1).trimmed());
        }
        SectionList.back().Lines.push_back(std::move(entry));
    }
}

// Every line is written from Raw, so unchanged lines come back as read except for encoding and
// line ends. The result is always UTF-8, every line uses the one break in CrLf, and the last line
// always ends with a break.
QByteArray TIniFile::Text() const
{
    const QLatin1String br(CrLf ? "\r\n" : "\n");
    QString out;
    for (const TSection &section : SectionList)
        for (const TLine &line : section.Lines)
            out += line.Raw + br;
    return out.toUtf8();
}

// Returns the first section of that name that has a header. Later sections of the same name are
// reached only by the loops that walk the whole list.
TIniFile::TSection *TIniFile::FindSection(const QString &section)
{
    for (TSection &s : SectionList)
        if (s.HasHeader && SameName(s.Name, section))
            return &s;
    return nullptr;
}

const TIniFile::TSection *TIniFile::FindSection(const QString &section) const
{
    // Shares the search with the non-const overload and hands the result back as const.
    return const_cast<TIniFile *>(this)->FindSection(section);
}

// Lines with an empty key (header, comment, blank or unreadable line) never match, even when the
// key asked for is empty.
TIniFile::TLine *TIniFile::FindKey(TSection &section, const QString &key)
{
    for (TLine &line : section.Lines)
        if (!line.Key.isEmpty() && SameName(line.Key, key))
            return &line;
    return nullptr;
}

const TIniFile::TLine *TIniFile::FindKey(const TSection &section, const QString &key)
{
    return FindKey(const_cast<TSection &>(section), key);
}

// Names as stored, in file order; a name split over several sections appears once for each
// section.
QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &s : SectionList)
        if (s.HasHeader)
            names << s.Name;
    return names;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

// A key present with an empty value still exists.
bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return Value(section, key).has_value();
}

// Keys come from ReadSectionValues, so each appears once, in the case and order of its first
// occurrence.
QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    for (const auto &[key, value] : ReadSectionValues(section))
        keys << key;
    return keys;
}

std::vector<std::pair<QString, QString>> TIniFile::ReadSectionValues(const QString &section) const
{
    std::vector<std::pair<QString, QString>> values;
    // Sections may be split across the file; each key counts once, first value first.
    for (const TSection &s : SectionList) {
        if (!s.HasHeader || !SameName(s.Name, section))
            continue;
        for (const TLine &line : s.Lines) {
            if (line.Key.isEmpty())
                continue;
            bool seen = false;
            // The duplicate check ignores case, so "Btn1" and "btn1" count as one key and the
            // earlier value wins.
            for (const auto &pair : values)
                seen = seen || SameName(pair.first, line.Key);
            if (!seen)
                values.emplace_back(line.Key, line.Value);
        }
    }
    return values;
}

// Removes every section of that name with all its lines, comments included; lines before the first
// header are never touched.
void TIniFile::EraseSection(const QString &section)
{
    std::erase_if(SectionList, [&](const TSection &s) { return s.HasHeader && SameName(s.Name, section); });
}

// The first section of that name keeps its header, comments and blank lines but loses its keys,
// and every later section of that name is removed whole. Example: "[A] x=1 ;c [B] [A] y=2" becomes
// "[A] ;c [B]". A section that does not exist is left absent.
void TIniFile::ClearSection(const QString &section)
{
    bool first = true;
    for (size_t i = 0; i < SectionList.size();) {
        TSection &s = SectionList[i];
        if (!s.HasHeader || !SameName(s.Name, section)) {
            ++i;
        } else if (first) {
            std::erase_if(s.Lines, [](const TLine &line) { return !line.Key.isEmpty(); });
            first = false;
            ++i;
        } else {
            // No increment: the erase moves the next section into index i.
            SectionList.erase(SectionList.begin() + std::ptrdiff_t(i));
        }
    }
}

// Removes the key from every section of that name, so a key repeated in split sections is gone
// entirely.
void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    for (TSection &s : SectionList)
        if (s.HasHeader && SameName(s.Name, section))
            std::erase_if(s.Lines, [&](const TLine &line) { return !line.Key.isEmpty() && SameName(line.Key, key); });
}

// Sections are searched in file order and the first matching key wins, the same rule
// ReadSectionValues applies.
std::optional<QString> TIniFile::Value(const QString &section, const QString &key) const
{
    for (const TSection &s : SectionList)
        if (s.HasHeader && SameName(s.Name, section))
            if (const TLine *line = FindKey(s, key))
                return line->Value;
    return std::nullopt;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return Value(section, key).value_or(def);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const auto value = Value(section, key);
    if (!value)
        return def;
    bool ok = false;
    // Base ten after trimming; text that is not a whole number, or one outside int's range, gives
    // def.
    const int n = value->trimmed().toInt(&ok);
    return ok ? n : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const auto value = Value(section, key);
    // Any present value other than exactly "Y" reads as false, including "y", "Yes" and an empty
    // value.
    return value ? *value == QLatin1String("Y") : def;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const auto value = Value(section, key);
    if (!value)
        return def;
    // Always the C locale's form, as WriteFloat writes it, whatever the system's conventions:
    // with those, "1,500" would read as fifteen hundred on one machine and as 1.5 on another.
    // A decimal comma alone (a file written on Windows with such conventions) is still taken
    // as the decimal point; settings hold no thousands separators.
    QString text = value->trimmed();
    // Example: "2,5" becomes "2.5", while "1,000.5" already has a point, is left alone, fails to
    // parse and gives def.
    if (text.count(u',') == 1 && !text.contains(u'.'))
        text.replace(u',', u'.');
    bool ok = false;
    const double d = text.toDouble(&ok);
    // Infinite or NaN results also give def.
    return ok && std::isfinite(d) ? d : def;
}

// A key already present under that section name is changed in place. Its line is rewritten only
// when the cleaned value differs, so an unchanged value keeps its original spacing, quoting and
// key case. Otherwise the key goes into the first section of that name, which is added at the end
// of the file when there is none.
void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString clean = OneLine(value);
    // The written line uses the key's case as passed here, with no blanks round '='.
    const QString raw = key + QLatin1Char('=') + QuoteValue(clean);
    for (TSection &s : SectionList) {
        if (s.HasHeader && SameName(s.Name, section)) {
            if (TLine *line = FindKey(s, key)) {
                if (line->Value != clean) {
                    line->Value = clean;
                    line->Raw = raw;
                }
                return;
            }
        }
    }
    TSection *s = FindSection(section);
    if (!s) {
        TSection added;
        added.Name = section;
        added.HasHeader = true;
        added.Lines.push_back({QLatin1Char('[') + section + QLatin1Char(']'), QString(), QString()});
        SectionList.push_back(std::move(added));
        // The pointer is taken after push_back, so the growth of SectionList cannot leave it
        // pointing at old storage.
        s = &SectionList.back();
    }
    // New keys go after the section's last key, before the blank lines that part sections.
    auto at = s->Lines.end();
    // Stops at the second line: the first is the header, so a new key always lands after it.
    // Example: header, "a=1", blank, blank puts the new key between "a=1" and the blanks.
    while (at != s->Lines.begin() + 1 && std::prev(at)->Raw.trimmed().isEmpty())
        --at;
    s->Lines.insert(at, TLine{raw, key, clean});
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("Y") : QStringLiteral("N"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // C-locale form with five decimals, so ReadFloat reads it back on any system; 0.5 is written
    // "0.50000".
    WriteString(section, key, QString::number(value, 'f', 5));
}

std::optional<TColour> TIniFile::ParseColour(const QString &text)
{
    // Exactly three comma-separated whole numbers, each 0 to 255 after trimming: " 10, 20 ,30"
    // parses, while "10,20" and "10,20,300" do not.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return std::nullopt;
    }
    return RGBColour(rgb[0], rgb[1], rgb[2]);
}

QString TIniFile::FormatColour(TColour colour)
{
    // Writes the low byte first, then the next two, the same order ParseColour hands its numbers
    // to RGBColour.
    return QStringLiteral("%1,%2,%3").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

TColour TIniFile::ReadColour(const QString &section, const QString &key, TColour def) const
{
    const auto value = Value(section, key);
    if (!value)
        return def;
    return ParseColour(*value).value_or(def);
}

void TIniFile::WriteColour(const QString &section, const QString &key, TColour colour)
{
    WriteString(section, key, FormatColour(colour));
}

uint8_t TIniFile::ParseFontStyle(const QString &text)
{
    // Unknown words are ignored, so a misspelt word only drops its flag; an empty text gives no
    // style.
    uint8_t style = 0;
    for (const QString &word : text.split(QLatin1Char(','))) {
        const QString w = word.trimmed();
        if (SameName(w, QStringLiteral("Bold")))
            style |= fsBoldBit;
        else if (SameName(w, QStringLiteral("Italic")))
            style |= fsItalicBit;
        else if (SameName(w, QStringLiteral("Underline")))
            style |= fsUnderlineBit;
        else if (SameName(w, QStringLiteral("Strikeout")))
            style |= fsStrikeOutBit;
    }
    return style;
}

QString TIniFile::FormatFontStyle(uint8_t style)
{
    // Words follow a fixed order, whatever order they were read in.
    QStringList words;
    if (style & fsBoldBit)
        words << QStringLiteral("Bold");
    if (style & fsItalicBit)
        words << QStringLiteral("Italic");
    if (style & fsUnderlineBit)
        words << QStringLiteral("Underline");
    if (style & fsStrikeOutBit)
        words << QStringLiteral("Strikeout");
    return words.join(QLatin1Char(','));
}

int TIniFile::FontHeightOfSize(int points)
{
    // Negative height at 96 pixels per inch, rounded: 8 points gives -11 (10.67 rounded), and 6
    // points gives -8.
    return -int(std::lround(points * 96.0 / 72.0));
}

// Each part falls back on its own: a blank Name, a Size outside 1 to 1638 or an unreadable Colour
// keeps the default's value, and a missing Style keeps def.Style. Script falls back to 1 rather
// than def.Charset and is clamped to 0 to 255.
TFontSpec TIniFile::ReadFont(const QString &section, const TFontSpec &def) const
{
    TFontSpec font = def;
    font.Name = ReadString(section, QStringLiteral("Name"), def.Name);
    if (font.Name.trimmed().isEmpty())
        font.Name = def.Name;
    font.Size = ReadInteger(section, QStringLiteral("Size"), def.Size);
    if (font.Size < 1 || font.Size > 1638)
        font.Size = def.Size;
    // Height is always recomputed from Size, never read from the file.
    font.Height = FontHeightOfSize(font.Size);
    font.Colour = ReadColour(section, QStringLiteral("Colour"), def.Colour);
    if (const auto style = Value(section, QStringLiteral("Style")))
        font.Style = ParseFontStyle(*style);
    font.Charset = uint8_t(std::clamp(ReadInteger(section, QStringLiteral("Script"), 1), 0, 255));
    return font;
}

void TIniFile::WriteFont(const QString &section, const TFontSpec &font)
{
    WriteString(section, QStringLiteral("Name"), font.Name);
    WriteInteger(section, QStringLiteral("Size"), font.Size);
    WriteColour(section, QStringLiteral("Colour"), font.Colour);
    WriteString(section, QStringLiteral("Style"), FormatFontStyle(font.Style));
    WriteInteger(section, QStringLiteral("Script"), font.Charset);
}

TPenSpec TIniFile::ReadLineStyle(const QString &section, const QString &prefix, const TPenSpec &def) const
{
    TPenSpec pen = def;
    const int style = ReadInteger(section, prefix + QStringLiteral("Style"), def.Style);
    // Codes outside psSolidCode to psSquareCode, and unreadable ones, fall back to def.Style.
    pen.Style = uint8_t(style >= psSolidCode && style <= psSquareCode ? style : def.Style);
    const int width = ReadInteger(section, prefix + QStringLiteral("Width"), def.Width);
    pen.Width = width >= 0 && width <= 1000 ? width : def.Width;
    // This key ends in "Color", unlike the "Colour" key fonts use; WriteLineStyle writes the same
    // spelling.
    pen.Colour = ReadColour(section, prefix + QStringLiteral("Color"), def.Colour);
    return pen;
}

void TIniFile::WriteLineStyle(const QString &section, const QString &prefix, const TPenSpec &pen)
{
    WriteInteger(section, prefix + QStringLiteral("Style"), pen.Style);
    WriteInteger(section, prefix + QStringLiteral("Width"), pen.Width);
    WriteColour(section, prefix + QStringLiteral("Color"), pen.Colour);
}

QString TIniFile::QuoteValue(const QString &value)
{
    // Quoting is needed because reading trims blanks round a value and strips one pair of
    // enclosing quotes. A value with a leading blank is written in quotes, and a value already in
    // quotes gets a second pair, so reading removes only the added one.
    const bool blankEnds = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool quoted = value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
    return blankEnds || quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

QString TIniFile::UnquoteValue(const QString &value)
{
    // Removes one pair only; a lone '"' stays as it is.
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        return value.mid(1, value.size() - 2);
    return value;
}
