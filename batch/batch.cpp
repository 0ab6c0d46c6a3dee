#include "batch/batch.h"

#include <cstdint>

#include "batch/answer.h"
#include "batch/jsonwriter.h"
#include "batch/request.h"
#include "batch/requesterror.h"

namespace batch {

BatchAnswer answerRequest(std::string_view line, long lineNumber, const calc::TFormatSettings &defaults)
{
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
        return {"", false};
    try {
        const Request request = parseRequest(line, defaults);
        if (const auto *action = std::get_if<ActionRequest>(&request)) {
            const ActionOutcome outcome = runAction(*action);
            return {actionAnswer(action->action->command, outcome, lineNumber), outcome.error.has_value()};
        }
        const ToolRequest &tool = std::get<ToolRequest>(request);
        const ToolOutcome outcome = runTool(tool);
        return {toolAnswer(tool.tool->command, outcome, lineNumber), outcome.error.has_value()};
    } catch (const RequestError &e) {
        const JsonValue answer =
            JsonValue::object({{"action", JsonValue()},
                               {"error", e.message},
                               {"fields", JsonValue::Array()},
                               {"line", std::int64_t{lineNumber}},
                               {"option", e.option.empty() ? JsonValue() : JsonValue(e.option)}});
        return {answer.compact(), true};
    }
}

} // namespace batch
