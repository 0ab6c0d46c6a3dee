#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/number/formatsettings.h"
#include "console/result.h"

namespace console {

// Readings for the correction panels: enough to even out a noisy one, quick enough to wait for.
constexpr int kCorrectionReadingCount = 5;
constexpr Millis kCorrectionReadingInterval = 100;

// What the correction panels take from the BASIC program, worked out from the chip instead:
// the calibration register as the old bytes ("&H08,&H00"), and the current and bus voltage
// as the program displays them, averaged over several readings so one noisy sample does not
// set the correction.
struct CorrectionReadings {
    std::u16string oldCalibration;   // for the current correction's old bytes
    std::u16string displayedCurrent; // amperes: the current register x the Current LSB
    std::u16string displayedVolts;   // volts: the bus register x the multiplier in use
};

// What the chip gives for the corrections: its calibration register, then a watch's current
// and bus voltage registers, gathered until there are kCorrectionReadingCount of each.
struct CorrectionSamples {
    std::uint16_t calibration = 0;
    std::vector<std::uint16_t> currents;
    std::vector<std::uint16_t> buses;

    // Takes one reading of a watch; true once there are enough.
    bool add(const Result &reading);
};

// `shunt` is the calibration panel's text, `multiplier` the voltage correction's, both read
// with the settings' separator; `currents` and `buses` the registers as read, 16 bits each.
// Raises the number texts' failure for a shunt or multiplier that does not read, and
// calc::EToolError for a calibration of 0 (the current register then reads 0 whatever flows)
// or no readings.
//   correctionReadings(2048, u"0.0025", u"0.00125", {1000, 1002}, {9600, 9602}, settings)
//   gives {"&H08,&H00", "1.001", "12.00125"}
CorrectionReadings correctionReadings(std::uint16_t calibration, std::u16string_view shunt,
                                      std::u16string_view multiplier, const std::vector<std::uint16_t> &currents,
                                      const std::vector<std::uint16_t> &buses, const calc::TFormatSettings &settings);
// The same from the samples gathered.
CorrectionReadings correctionReadings(const CorrectionSamples &samples, std::u16string_view shunt,
                                      std::u16string_view multiplier, const calc::TFormatSettings &settings);

} // namespace console
