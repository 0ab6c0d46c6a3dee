#pragma once

#include <cstdio>

#include "calc/number/formatsettings.h"

// Batch mode: each line of `in` is one request (see parseBatchRequest). For each, in order,
// one line goes to `out` and is flushed at once: the object that --json prints, or for a line
// that is no valid request {"action": null, "error": what is wrong, "fields": [], "line": its
// number from 1, "option": the key at fault or null}. Returns the exit status: 0, 1 when any request failed, 2 when `in` could
// not be read (said on standard error). A failed write throws WriteError.
int runBatch(std::FILE *in, std::FILE *out, const calc::TFormatSettings &defaults);
