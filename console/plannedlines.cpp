/*
 * Lists the lines a Session would type for a read or a write request without sending anything.
 * Both lists start with an empty line and the declare line, followed by the read lines from
 * readLines. A write adds reads of both chip IDs, then the statement itself, then reads of the
 * registers checksFor expects. Those last reads are prefixed with kStatusQuery.
 */
#include "console/plannedlines.h"

#include "calc/ina226/ina226registers.h"
#include "calc/ina226/statementdecoder.h"
#include "console/basiclines.h"
#include "console/readback.h"

namespace console {
namespace {

void appendReads(std::vector<std::string> &lines, int channel, std::uint8_t address,
                 std::span<const std::uint8_t> pointers, std::size_t longest, std::string_view prefix = {})
{
    // Only the text of each ReadLine is kept.
    for (const ReadLine &line : readLines(channel, address, pointers, longest, prefix))
        lines.push_back(line.text);
}

} // namespace

std::vector<std::string> plannedReadLines(const Target &target, std::span<const std::uint8_t> pointers,
                                          std::size_t longestCommand)
{
    std::vector<std::string> lines{"", declareLine()};
    appendReads(lines, target.channel, target.address, pointers, longestCommand);
    return lines;
}

std::vector<std::string> plannedWriteLines(std::u16string_view statement, std::size_t longestCommand)
{
    const calc::RegisterWrite write = calc::readStatement(statement);
    // secondChannel selects channel 2 and otherwise channel 1, the same numbering pinFault and the
    // bus lines use.
    const int channel = write.secondChannel ? 2 : 1;
    const std::uint8_t ids[] = {calc::kManufacturerIdPointer, calc::kDieIdPointer};
    std::vector<std::string> lines{"", declareLine()};
    appendReads(lines, channel, write.address, ids, longestCommand);
    lines.emplace_back(statement.begin(), statement.end());
    std::vector<std::uint8_t> checked;
    // A configuration write with the reset bit set yields one check for every writable register,
    // so several read lines follow it.
    for (const ReadBack &check : checksFor(write))
        checked.push_back(check.pointer);
    appendReads(lines, channel, write.address, checked, longestCommand, kStatusQuery);
    return lines;
}

} // namespace console
