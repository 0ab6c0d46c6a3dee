#pragma once

#include <stdexcept>
#include <string>

namespace consoledouble {

// An MMBasic error: the message the console prints after "Error : ", in the firmware's words.
class BasicError : public std::runtime_error {
public:
    explicit BasicError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace consoledouble
