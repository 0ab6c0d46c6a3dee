#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/target.h"

namespace console {

// The command lines a Session types for a request where all goes well: the prompt answers
// its carriage return, the array is not yet declared, the bus is open and the chip reads an
// INA226's IDs: first an empty line (the carriage return that finds the prompt). What
// velmora-cli's --dry-run prints; nothing is sent.
std::vector<std::string> plannedReadLines(const Target &target, std::span<const std::uint8_t> pointers,
                                          std::size_t longestCommand);
// Raises calc::EStatementError for a statement that does not read.
std::vector<std::string> plannedWriteLines(std::u16string_view statement, std::size_t longestCommand);

} // namespace console
