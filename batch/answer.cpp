#include "batch/answer.h"

#include <cstdint>

#include "batch/jsonwriter.h"
#include "batch/texts.h"

namespace batch {

namespace {

JsonValue textOrNull(const std::optional<std::u16string> &text)
{
    return text ? JsonValue(*text) : JsonValue();
}

// An object's members, with the line number when there is one.
JsonValue withLine(JsonValue::Members members, std::optional<long> line)
{
    if (line)
        members.emplace_back("line", std::int64_t{*line});
    return JsonValue::object(std::move(members));
}

// A tool's line key as a key for scripts, in the calculators' form: "current-lsb" gives
// "current_lsb".
std::u16string scriptKey(std::string_view key)
{
    std::u16string text = widened(key);
    for (char16_t &c : text)
        if (c == u'-')
            c = u'_';
    return text;
}

} // namespace

std::string actionAnswer(std::string_view command, const ActionOutcome &outcome, std::optional<long> line)
{
    JsonValue::Array fields;
    for (const auto &[name, text] : outcome.fields.writes())
        fields.push_back(JsonValue::object({{"key", widened(calc::findControl(name)->key)},
                                            {"name", widened(name)},
                                            {"text", text}}));
    return withLine({{"action", widened(command)},
                     {"error", textOrNull(outcome.error)},
                     {"fields", std::move(fields)},
                     {"option", textOrNull(outcome.option)}},
                    line)
        .compact();
}

std::string toolAnswer(std::string_view command, const ToolOutcome &outcome, std::optional<long> line)
{
    JsonValue::Array fields;
    for (const calc::ReportLine &reportLine : outcome.report.lines)
        fields.push_back(JsonValue::object(
            {{"caption", reportLine.caption},
             {"key", scriptKey(reportLine.key)},
             {"name", widened(reportLine.key)},
             {"text", reportLine.text}}));
    JsonValue::Array warnings(outcome.report.warnings.begin(), outcome.report.warnings.end());
    JsonValue::Array notes(outcome.report.notes.begin(), outcome.report.notes.end());
    return withLine({{"action", widened(command)},
                     {"error", textOrNull(outcome.error)},
                     {"fields", std::move(fields)},
                     {"notes", std::move(notes)},
                     {"option", textOrNull(outcome.option)},
                     {"warnings", std::move(warnings)}},
                    line)
        .compact();
}

} // namespace batch
