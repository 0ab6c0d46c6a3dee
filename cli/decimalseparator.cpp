#include "cli/decimalseparator.h"

#include "batch/requestoptions.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

char16_t decimalSeparatorFrom(const QString &text)
{
    try {
        return batch::decimalSeparatorFrom(toUtf16(text));
    } catch (const batch::RequestError &e) {
        throw UsageError::from(e);
    }
}
