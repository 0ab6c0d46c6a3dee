#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A WebMite at its prompt with an INA226 on its I2C bus, as far as the console session's tests
// need one: it echoes what is typed (up to 254 characters; a backspace takes one back), runs the I2C, SETPIN and PRINT statements Velmora types
// (and the panels' writes), answers errors as MMBasic words them, prints "> " after each line,
// and can play a running program. Everything it prints ends its lines in CR LF. Reads land in
// an integer array declared with DIM, as in MMBasic.
class FakePico {
public:
    FakePico();

    // What the Pico prints in answer to these bytes from the host.
    std::string receive(std::string_view bytes);

    // The chip: at which addresses it answers, its registers, and whether writes take.
    std::set<int> chipAddresses{0x40};
    std::map<int, std::uint16_t> registers;
    bool writesTake = true;
    // MM.I2C for every transfer when not 0: 2 plays a bus held low.
    int transferStatus = 0;
    // A statement starting with `refused` answers "Error : " and `refusal`.
    std::string refused;
    std::string refusal;

    // The bus of each channel (index 1 and 2): pins set, open, opened by OPTION SYSTEM I2C.
    bool pinsSet[3] = {false, false, false};
    bool open[3] = {false, false, false};
    bool systemBus[3] = {false, false, false};

    // A program runs: typed bytes are not echoed; Ctrl-C stops it unless the break key is off.
    bool programRunning = false;
    bool breakKeyOff = false;
    std::string programOutput; // printed once for each byte received while it runs

    // The prompt's variables: the array reads land in, once declared (a program run clears it).
    bool arrayDeclared = false;

    // Everything typed at the prompt, one command line each, and the register writes made.
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::uint16_t>> registerWrites;
    int transfers = 0;

private:
    void run(const std::string &line, std::string &out);
    bool runStatement(std::string statement, std::string &out);
    bool i2c(int channel, std::string args, bool write, std::string &out);
    void print(std::string_view text, std::string &out);
    void error(std::string_view message, std::string &out);
    void writeRegister(int pointer, std::uint16_t value);

    std::string m_typed;
    int m_column = 1;
    int m_status = 0;
    int m_pointer = 0;
    int m_bytes[2] = {0, 0};
};
