#pragma once

#include <string_view>
#include <vector>

#include "batch/jsonwriter.h"
#include "console/registerreport.h"
#include "console/result.h"

// What the chip's session gives, as JSON for the chip page.

// A result, its registers decoded as velmora-cli chip read decodes them, with `context`:
//   {"operation": "read", "error": null, "failure": null, "notes": [...],
//    "registers": [{"pointer": 5, "value": 2048, "fields": [{"key", "caption", "text"}],
//                   "warnings": [...], "notes": [...]}],
//    "read_back": [{"pointer", "expected", "actual", "matches"}]}
// a failure with its message under "error" and its name (console::failureKey) under "failure".
// Raises the number texts' failure for a shunt in `context` that does not read.
batch::JsonValue resultAnswer(const console::Result &result, const console::ReadingContext &context);

// The exchange as a terminal showed it: [{"from_pico": false, "text": "I2C WRITE ..."}].
batch::JsonValue::Array transcriptAnswer(const std::vector<console::TranscriptLine> &lines);

// Bytes as a JSON text, each byte the character of its value (Latin-1), so that any byte
// crosses over unchanged: the page takes each character's code as the byte.
batch::JsonValue bytesText(std::string_view bytes);
