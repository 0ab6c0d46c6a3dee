#include "tests/console/fakepico.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace {

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    return parts;
}

// MMBasic's integer forms: decimal, &H, &O, &B.
std::optional<int> number(std::string text)
{
    text = upper(trimmed(text));
    int base = 10;
    if (text.size() > 2 && text[0] == '&') {
        base = text[1] == 'H' ? 16 : text[1] == 'O' ? 8 : text[1] == 'B' ? 2 : 0;
        text = text.substr(2);
    }
    if (base == 0 || text.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// MMBasic prints a number that is not negative after a blank.
std::string printed(int value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

} // namespace

FakePico::FakePico()
    : registers{{0x00, 0x4127}, {0x01, 0x1F40}, {0x02, 0x2580}, {0x03, 0x12C0}, {0x04, 0x2710},
                {0x05, 0x0A00}, {0x06, 0x0000}, {0x07, 0x0000}, {0xFE, 0x5449}, {0xFF, 0x2260}}
{
}

std::string FakePico::receive(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        if (programRunning) {
            if (c == 0x03 && !breakKeyOff) {
                programRunning = false;
                if (m_column > 1)
                    out += "\r\n";
                out += "> ";
                m_column = 3;
            } else {
                print(programOutput, out);
            }
            continue;
        }
        if (c == 0x03) { // at the prompt, Ctrl-C drops what was typed and prompts again
            m_typed.clear();
            out += "\r\n> ";
            m_column = 3;
        } else if (c == '\r') {
            out += "\r\n";
            m_column = 1;
            const std::string line = std::exchange(m_typed, {});
            run(line, out);
            if (m_column > 1)
                out += "\r\n";
            out += "> ";
            m_column = 3;
        } else if (c == '\b') { // the editor takes back a character, if it has one
            if (!m_typed.empty()) {
                m_typed.pop_back();
                out += "\b \b";
                --m_column;
            }
        } else if (c >= 0x20 && c < 0x7F && m_typed.size() < 254) {
            m_typed += c;
            out += c;
            ++m_column;
        }
    }
    return out;
}

void FakePico::run(const std::string &line, std::string &out)
{
    lines.push_back(line);
    const std::string code = line.substr(0, line.find('\''));
    for (const std::string &statement : split(code, ':'))
        if (!statement.empty() && !runStatement(statement, out))
            return;
}

bool FakePico::runStatement(std::string statement, std::string &out)
{
    const std::string word = upper(statement.substr(0, statement.find(' ')));
    if (!refused.empty() && statement.starts_with(refused)) {
        error(refusal, out);
        return false;
    }
    if (statement[0] == '?') {
        const std::vector<std::string> items = split(statement.substr(1), ';');
        for (const std::string &item : items) {
            const std::string what = upper(item);
            if (what.empty())
                continue;
            if (what == "MM.I2C")
                print(printed(m_status), out);
            else if ((what == "VM%(0)" || what == "VM%(1)") && !arrayDeclared) {
                error("VM is not declared", out);
                return false;
            } else if (what == "VM%(0)" || what == "VM%(1)")
                print(printed(m_bytes[what[4] - '0']), out);
            else {
                error("Unknown print item " + item, out);
                return false;
            }
        }
        if (!items.back().empty())
            print("\r\n", out), m_column = 1;
        return true;
    }
    if (word == "DIM") {
        if (upper(trimmed(statement.substr(3))) != "VM%(1)") {
            error("Unknown array", out);
            return false;
        }
        if (arrayDeclared) {
            error("VM already declared", out);
            return false;
        }
        arrayDeclared = true;
        return true;
    }
    if (word == "SETPIN") {
        const std::vector<std::string> args = split(statement.substr(7), ',');
        const int channel = upper(args.at(2)) == "I2C2" ? 2 : 1;
        if (pinsSet[channel] || systemBus[channel]) {
            error("Pin already set", out);
            return false;
        }
        pinsSet[channel] = true;
        return true;
    }
    if (word == "I2C" || word == "I2C2") {
        const int channel = word == "I2C2" ? 2 : 1;
        if (!pinsSet[channel] && !systemBus[channel]) {
            error(channel == 2 ? "Pin not set for I2C2" : "Pin not set for I2C", out);
            return false;
        }
        const std::string rest = trimmed(statement.substr(word.size()));
        const std::string command = upper(rest.substr(0, rest.find(' ')));
        const std::string args = trimmed(rest.substr(command.size()));
        if (command == "OPEN") {
            if (open[channel] || systemBus[channel]) {
                error("I2C already OPEN", out);
                return false;
            }
            open[channel] = true;
            return true;
        }
        if (command == "CLOSE") {
            if (systemBus[channel]) {
                error("Allocated to System I2C", out);
                return false;
            }
            open[channel] = false;
            pinsSet[channel] = false;
            return true;
        }
        if (command == "WRITE" || command == "READ") {
            if (!open[channel] && !systemBus[channel]) {
                error("I2C not open", out);
                return false;
            }
            return i2c(channel, args, command == "WRITE", out);
        }
    }
    error("Unknown command", out);
    return false;
}

bool FakePico::i2c(int, std::string args, bool write, std::string &out)
{
    const std::vector<std::string> parts = split(args, ',');
    if (parts.size() < 4) {
        error("Invalid syntax", out);
        return false;
    }
    const std::optional<int> address = number(parts[0]);
    const std::optional<int> count = number(parts[2]);
    if (!address || !count) {
        error("Syntax", out);
        return false;
    }
    if (!write && (upper(parts[3]) != "VM%()" || !arrayDeclared)) {
        error("VM is not declared", out);
        return false;
    }
    ++transfers;
    m_status = transferStatus != 0 ? transferStatus : chipAddresses.count(*address) ? 0 : 1;
    if (write) {
        std::vector<int> bytes;
        for (std::size_t i = 3; i < parts.size(); ++i)
            bytes.push_back(number(parts[i]).value_or(0));
        if (m_status == 0 && !bytes.empty()) {
            m_pointer = bytes[0];
            if (bytes.size() == 3)
                writeRegister(bytes[0], static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]));
        }
        return true;
    }
    const std::uint16_t value = m_status == 0 && registers.count(m_pointer) ? registers[m_pointer] : 0xFFFF;
    m_bytes[0] = value >> 8;
    m_bytes[1] = value & 0xFF;
    return true;
}

void FakePico::writeRegister(int pointer, std::uint16_t value)
{
    registerWrites.emplace_back(pointer, value);
    if (!writesTake)
        return;
    switch (pointer) {
    case 0x00:
        if (value & 0x8000) { // reset: every register back to its power-on value
            registers[0x00] = 0x4127;
            registers[0x05] = registers[0x06] = registers[0x07] = 0;
        } else {
            registers[0x00] = value;
        }
        break;
    case 0x05: registers[0x05] = value & 0x7FFF; break;
    case 0x06: registers[0x06] = static_cast<std::uint16_t>((registers[0x06] & ~0xFC03) | (value & 0xFC03)); break;
    case 0x07: registers[0x07] = value; break;
    default: break;
    }
}

void FakePico::print(std::string_view text, std::string &out)
{
    out += text;
    m_column += static_cast<int>(text.size());
}

void FakePico::error(std::string_view message, std::string &out)
{
    if (m_column > 1)
        out += "\r\n";
    out += "Error : ";
    out += message;
    out += "\r\n";
    m_column = 1;
}
