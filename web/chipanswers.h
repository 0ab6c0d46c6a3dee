#pragma once

#include <string_view>
#include <vector>

#include "batch/jsonwriter.h"
#include "console/correctionreadings.h"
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

// What the chip gives the correction panels, or why it gives nothing (`error`, as a result's):
//   {"operation": "corrections", "error": null, "failure": null, "notes": [],
//    "old_calibration": "&H08,&H00", "displayed_current": "1.001", "displayed_volts": "12.00125"}
batch::JsonValue correctionsAnswer(const console::CorrectionReadings &readings);
// A failure of the session while it read for the corrections, with its "failure" key.
batch::JsonValue correctionsAnswer(const console::Result &failed);
// Readings that give no corrections (the calibration reads 0), with no "failure" key.
batch::JsonValue correctionsAnswer(std::u16string_view error);

// The exchange as a terminal showed it: [{"from_pico": false, "text": "I2C WRITE ..."}].
batch::JsonValue::Array transcriptAnswer(const std::vector<console::TranscriptLine> &lines);

// Bytes as a JSON text, each byte the character of its value (Latin-1), so that any byte
// crosses over unchanged: the page takes each character's code as the byte.
batch::JsonValue bytesText(std::string_view bytes);
