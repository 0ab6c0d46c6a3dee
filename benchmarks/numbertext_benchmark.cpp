/*
 * Times calc's number conversions, StrToFloat, FloatToStr and FormatFloat, on fixed inputs beside
 * the C library's strtold. With VELMORA_X87_BASELINE defined, it also times the long double path
 * and snprintf on the same values. Inputs are built before each timing loop, so only the
 * conversions are measured. DoNotOptimize keeps each result so the calls are not dropped.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

// Where long double is the x87 format, the calculators' former path (long double in the FPU)
// runs beside Extended on the same inputs.
#ifdef VELMORA_X87_BASELINE
#include "benchmarks/x87numbertext.h"
#include "tests/support/x87reference.h"
#endif

// Our conversions beside the C library's on the same inputs: typical panel entries and
// results, plus long and exponent forms.
namespace {

const calc::TFormatSettings kFullStop{u'.', u','};

// Short panel-style entries, a long mixed number, exponent forms and a text with blanks around it,
// so the parsers also skip blanks.
const std::vector<std::string> kTexts{"0.0025", "30", "75", "0.00125", "12.5e-1", "1234567890.0987654321",
                                      "1E0500", "  42  "};

std::vector<std::u16string> utf16Texts()
{
    std::vector<std::u16string> texts;
    // The texts are ASCII, so each byte widens to one UTF-16 unit and both parsers see the same
    // characters.
    for (const std::string &text : kTexts)
        texts.emplace_back(text.begin(), text.end());
    return texts;
}

// 32.768, 2048, 0.0025, 2/3, 1234567890123456, 1.5E-7, 0.000333333333333333 and 1E300.
std::vector<calc::Extended> values()
{
    std::vector<calc::Extended> values;
    for (const std::u16string_view text : {u"32.768", u"2048", u"0.0025", u"1234567890123456", u"1.5E-7",
                                      u"0.000333333333333333", u"1E300"})
        values.push_back(calc::StrToFloat(text, kFullStop));
    // Inserting 2/3 at index 3 puts it right after 0.0025, so the list follows the order named
    // above.
    values.insert(values.begin() + 3, calc::divide(2, 3));
    return values;
}

void BM_StrToFloat(benchmark::State &state)
{
    // Built outside the loop, so the widening is not timed.
    const auto texts = utf16Texts();
    for (auto _ : state)
        for (const auto &text : texts)
            benchmark::DoNotOptimize(calc::StrToFloat(text, kFullStop));
}
BENCHMARK(BM_StrToFloat);

void BM_strtold(benchmark::State &state)
{
    for (auto _ : state)
        for (const auto &text : kTexts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
}
BENCHMARK(BM_strtold);

void BM_FloatToStr(benchmark::State &state)
{
    const auto numbers = values();
    for (auto _ : state)
        for (const calc::Extended value : numbers)
            benchmark::DoNotOptimize(calc::FloatToStr(value, kFullStop));
}
BENCHMARK(BM_FloatToStr);

void BM_FormatFloat(benchmark::State &state)
{
    const auto numbers = values();
    for (auto _ : state)
        for (const calc::Extended value : numbers)
            benchmark::DoNotOptimize(calc::FormatFloat(u"00.000", value, kFullStop));
}
BENCHMARK(BM_FormatFloat);

#ifdef VELMORA_X87_BASELINE

// The same values as the FPU's long doubles: the same ten bytes.
std::vector<long double> hardwareValues()
{
    std::vector<long double> hardware;
    // Each Extended is converted to a long double, so both paths start from the same numbers.
    for (const calc::Extended v : values())
        hardware.push_back(x87::hardware(v));
    return hardware;
}

void BM_StrToFloat_x87LongDouble(benchmark::State &state)
{
    const auto texts = utf16Texts();
    for (auto _ : state)
        for (const auto &text : texts)
            benchmark::DoNotOptimize(x87numbertext::StrToFloat(text, kFullStop));
}
BENCHMARK(BM_StrToFloat_x87LongDouble);

void BM_FloatToStr_x87LongDouble(benchmark::State &state)
{
    const auto numbers = hardwareValues();
    for (auto _ : state)
        for (const long double value : numbers)
            benchmark::DoNotOptimize(x87numbertext::FloatToStr(value, kFullStop));
}
BENCHMARK(BM_FloatToStr_x87LongDouble);

void BM_FormatFloat_x87LongDouble(benchmark::State &state)
{
    const auto numbers = hardwareValues();
    for (auto _ : state)
        for (const long double value : numbers)
            benchmark::DoNotOptimize(x87numbertext::FormatFloat(u"00.000", value, kFullStop));
}
BENCHMARK(BM_FormatFloat_x87LongDouble);

void BM_snprintf_general(benchmark::State &state)
{
    const auto numbers = hardwareValues();
    char buffer[64];
    for (auto _ : state)
        for (const long double value : numbers)
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", value));
}
BENCHMARK(BM_snprintf_general);

void BM_snprintf_fixed(benchmark::State &state)
{
    const auto numbers = hardwareValues();
    // Fixed notation writes every integer digit: 1E300 alone takes 301 digits plus ".000", 305
    // characters, far past the 64 that the general form needs.
    char buffer[400];
    for (auto _ : state)
        for (const long double value : numbers)
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%06.3Lf", value));
}
BENCHMARK(BM_snprintf_fixed);

#endif

} // namespace

// Supplies main(), which runs every benchmark registered above.
BENCHMARK_MAIN();
