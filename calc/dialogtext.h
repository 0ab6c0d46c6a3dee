#pragma once

#include <string>
#include <string_view>

namespace calc {

// The text the error dialog shows for a failure's message: a full stop is appended when the
// message is not empty and its last character's code is above that of the full stop.
//   DialogText(u"Floating point overflow") gives "Floating point overflow."
//   DialogText(u"ends in a blank ") and DialogText(u"") are returned unchanged.
std::u16string DialogText(std::u16string_view message);

} // namespace calc
