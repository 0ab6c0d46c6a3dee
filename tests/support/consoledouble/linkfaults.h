#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/seededrandom.h"

namespace consoledouble {

// What goes wrong on the line between the console and the host, the same way every time for
// the same seed.
struct LinkFaultSettings {
    std::uint64_t seed = 1;
    double loseOutput = 0;          // share of the console's bytes that never arrive
    double loseInput = 0;           // share of the host's bytes that never arrive
    std::size_t garbageAtStart = 0; // random bytes before anything else, as from a line settling
    double garbageRate = 0;         // after each byte sent, a random byte with this probability
    std::optional<std::size_t> dropAfter; // the connection breaks once the console has sent this many bytes
};

class LinkFaults {
public:
    explicit LinkFaults(const LinkFaultSettings &settings);

    std::string input(std::string_view bytes);
    // The console's bytes as the host receives them; nothing once the connection is broken.
    std::string output(std::string_view bytes);
    // Breaks the connection before the console's byte with this index (counted from 0 over
    // all it has sent), unless it breaks earlier anyway.
    void breakAt(std::size_t index);
    // The console's bytes that reached the line so far, kept or lost.
    std::size_t sent() const { return m_sent; }
    bool broken() const { return m_broken; }

private:
    LinkFaultSettings m_settings;
    SeededRandom m_random;
    std::optional<std::size_t> m_breakAt;
    std::size_t m_sent = 0;
    bool m_started = false;
    bool m_broken = false;
};

} // namespace consoledouble
