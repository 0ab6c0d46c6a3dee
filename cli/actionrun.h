#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "calc/actions.h"
#include "calc/number/formatsettings.h"
#include "calc/ina226/i2chosts.h"
#include "calc/memoryfields.h"
#include "calc/panels.h"

// One run of an action as velmora-cli takes it, from the command line or from a batch line:
// entry texts by option name (without "--"), the separators to read and write with and the
// I2C host its statement is written for.
struct ActionRequest {
    const calc::ActionDef *action = nullptr;
    QList<std::pair<QString, QString>> options;
    calc::TFormatSettings settings;
    calc::I2CHost host = calc::I2CHost::WebMite;
};

struct ActionOutcome {
    calc::MemoryFields fields;    // what the action wrote, in order
    std::optional<QString> error; // the error dialog's text when it failed
    // The option whose text the action could not read as a number, when that is why it failed.
    std::optional<QString> option;
};

// Sets each option's text (a list option selects its entry), runs the action and keeps what
// it wrote. An option the action does not take, or an entry its list does not hold, is a
// UsageError that names the option.
ActionOutcome runAction(const ActionRequest &request);

// Whether the action writes an I2C statement, and so takes --host.
bool writesStatement(const calc::ActionDef &action);

// A list's entries in its order, each quoted, for help and usage messages:
//   "1", "4", "16"
QString quotedEntries(const calc::ControlDef &list);
