#pragma once

#include <QString>

#include "batch/requesterror.h"
#include "qtbridge/texts.h"

// A request velmora-cli cannot run as it was given: exit status 2 on the command line, an
// error object for its line in batch mode.
struct UsageError {
    QString message;
    QString command = {}; // whose --help the message points at; empty: the global one
    QString option = {};  // the option (or batch request key) at fault, if one is
    bool aboutGlobalOptions = false; // points at the global help even when met in a command

    // The batch protocol's own form of it, met on the command line.
    static UsageError from(const batch::RequestError &error)
    {
        return {toQString(error.message), {}, toQString(error.option)};
    }
};
