#include "calc/extended.h"

#include <cmath>

#include "calc/errors.h"

namespace calc {
namespace {

Extended checked(Extended result)
{
    if (std::isinf(result))
        throw EOverflow();
    if (std::isnan(result))
        throw EInvalidOp();
    return result;
}

} // namespace

Extended multiply(Extended a, Extended b) { return checked(a * b); }

Extended divide(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checked(a / b);
}

double storeDouble(Extended v)
{
    const double stored = static_cast<double>(v);
    if (std::isinf(stored))
        throw EOverflow();
    return stored;
}

} // namespace calc
