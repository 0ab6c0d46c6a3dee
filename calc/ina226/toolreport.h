#pragma once

#include <string>
#include <vector>

#include "calc/number/errors.h"

namespace calc {

// An input a tool reads correctly but that the chip cannot have: a shunt of 0 ohms, say.
// Its field names the request's input that is the cause, when one is ("shunt").
class EToolError : public ECalcError {
public:
    using ECalcError::ECalcError;
};

// An option that does not fit the request: a value that is none of the option's choices (a
// register with no such name, or one that is read-only) or an option the text does not take
// (a register with a statement). A front end takes it as a usage error, not as a failed
// calculation; its field names the option.
class EToolOptionError : public EToolError {
public:
    using EToolError::EToolError;
};

// What one of the chip tools (decode, reading) found: lines in the order they are shown,
// each with a stable key for scripts and a caption for people, and warnings about the
// chip's limits that do not stop the tool.
struct ReportLine {
    std::string key;
    std::u16string caption;
    std::u16string text;

    bool operator==(const ReportLine &) const = default;
};

struct ToolReport {
    std::vector<ReportLine> lines;
    std::vector<std::u16string> warnings;
    // What the statement's form for the chosen host leaves out of what was read (see hostNotes).
    std::vector<std::u16string> notes;

    void add(std::string key, std::u16string caption, std::u16string text)
    {
        lines.push_back({std::move(key), std::move(caption), std::move(text)});
    }
    // The text of the line with this key; empty when there is none.
    std::u16string text(std::string_view key) const
    {
        for (const ReportLine &line : lines)
            if (line.key == key)
                return line.text;
        return {};
    }
};

} // namespace calc
