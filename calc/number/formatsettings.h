#pragma once

namespace calc {

// The two separators the conversions depend on. Each caller holds its own (the window fills
// its copy from the user's regional settings) and hands it to every conversion, so two
// calculations with different separators can run side by side.
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';

    bool operator==(const TFormatSettings &) const = default;
};

} // namespace calc
