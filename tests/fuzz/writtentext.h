#pragma once

#include <string_view>

#include "calc/number/formatsettings.h"

// What holds for every number text the system writes: no infinity or NaN in any letter case,
// and no digit group (the thousands separator never appears).
void requireNumberText(std::u16string_view text, const calc::TFormatSettings &settings);
