#pragma once

#include <QByteArray>

#include "batch/actionrun.h"

// What one action wrote in human form: "Label: text", a line per field written, the label
// made from its key ("Max current: 32.768"). --json prints batch::actionAnswer instead.
QByteArray textLines(const batch::ActionOutcome &outcome);
