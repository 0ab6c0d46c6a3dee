#pragma once

#include <string_view>

namespace calc {

// The shunt the calibration panel starts with and the reading model takes when none is
// given, written with the full stop: 2.5 milliohm, for which calibration 2048 lets the shunt
// and current registers reach 7FFFh together.
constexpr std::u16string_view kDefaultShunt = u"0.0025";

} // namespace calc
