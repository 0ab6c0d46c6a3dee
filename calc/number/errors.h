#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace calc {

// Base of every failure a calculator action can raise. The message reaches the user; the
// field names the entry the failing step worked on, so a front end can point at its own field
// or option; the classes exist so callers and tests can tell the kinds apart.
class ECalcError : public std::exception {
public:
    explicit ECalcError(std::u16string message, std::string field = {})
        : m_message(std::move(message)), m_field(std::move(field))
    {
        // what() is for logs and debuggers only: characters beyond ASCII become '?'.
        for (const char16_t c : m_message)
            m_what += c < 0x80 ? static_cast<char>(c) : '?';
    }
    const std::u16string &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // The field (a panel's "Edit2", a chip tool's "shunt") whose text or value the failing
    // step worked on; empty when no one entry is to blame.
    const std::string &field() const noexcept { return m_field; }
    // Names the field, unless a step nearer the fault named one already.
    void blame(std::string_view field)
    {
        if (m_field.empty())
            m_field = field;
    }

private:
    std::u16string m_message;
    std::string m_field;
    std::string m_what;
};

// Runs one step on the value of a field: a failure in it is that field's, unless a step
// nearer the fault named another. Steps read and divide in the order the user reads the
// panel, so with two bad entries the one read first is named.
//   withField("Edit2", [&] { return StrToFloat(text, settings); })
template <class Step>
decltype(auto) withField(std::string_view field, Step &&step)
{
    try {
        return std::forward<Step>(step)();
    } catch (ECalcError &error) {
        error.blame(field);
        throw;
    }
}

class EConvertError : public ECalcError {
public:
    using ECalcError::ECalcError;
};

// A text that is not a number of the kind read; the message quotes the text. Raised by the
// number readers only.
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
