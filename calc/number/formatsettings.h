#pragma once

namespace calc {

// The two separators the conversions depend on. Filled from the user's regional settings
// at start-up and again when they change, always between actions.
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';
};

inline TFormatSettings FormatSettings;

} // namespace calc
