// Parsing GEDCOM date values, the import's hottest call.
#include "BenchMain.h"
#include "data/GenDate.h"

#include <benchmark/benchmark.h>

namespace {

const QString Samples[] = {
    u"12 JAN 1850"_qs, u"ABT 1850"_qs, u"MAR 1799"_qs,    u"BEF 3 SEP 1752"_qs, u"AFT 14 SEP 1752"_qs,
    u"44 BC"_qs,       u"EST 1 FEB 1700"_qs, u"31 DEC 1999"_qs, u"'in his youth"_qs, u"1 Jan 1901"_qs,
};

void ParseGedcomDates(benchmark::State &state)
{
    // The tables and format are fetched once, outside the loop, so the timing covers only
    // ParseDate itself.
    const TQualifierWords &words = GedcomQualifierWords();
    const TMonthTable &months = GedcomMonthTable();
    const TDayNameTable &days = GedcomDayNames();
    const DateFormat fmt = GedcomDateFormat();
    GenDate d;
    QString error;
    size_t i = 0;
    for (auto _ : state) {
        // The same GenDate and error string are reused on every iteration, and the result is not
        // checked, so any sample counts as one item whether or not it parses.
        const bool ok = ParseDate(d, Samples[i], error, words, days, months, false, fmt);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(d.DayNumber);
        // Cycles through the ten samples in turn: after index 9 it wraps back to 0.
        i = (i + 1) % std::size(Samples);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseGedcomDates);

void FormatDates(benchmark::State &state)
{
    GenDate d;
    QString error;
    // Parsed once before the loop, so the loop times only FormatDate on an already-filled date.
    ParseDate(d, u"ABT 12 JAN 1850", error, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false,
              GedcomDateFormat());
    for (auto _ : state) {
        QString s = FormatDate(d, 60, GedcomMonthTable(), false, GedcomQualifierWords(), GedcomDayNames(),
                               DateFormat{6, u' ', 0});
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatDates);

} // namespace

ORRIMBER_BENCHMARK_MAIN()
