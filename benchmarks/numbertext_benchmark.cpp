#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/numbertext.h"

// Our conversions beside the C library's on the same inputs: typical panel entries and
// results, plus long and exponent forms.
namespace {

const std::vector<std::string> kTexts{"0.0025", "30", "75", "0.00125", "12.5e-1", "1234567890.0987654321",
                                      "1E0500", "  42  "};
const std::vector<long double> kValues{32.768L, 2048, 0.0025L, 2.0L / 3, 1234567890123456.0L, 1.5E-7L,
                                       0.000333333333333333L, 1e300L};

std::vector<std::u16string> utf16Texts()
{
    std::vector<std::u16string> texts;
    for (const std::string &text : kTexts)
        texts.emplace_back(text.begin(), text.end());
    return texts;
}

void BM_StrToFloat(benchmark::State &state)
{
    const auto texts = utf16Texts();
    for (auto _ : state)
        for (const auto &text : texts)
            benchmark::DoNotOptimize(calc::StrToFloat(text));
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
    for (auto _ : state)
        for (const long double value : kValues)
            benchmark::DoNotOptimize(calc::FloatToStr(value));
}
BENCHMARK(BM_FloatToStr);

void BM_snprintf_general(benchmark::State &state)
{
    char buffer[64];
    for (auto _ : state)
        for (const long double value : kValues)
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15Lg", value));
}
BENCHMARK(BM_snprintf_general);

void BM_FormatFloat(benchmark::State &state)
{
    for (auto _ : state)
        for (const long double value : kValues)
            benchmark::DoNotOptimize(calc::FormatFloat(u"00.000", value));
}
BENCHMARK(BM_FormatFloat);

void BM_snprintf_fixed(benchmark::State &state)
{
    char buffer[400];
    for (auto _ : state)
        for (const long double value : kValues)
            benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%06.3Lf", value));
}
BENCHMARK(BM_snprintf_fixed);

} // namespace

BENCHMARK_MAIN();
