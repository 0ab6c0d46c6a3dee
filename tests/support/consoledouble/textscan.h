#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace consoledouble {

// Splitting a console line as the firmware's tokeniser and getargs do: statements at ':' and
// arguments at ',' outside quotes and brackets; a ' outside quotes starts a comment.

std::string_view trimmed(std::string_view text);
std::string upperCase(std::string_view text);

// "a=1 : ? a ' note" gives {"a=1", "? a"}
std::vector<std::string_view> splitStatements(std::string_view line);

// "1, (2,3), ""x,y""" gives {"1", "(2,3)", "\"x,y\""}; an empty text gives no argument.
std::vector<std::string_view> splitArguments(std::string_view text);

// The text after a keyword that starts `text` (any case), when the keyword is followed by
// something that cannot continue a name.
//   afterKeyword("print x", "PRINT") gives "x"; afterKeyword("printer", "PRINT") gives nothing
std::optional<std::string_view> afterKeyword(std::string_view text, std::string_view keyword);

bool isNameStart(char c);
bool isNameChar(char c);

} // namespace consoledouble
