/*
 * Applies PDF export options given as KEY=VALUE and reads passwords from files. Each known key
 * carries a setter built from a field pointer by Text, Int or Flag. ApplyPdfOption finds the key
 * without regard to case and runs its setter on a copy of the settings. The copy is written back
 * only when the setter answers an empty text, so a rejected value leaves the caller's settings as
 * they were.
 */
#include "cli/PdfOptions.h"

#include "cli/OptionValues.h"

#include <QFile>
#include <functional>
#include <vector>

namespace {

struct TPdfKey
{
    const char *Name;
    // Answers an empty text when the value was stored, or else what was expected.
    std::function<QString(const QString &value, TPdfSettings &o)> Set;
};

// Any text is accepted, the empty text included, so this setter never fails.
auto Text(QString TPdfSettings::*field)
{
    return [=](const QString &v, TPdfSettings &o) {
        o.*field = v;
        return QString();
    };
}

auto Int(int TPdfSettings::*field, int min, int max)
{
    // The bounds are captured by value, so each key keeps its own range.
    return [=](const QString &v, TPdfSettings &o) { return IntValue(v, min, max, o.*field); };
}

auto Flag(bool TPdfSettings::*field)
{
    return [=](const QString &v, TPdfSettings &o) { return FlagValue(v, o.*field); };
}

// The ranges are those the settings file accepts.
const std::vector<TPdfKey> &Keys()
{
    using P = TPdfSettings;
    // Built once, on the first call, and shared by every later call.
    static const std::vector<TPdfKey> keys = {
        {"Title", Text(&P::Title)},
        {"Subject", Text(&P::Subject)},
        {"Keywords", Text(&P::Keywords)},
        {"Author", Text(&P::Author)},
        {"Compression", Int(&P::Compression, 1, 4)},
        {"JPEGQuality", Int(&P::JPEGQuality, 0, 5)},
        {"Encode", Int(&P::Encode, 1, 3)},
        {"PageMode", Int(&P::PageMode, 0, 3)},
        {"FontMode", Int(&P::FontMode, 0, 99)},
        {"Thumbs", Flag(&P::Thumbs)},
        {"BigImages", Flag(&P::BigImages)},
        {"Encrypt", Flag(&P::Encrypt)},
        {"Sec128", Flag(&P::Sec128)},
        {"Encrypt1", Flag(&P::Encrypt1)},
        {"Encrypt2", Flag(&P::Encrypt2)},
        {"Encrypt3", Flag(&P::Encrypt3)},
    };
    return keys;
}

} // namespace

bool ApplyPdfOption(const QString &keyValue, TPdfSettings &options, QString &error)
{
    const qsizetype eq = keyValue.indexOf(u'=');
    // Without '=', the whole text is the key, so that a known key given without a value gets its
    // own message instead of "unknown option".
    const QString key = (eq < 0 ? keyValue : keyValue.left(eq)).trimmed();
    // The password keys are refused before the table is searched.
    if (key.compare(QLatin1String("OwnerPW"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("UserPW"), Qt::CaseInsensitive) == 0) {
        // A password on the command line shows in the process list and the shell's history.
        error = QStringLiteral("passwords are read from files: use --user-password-file or --owner-password-file");
        return false;
    }
    for (const TPdfKey &k : Keys()) {
        if (key.compare(QLatin1String(k.Name), Qt::CaseInsensitive) != 0)
            continue;
        if (eq < 0) {
            error = QStringLiteral("option %1 needs a value (KEY=VALUE)").arg(key);
            return false;
        }
        TPdfSettings changed = options;
        // The value is everything after the first '=', untrimmed. Text stores it as given, so
        // "Title= A=B" stores " A=B"; IntValue and FlagValue trim before reading.
        const QString expected = k.Set(keyValue.mid(eq + 1), changed);
        if (!expected.isEmpty()) {
            error = QStringLiteral("bad value for %1: expected %2").arg(QLatin1String(k.Name), expected);
            return false;
        }
        options = changed;
        return true;
    }
    error = QStringLiteral("unknown option: %1").arg(key);
    return false;
}

bool ReadPasswordFile(const QString &path, QString &password, QString &error)
{
    constexpr qint64 MaxPasswordFile = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString());
        return false;
    }
    // Reading one byte past the limit tells an overlong file apart without reading all of it. A
    // file of exactly 4096 bytes passes.
    const QByteArray bytes = file.read(MaxPasswordFile + 1);
    if (bytes.size() > MaxPasswordFile) {
        error = QStringLiteral("the password file %1 is larger than %2 bytes").arg(path).arg(MaxPasswordFile);
        return false;
    }
    // Keeps the text up to the first newline, or all of it when there is none. An empty file
    // yields an empty password and true.
    QByteArray line = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    // Drops the carriage return of a CRLF line end.
    if (line.endsWith('\r'))
        line.chop(1);
    password = QString::fromUtf8(line);
    return true;
}
