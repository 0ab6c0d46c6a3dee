#pragma once

#include <string>
#include <string_view>

#include "calc/number/formatsettings.h"

// velmora-cli's batch protocol, shared by velmora-cli and the node entry of the page: one
// JSON request a line in, one JSON answer a line out.
namespace batch {

struct BatchAnswer {
    std::string json; // one line of compact JSON, without its line break
    bool failed;      // the request failed: the answer carries an error
};

// One request line (without its newline) and its number from 1 -> the answer line, without
// newline. A valid request (see parseRequest) is answered with the object that --json prints
// for it (see actionAnswer and toolAnswer) and its line number under "line"; a line that is
// no valid request with
//   {"action": null, "error": what is wrong, "fields": [], "line": its number,
//    "option": the key at fault or null}
// A blank line (nothing but blanks, tabs and a carriage return) gets no answer, as JSON Lines
// readers pass over it: its json is empty. Its number still counts, so that "line" always
// names the line of the input.
BatchAnswer answerRequest(std::string_view line, long lineNumber, const calc::TFormatSettings &defaults);

} // namespace batch
