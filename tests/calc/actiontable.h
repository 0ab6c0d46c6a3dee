#pragma once

#include <optional>
#include <ostream>
#include <source_location>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/actions.h"
#include "calc/number/errors.h"
#include "calc/memoryfields.h"
#include "calc/modulevariables.h"
#include "tests/support/testtext.h"

// Action tests as tables: each row runs an action on a fresh panel and states what it wrote,
// or the message it failed with and what it wrote before failing.

namespace calc {

// Lets GoogleTest show module variables by name when a comparison fails.
inline void PrintTo(const ModuleVariables &vars, std::ostream *out)
{
    *out << "{resistor=" << testing::PrintToString(vars.resistor)
         << " Amps=" << testing::PrintToString(vars.Amps)
         << " calibration=" << testing::PrintToString(vars.calibration)
         << " CalibrationStr=" << readable(vars.CalibrationStr) << " fdecimal=" << vars.fdecimal
         << " hexresult=" << readable(vars.hexresult) << " CalibrationHigh=" << readable(vars.CalibrationHigh)
         << " CalibrationLow=" << readable(vars.CalibrationLow) << '}';
}

} // namespace calc

// Module variables as a calibration run with the panel's defaults leaves them: a start for
// checking which variables another action changes.
inline calc::ModuleVariables afterDefaultCalibration()
{
    return {.resistor = 0.0025,
            .Amps = 32.768,
            .calibration = 2048,
            .CalibrationStr = u"2048",
            .fdecimal = 2048,
            .hexresult = u"0800",
            .CalibrationHigh = u"08",
            .CalibrationLow = u"00"};
}

// The message of the failure that `run` raises, or a text saying that nothing failed.
template <typename Run>
std::u16string failureMessage(Run run)
{
    try {
        run();
    } catch (const calc::ECalcError &error) {
        return error.message();
    }
    return u"(no failure)";
}

// Field texts by field name, in the order they are typed or written.
using Texts = std::vector<std::pair<std::string, std::u16string>>;

// What a row enters before the action runs. Fields it does not name keep their start text,
// lists it does not name have nothing selected.
struct Entries {
    Texts texts;
    std::vector<std::pair<std::string, int>> selections = {}; // list name, selected index
    calc::ModuleVariables vars = {}; // as the action finds them
    calc::TFormatSettings settings = {}; // the separators the action reads and writes with
};

// The same entries read and written with a decimal comma, as in a German locale.
inline Entries withDecimalComma(Entries entries)
{
    entries.settings = {u',', u'.'};
    return entries;
}

// A field an action wrote before it failed; without a text, any text passes. A bare name
// converts, so a row can list names alone: {"Edit1", "Edit3"}.
struct Written {
    Written(const char *field) : field(field) {}
    Written(const char *field, std::u16string text) : field(field), text(std::move(text)) {}
    std::string field;
    std::optional<std::u16string> text;
};

// The panel and the module variables as a row's run left them.
struct ActionRun {
    calc::MemoryFields fields;
    calc::ModuleVariables vars;
    std::string inputs; // the row's entries, for the messages of checks a test adds
};

namespace actiontable {

inline std::string describe(const Entries &entries)
{
    std::string out;
    const auto add = [&out](const std::string &item) { out += (out.empty() ? "" : " ") + item; };
    for (const auto &[field, text] : entries.texts)
        add(field + "=\"" + readable(text) + '"');
    for (const auto &[list, index] : entries.selections)
        add(list + "=#" + std::to_string(index));
    if (entries.vars != calc::ModuleVariables{})
        add("vars=" + testing::PrintToString(entries.vars));
    return out.empty() ? "the panel as it starts" : out;
}

inline ActionRun freshPanel(const Entries &entries)
{
    ActionRun run{calc::MemoryFields(entries.settings), entries.vars, describe(entries)};
    for (const auto &[field, text] : entries.texts)
        run.fields.set(field, text);
    for (const auto &[list, index] : entries.selections)
        run.fields.select(list, index);
    return run;
}

// A field the action did not write still shows what the row typed into it.
inline void expectUnwrittenEntriesKept(const Entries &entries, const calc::MemoryFields &fields)
{
    for (const auto &[field, text] : entries.texts) {
        if (!fields.wasWritten(field)) {
            EXPECT_EQ(fields.current(field), text) << "unwritten field " << field;
        }
    }
}

} // namespace actiontable

// Runs `action` on a fresh panel with `entries` and expects it to succeed after writing
// exactly `writes`, in that order.
inline ActionRun expectWrites(calc::ActionFunction action, const Entries &entries, const Texts &writes,
                              std::source_location where = std::source_location::current())
{
    ActionRun run = actiontable::freshPanel(entries);
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), run.inputs);
    try {
        action(run.fields, run.vars);
    } catch (const calc::ECalcError &error) {
        ADD_FAILURE() << "failed with '" << readable(error.message()) << "'";
    }
    EXPECT_EQ(run.fields.writes(), writes);
    actiontable::expectUnwrittenEntriesKept(entries, run.fields);
    return run;
}

// Runs `action` on a fresh panel with `entries` and expects it to fail with an `Error` saying
// exactly `message`, after writing exactly the fields in `written`, in that order.
template <typename Error = calc::ECalcError>
ActionRun expectFailure(calc::ActionFunction action, const Entries &entries, const std::u16string &message,
                        const std::vector<Written> &written,
                        std::source_location where = std::source_location::current())
{
    ActionRun run = actiontable::freshPanel(entries);
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), run.inputs);
    try {
        action(run.fields, run.vars);
        ADD_FAILURE() << "no failure";
    } catch (const calc::ECalcError &error) {
        EXPECT_EQ(error.message(), message);
        EXPECT_TRUE(dynamic_cast<const Error *>(&error) != nullptr)
            << "raised " << typeid(error).name() << ", not " << typeid(Error).name();
    }

    std::vector<std::string> names;
    for (const Written &field : written)
        names.push_back(field.field);
    EXPECT_EQ(run.fields.writtenNames(), names);
    const Texts &writes = run.fields.writes();
    for (std::size_t i = 0; i < written.size() && i < writes.size(); ++i) {
        if (written[i].text) {
            EXPECT_EQ(writes[i].second, *written[i].text) << "text written to " << written[i].field;
        }
    }
    actiontable::expectUnwrittenEntriesKept(entries, run.fields);
    return run;
}
