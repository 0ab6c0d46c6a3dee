#include "console/basiclines.h"

namespace console {
namespace {

// The integer array a read lands in, two elements: a name of Velmora's own, so that it does
// not overwrite the variables a stopped program left, and short, since every read names it
// three times and three reads share a command line. An array, as MMBasic prints a number
// where a string would print the bytes themselves; declared once, as DIM at the prompt fails
// for a name that exists.
constexpr std::string_view kReadArray = "vm%";
// Each read's answer: pointer write status, read status, high byte, low byte.
constexpr std::size_t kAnswerNumbers = 4;
constexpr long kLargestStatus = 2;
constexpr long kLargestByte = 255;

bool isBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

std::string busCommand(int channel) { return channel == 2 ? "I2C2" : "I2C"; }

std::string setPinsLine(int channel, I2CPins pins)
{
    return "SETPIN " + pinName(pins.sda) + "," + pinName(pins.scl) + "," + busCommand(channel);
}

std::string openLine(int channel) { return busCommand(channel) + " OPEN 100,1000"; }

std::string closeLine(int channel) { return busCommand(channel) + " CLOSE"; }

std::string declareLine() { return "DIM " + std::string(kReadArray) + "(1)"; }

bool isDeclared(std::string_view picoError) { return picoError.ends_with("already declared"); }

bool isUndeclared(std::string_view picoError) { return picoError.find("not declared") != std::string_view::npos; }

std::string registerRead(int channel, std::uint8_t address, std::uint8_t pointer)
{
    const std::string bus = busCommand(channel);
    const std::string at = std::to_string(address);
    const std::string array(kReadArray);
    return bus + " WRITE " + at + ",0,1," + std::to_string(pointer) + ":" + std::string(kStatusQuery) + ";:" + bus +
           " READ " + at + ",0,2," + array + "():" + std::string(kStatusQuery) + ";" + array + "(0);" + array + "(1)";
}

std::vector<ReadLine> readLines(int channel, std::uint8_t address, std::span<const std::uint8_t> pointers,
                                std::size_t longest, std::string_view prefix)
{
    std::vector<ReadLine> lines;
    ReadLine line{std::string(prefix), {}};
    for (const std::uint8_t pointer : pointers) {
        const std::string read = registerRead(channel, address, pointer);
        const std::size_t joined = line.text.empty() ? read.size() : line.text.size() + 1 + read.size();
        if (joined > longest && !line.pointers.empty()) {
            lines.push_back(std::move(line));
            line = {};
        }
        if (!line.text.empty())
            line.text += ':';
        line.text += read;
        line.pointers.push_back(pointer);
    }
    if (!line.pointers.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::optional<std::vector<long>> numbersOf(std::string_view line)
{
    std::vector<long> numbers;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        bool negative = false;
        if (line[i] == '-') {
            negative = true;
            ++i;
        }
        if (i >= line.size() || line[i] < '0' || line[i] > '9')
            return std::nullopt;
        long value = 0;
        for (int digits = 0; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
            if (digits == 9) // beyond anything a status or a byte can be
                return std::nullopt;
            value = value * 10 + (line[i] - '0');
        }
        if (i < line.size() && line[i] != ' ')
            return std::nullopt;
        numbers.push_back(negative ? -value : value);
    }
    return numbers;
}

std::optional<std::vector<ReadAnswer>> readAnswers(const ReadLine &line, std::span<const std::string> output)
{
    std::vector<ReadAnswer> answers;
    for (const std::string &text : output) {
        if (isBlankLine(text))
            continue;
        const std::optional<std::vector<long>> numbers = numbersOf(text);
        if (!numbers || numbers->size() != kAnswerNumbers || answers.size() == line.pointers.size())
            return std::nullopt;
        const std::vector<long> &n = *numbers;
        if (n[0] < 0 || n[0] > kLargestStatus || n[1] < 0 || n[1] > kLargestStatus || n[2] < 0 ||
            n[2] > kLargestByte || n[3] < 0 || n[3] > kLargestByte)
            return std::nullopt;
        answers.push_back({line.pointers[answers.size()], static_cast<int>(n[0]), static_cast<int>(n[1]),
                           static_cast<std::uint16_t>(n[2] << 8 | n[3])});
    }
    if (answers.size() != line.pointers.size())
        return std::nullopt;
    return answers;
}

} // namespace console
