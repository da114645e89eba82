// orrimber date: parses dates as the user types them and prints what was stored.
#include "cli/CliCommand.h"
#include "data/DateWords.h"
#include "data/GenDate.h"

namespace {

QString JsonString(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

int Usage(QTextStream &err, const QString &problem)
{
    err << "orrimber date: " << problem << "\n"
        << "usage: orrimber date [--layout N] [--separator C] [--leading-zeros] TEXT...\n";
    err.flush();
    return 64;
}

int RunDate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The default format, changed by the options below.
    DateFormat format{1, u' ', 0};
    QStringList texts;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--layout") {
            bool ok = false;
            // A missing value counts as -1 and is refused like an out-of-range one.
            const int n = i + 1 < args.size() ? args[i + 1].toInt(&ok) : -1;
            if (!ok || n < 0 || n >= DateFormatCount)
                return Usage(err, QStringLiteral("--layout needs a number from 0 to 12"));
            format.FormatIndex = uint8_t(n);
            ++i;
        } else if (a == u"--separator") {
            if (i + 1 >= args.size() || args[i + 1].size() != 1)
                return Usage(err, QStringLiteral("--separator needs one character"));
            format.Separator = args[i + 1][0];
            ++i;
        } else if (a == u"--leading-zeros") {
            format.LeadingZeros = 1;
        } else if (a == u"--") {
            // "--" ends the options: everything after it is a date text even if it starts with a
            // dash. An unknown option before it is also taken as a text.
            texts += args.mid(i + 1);
            break;
        } else {
            texts += a;
        }
    }
    if (texts.isEmpty())
        return Usage(err, QStringLiteral("no date given"));

    // Typed input is read in the output layout when it is one of the input layouts.
    DateFormat input = format;
    // An output layout beyond the input layouts is read with layout 1.
    if (input.FormatIndex >= InputDateFormatCount)
        input.FormatIndex = 1;
    const TMonthTable &months = UserMonthTable();
    const TDayNameTable &days = UserDayNames();
    const TQualifierWords &words = UserQualifierWords();

    int rc = 0;
    // Each text gives one JSON line, whether or not it parsed; one failure makes the exit code 1
    // but the rest are still printed.
    for (const QString &text : texts) {
        GenDate d;
        QString error;
        const bool ok = ParseDate(d, text, error, words, days, months, false, input);
        if (!ok)
            rc = 1;
        // Only a parsed date is formatted; a failed one reports an empty text beside the fields of
        // a date that was never filled in.
        const QString formatted = ok ? FormatDate(d, MaxDateTextLength, months, false, words, days, format) : QString();
        out << "{\"input\":" << JsonString(text) << ",\"ok\":" << (ok ? "true" : "false")
            << ",\"error\":" << JsonString(ok ? QString() : error) << ",\"DayNumber\":" << d.DayNumber
            << ",\"Phrase\":" << JsonString(d.Phrase) << ",\"Qualifier\":" << d.Qualifier
            << ",\"DayUnknown\":" << d.DayUnknown << ",\"MonthUnknown\":" << d.MonthUnknown
            << ",\"YearUnknown\":" << d.YearUnknown << ",\"formatted\":" << JsonString(formatted) << "}\n";
    }
    out.flush();
    return rc;
}

} // namespace

extern const TCliCommand DateCommand;
const TCliCommand DateCommand = {
    "date", "date [--layout N] [--separator C] [--leading-zeros] TEXT...   parse and format dates", RunDate};
