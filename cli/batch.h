#pragma once

#include <cstdio>

#include "calc/number/formatsettings.h"

// Batch mode: each line of `in` is one request, answered by batch::answerRequest; each answer
// goes to `out` as a line of its own, in order, and is flushed at once. Returns the exit
// status: 0, 1 when any request failed, 2 when `in` could not be read (said on standard
// error). A failed write throws WriteError.
int runBatch(std::FILE *in, std::FILE *out, const calc::TFormatSettings &defaults);
