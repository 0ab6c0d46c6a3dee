#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// When the text of the option at fault could not be read as a number and holds a full stop or
// a comma that is not the decimal separator in force, the note that says which one is and how
// to change it; else an empty text. In a comma locale:
//   --shunt 0.001 fails with "'0.001' is not a valid floating point value." and the note
//   "note: numbers are read with ',' as the decimal separator; --decimal-separator . before
//   the command reads '0.001'"
QString separatorNote(const std::vector<std::pair<std::u16string, std::u16string>> &options,
                      const std::optional<std::u16string> &option, const std::u16string &error, char16_t separator);
