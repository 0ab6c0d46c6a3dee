#pragma once

#include "calc/number/formatsettings.h"

#include <QString>

// The separators of the user's regional settings, with the full stop and the comma where
// they cannot be read or are longer than one character, and the full stop for a decimal
// separator that number texts already use for something else (a digit, a sign, 'e', a blank).
calc::TFormatSettings systemFormatSettings();

// The separators from the texts that regional settings give for them, as above.
calc::TFormatSettings formatSettingsFrom(const QString &decimalPoint, const QString &groupSeparator);
