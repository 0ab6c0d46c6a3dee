#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/consoledouble/consoledouble.h"

namespace consoledouble {

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The double's settings from option words as console_double takes them ("--current", "10",
// "--no-chip", ...; "--name=value" too), so the program and a WebAssembly build read the same
// options. Raises OptionError naming the option at fault, for an unknown one too.
DoubleSettings parseDoubleOptions(const std::vector<std::string> &words);

// The options and what they do, one a line, for a usage text.
std::string doubleOptionsHelp();

} // namespace consoledouble
