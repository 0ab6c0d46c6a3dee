#pragma once

#include <cstdint>

namespace consoledouble {

// SplitMix64: the same numbers from the same seed on every platform and in WebAssembly, which
// the standard library's distributions do not promise.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // True with the given probability (0 never, 1 always).
    bool chance(double probability)
    {
        // 2^53 values: a double holds each exactly
        constexpr double kSteps = 9007199254740992.0;
        return static_cast<double>(next() >> 11) < probability * kSteps;
    }

    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 56); }

private:
    std::uint64_t m_state;
};

} // namespace consoledouble
