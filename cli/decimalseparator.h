#pragma once

#include <QString>

// The decimal separator that --decimal-separator gives (see batch::decimalSeparatorFrom);
// else a UsageError.
char16_t decimalSeparatorFrom(const QString &text);
