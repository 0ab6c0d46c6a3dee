#pragma once

#include "calc/number/formatsettings.h"

// The separators the page set last (velmora_set_separators, from the browser's language), for
// every part of the core that reads or writes a number: the calculators and the chip's session.
const calc::TFormatSettings &pageSettings();
