#pragma once

#include <span>
#include <string>
#include <string_view>

namespace batch {

// Names of actions, options, fields and hosts are ASCII, so they widen unit for unit.
//   widened("ohms") gives u"ohms"
std::u16string widened(std::string_view ascii);

// Whether a text is exactly the name, unit for unit.
bool isName(std::u16string_view text, std::string_view ascii);

// Names each in quotes, joined by ", ", for messages that list what is valid:
//   quotedList({"1", "4"}) gives "\"1\", \"4\""
std::u16string quotedList(std::span<const std::u16string> names);

} // namespace batch
