#include "batch/chipanswer.h"

#include <cstdint>

#include "batch/texts.h"
#include "console/failurekey.h"

namespace batch {

JsonValue textList(const std::vector<std::u16string> &texts) { return JsonValue::Array(texts.begin(), texts.end()); }

JsonValue registerFields(const calc::ToolReport &report)
{
    JsonValue::Array fields;
    for (const calc::ReportLine &line : report.lines)
        fields.push_back(JsonValue::object({{"key", widened(line.key)}, {"caption", line.caption}, {"text", line.text}}));
    return fields;
}

JsonValue readBackChecks(const std::vector<console::ReadBack> &checks)
{
    JsonValue::Array answers;
    for (const console::ReadBack &check : checks)
        answers.push_back(JsonValue::object({{"pointer", std::int64_t{check.pointer}},
                                             {"expected", std::int64_t{check.expected}},
                                             {"actual", std::int64_t{check.actual}},
                                             {"matches", JsonValue::boolean(check.matches())}}));
    return answers;
}

void appendOutcome(JsonValue::Members &members, const console::Result &result)
{
    members.emplace_back("error", result.ok() ? JsonValue() : JsonValue(result.message));
    members.emplace_back("failure", result.ok() ? JsonValue() : JsonValue(widened(console::failureKey(result.failure))));
    members.emplace_back("notes", textList(result.notes));
}

} // namespace batch
