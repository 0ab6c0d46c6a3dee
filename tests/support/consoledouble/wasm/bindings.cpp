// The console double for JavaScript: a C interface over ConsoleDouble that serialstandin.mjs
// wraps as a stand-in for the browser's navigator.serial. Times are milliseconds, as
// performance.now() gives them.
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/consoledouble/consoledouble.h"
#include "tests/support/consoledouble/doubleoptions.h"

namespace {

std::string lastError;
std::string polled;

consoledouble::Micros micros(double milliseconds)
{
    return consoledouble::Micros(static_cast<std::int64_t>(std::llround(milliseconds * 1000)));
}

} // namespace

extern "C" {

// The option words, each ended by a NUL, as console_double takes them. Nothing, with the
// reason in cd_error(), for options or a circuit the double refuses.
consoledouble::ConsoleDouble *cd_create(const char *words, int length, double nowMs)
{
    std::vector<std::string> options;
    for (int start = 0, i = 0; i < length; ++i) {
        if (words[i] == '\0') {
            options.emplace_back(words + start, static_cast<std::size_t>(i - start));
            start = i + 1;
        }
    }
    try {
        return new consoledouble::ConsoleDouble(consoledouble::parseDoubleOptions(options), micros(nowMs));
    } catch (const std::exception &error) {
        lastError = error.what();
        return nullptr;
    }
}

const char *cd_error() { return lastError.c_str(); }

void cd_receive(consoledouble::ConsoleDouble *console, const char *bytes, int length, double nowMs)
{
    console->receive(std::string_view(bytes, static_cast<std::size_t>(length)), micros(nowMs));
}

// What the host has received by now: its length here, its bytes at cd_polled().
int cd_poll(consoledouble::ConsoleDouble *console, double nowMs)
{
    polled = console->poll(micros(nowMs));
    return static_cast<int>(polled.size());
}

const char *cd_polled() { return polled.data(); }

// When polling gives more without input, in milliseconds; -1 when only input will.
double cd_next_wakeup(const consoledouble::ConsoleDouble *console)
{
    const std::optional<consoledouble::Micros> next = console->nextWakeup();
    return next ? static_cast<double>(next->count()) / 1000 : -1;
}

int cd_dropped(const consoledouble::ConsoleDouble *console) { return console->dropped() ? 1 : 0; }

void cd_destroy(consoledouble::ConsoleDouble *console) { delete console; }

} // extern "C"
