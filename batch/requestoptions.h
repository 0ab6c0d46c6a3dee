#pragma once

#include <string>
#include <string_view>

#include "calc/ina226/i2chosts.h"

namespace batch {

// The decimal separator that --decimal-separator or a request's "decimal-separator" gives:
// exactly one UTF-16 unit, one that number texts do not use otherwise, and one that regional
// settings use ('.', ',' or U+066B); else a RequestError naming "decimal-separator".
char16_t decimalSeparatorFrom(std::u16string_view text);

// The host a name (as --host and a request's "host" take it) names; else a RequestError that
// lists the known ones and names "host".
calc::I2CHost hostNamed(std::u16string_view name);

// The hosts' names: "webmite, micropython, arduino, i2cset".
std::u16string hostNames();

} // namespace batch
