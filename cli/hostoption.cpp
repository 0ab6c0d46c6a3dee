#include "cli/hostoption.h"

#include "batch/requestoptions.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

QCommandLineOption hostOption()
{
    return {"host", "Write the statement for this I2C host: " + toQString(batch::hostNames()) + ". Default: webmite.",
            "HOST"};
}

calc::I2CHost hostFrom(const QCommandLineParser &parser)
{
    if (!parser.isSet("host"))
        return calc::I2CHost::WebMite;
    try {
        return batch::hostNamed(toUtf16(parser.value("host")));
    } catch (const batch::RequestError &e) {
        throw UsageError::from(e);
    }
}
