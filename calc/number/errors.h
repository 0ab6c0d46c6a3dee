#pragma once

#include <exception>
#include <string>

namespace calc {

// Base of every failure a calculator action can raise. Only the message reaches the user;
// the classes exist so callers and tests can tell the kinds apart.
class ECalcError : public std::exception {
public:
    explicit ECalcError(std::u16string message)
        : m_message(std::move(message))
    {
        // what() is for logs and debuggers only: characters beyond ASCII become '?'.
        for (const char16_t c : m_message)
            m_what += c < 0x80 ? static_cast<char>(c) : '?';
    }
    const std::u16string &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::u16string m_message;
    std::string m_what;
};

class EConvertError : public ECalcError {
public:
    using ECalcError::ECalcError;
};

// A text that is not a number of the kind read; the message quotes the text. Raised by the
// number readers only, so a caller that knows which entry it handed them can name it.
class ENumberTextError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

class EZeroDivide : public ECalcError {
public:
    EZeroDivide() : ECalcError(u"Floating point division by zero") {}
};

class EInvalidOp : public ECalcError {
public:
    EInvalidOp() : ECalcError(u"Invalid floating point operation") {}
};

class EOverflow : public ECalcError {
public:
    EOverflow() : ECalcError(u"Floating point overflow") {}
};

} // namespace calc
