// Round with any finite extended value: the nearest integer, ties to the even one, or the
// invalid operation when that integer is outside the 64-bit range.

#include <cmath>
#include <cstdint>
#include <optional>

#include "calc/number/numbertext.h"
#include "tests/fuzz/failureform.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"
#include "tests/support/longdouble.h"

namespace {

constexpr long double kTwoTo63 = 9223372036854775808.0L;

// The nearest integer to |v| by its floor and the distance to it, both exact in extended:
// a magnitude below 1 has the floor 0, a larger one shares a binade with its floor or is whole.
long double nearestEven(long double v)
{
    const long double magnitude = std::fabs(v);
    const long double below = std::floor(magnitude);
    const long double fraction = magnitude - below;
    long double nearest = below;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(below, 2.0L) != 0))
        nearest = below + 1;
    return v < 0 ? -nearest : nearest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::optional<calc::Extended> value = input.value();
    if (!value)
        return 0;
    const long double expected = nearestEven(toLongDouble(*value));
    const bool inRange = expected >= -kTwoTo63 && expected < kTwoTo63;
    try {
        const std::int64_t rounded = calc::Round(*value);
        require(inRange, "Round fails outside the 64-bit range");
        require(static_cast<long double>(rounded) == expected, "Round gives the nearest integer, ties to even");
    } catch (const calc::ECalcError &error) {
        require(classifyFailure(error).form == FailureForm::InvalidOp,
                "Round fails with the invalid operation", error.message());
        require(!inRange, "Round fails only outside the 64-bit range");
    }
    return 0;
}
