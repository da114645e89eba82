#pragma once
// A small INI file: "[Section]" headers and "Key=Value" lines, kept in memory in file order.
//
// Sections and keys match without regard to case. Reading never fails on content: a line
// that is neither a header, a key nor a comment is kept as it is and gives no value.
// Writing changes only the lines of the keys written, so keys this program does not know,
// comments and blank lines survive a round trip. A value with leading or trailing blanks is
// written in double quotes, and quotes around a value are removed when it is read.
#include "platform/StyleTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TIniFile
{
public:
    enum class TLoadResult { Loaded, Missing, Failed };

    // Largest file read; a settings file is a few kilobytes.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

    // Replaces the contents with the file at `path`. A missing file leaves the contents empty
    // and answers Missing; a file that cannot be read, is too large or is not text answers
    // Failed with `error` set and leaves the contents empty.
    TLoadResult Load(const QString &path, QString *error = nullptr);
    // Writes the contents through a temporary file renamed over `path`, creating the folder
    // when needed. Answers false with `error` set when that fails; `path` is then untouched.
    bool Save(const QString &path, QString *error = nullptr) const;

    // Text form: UTF-8 (Windows-1252 accepted on input when the bytes are not UTF-8), line
    // ends as in the text read (LF for a new file).
    void Parse(const QByteArray &bytes);
    QByteArray Text() const;
    void Clear();

    QStringList Sections() const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // Keys of a section in file order.
    QStringList ReadSection(const QString &section) const;
    // Key and value pairs of a section in file order.
    std::vector<std::pair<QString, QString>> ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    // Removes every key of a section but keeps the section where it stands, so keys written
    // next fill it in place.
    void ClearSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    std::optional<QString> Value(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // A value that is not a whole number gives `def`.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // Yes only for exactly "Y"; a missing key gives `def`.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // The C locale's form, as WriteFloat writes it, on every system; a lone decimal comma (from
    // Windows with such conventions) is taken as the point. Anything else gives `def`.
    double ReadFloat(const QString &section, const QString &key, double def) const;

    // Line breaks and NUL characters cannot live in a line: they become blanks.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    // Fixed notation with five decimals.
    void WriteFloat(const QString &section, const QString &key, double value);

    // Colours: "r,g,b" with each number 0 to 255; anything else gives `def`.
    TColour ReadColour(const QString &section, const QString &key, TColour def) const;
    void WriteColour(const QString &section, const QString &key, TColour colour);

    // A font in a section of its own: Name, Size (points), Colour, Style (words "Bold",
    // "Italic", "Underline", "Strikeout", any case, comma-separated) and Script (character
    // set, default 1). The font's Height follows from Size at 96 pixels per inch.
    TFontSpec ReadFont(const QString &section, const TFontSpec &def) const;
    void WriteFont(const QString &section, const TFontSpec &font);

    // A line style: prefix + "Style", prefix + "Width", prefix + "Color".
    TPenSpec ReadLineStyle(const QString &section, const QString &prefix, const TPenSpec &def) const;
    void WriteLineStyle(const QString &section, const QString &prefix, const TPenSpec &pen);

    // The encodings on their own.
    static std::optional<TColour> ParseColour(const QString &text);
    static QString FormatColour(TColour colour);
    static uint8_t ParseFontStyle(const QString &text);
    static QString FormatFontStyle(uint8_t style);
    static int FontHeightOfSize(int points);
    // How a value is written: quoted when it has blanks at either end or is itself quoted.
    static QString QuoteValue(const QString &value);
    static QString UnquoteValue(const QString &value);

private:
    struct TLine {
        QString Raw;  // the line as read or composed
        QString Key;  // empty for a header, comment, blank or damaged line
        QString Value;
    };
    struct TSection {
        QString Name;
        bool HasHeader = false;
        std::vector<TLine> Lines;
    };

    TSection *FindSection(const QString &section);
    const TSection *FindSection(const QString &section) const;
    static TLine *FindKey(TSection &section, const QString &key);
    static const TLine *FindKey(const TSection &section, const QString &key);

    std::vector<TSection> SectionList;  // the first may be the lines before any header
    bool CrLf = false;
};
