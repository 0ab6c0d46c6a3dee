#pragma once

#include <array>
#include <string_view>

namespace calc {

// The configuration register's settings as the configuration lists name them, each at the
// index of its 3-bit code (datasheet, configuration register 00h): averages, conversion
// times in microseconds, and operating modes.
constexpr std::array<std::u16string_view, 8> kAveragingEntries{
    u"1", u"4", u"16", u"64", u"128", u"256", u"512", u"1024"};
constexpr std::array<std::u16string_view, 8> kConversionTimeEntries{
    u"140", u"204", u"332", u"588", u"1100", u"2116", u"4156", u"8244"};
constexpr std::array<std::u16string_view, 8> kModeEntries{
    u"Power-down",           u"Shunt volt triggered",  u"Bus voltage triggered",
    u"Shunt and Bus triggered", u"Power down",         u"Shunt volt continuous",
    u"Bus volt continuous",  u"Shunt and bus continuous"};

} // namespace calc
