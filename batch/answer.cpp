#include "batch/answer.h"

#include "batch/jsonwriter.h"
#include "batch/texts.h"

namespace batch {

namespace {

JsonValue textOrNull(const std::optional<std::u16string> &text)
{
    return text ? JsonValue(*text) : JsonValue();
}

} // namespace

std::string actionAnswer(std::string_view command, const ActionOutcome &outcome)
{
    JsonValue::Array fields;
    for (const auto &[name, text] : outcome.fields.writes())
        fields.push_back(JsonValue::object({{"key", widened(calc::findControl(name)->key)},
                                            {"name", widened(name)},
                                            {"text", text}}));
    return JsonValue::object({{"action", widened(command)},
                              {"error", textOrNull(outcome.error)},
                              {"fields", std::move(fields)},
                              {"option", textOrNull(outcome.option)}})
        .compact();
}

std::string toolAnswer(std::string_view command, const calc::ToolReport &report,
                       const std::optional<std::u16string> &error, const std::optional<std::u16string> &option)
{
    JsonValue::Array fields;
    for (const calc::ReportLine &line : report.lines)
        fields.push_back(JsonValue::object({{"name", widened(line.key)}, {"text", line.text}}));
    JsonValue::Array warnings(report.warnings.begin(), report.warnings.end());
    return JsonValue::object({{"action", widened(command)},
                              {"error", textOrNull(error)},
                              {"fields", std::move(fields)},
                              {"option", textOrNull(option)},
                              {"warnings", std::move(warnings)}})
        .compact();
}

} // namespace batch
