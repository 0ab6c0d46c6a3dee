#include "batch/batch.h"

#include "batch/answer.h"
#include "batch/jsonwriter.h"
#include "batch/request.h"
#include "batch/requesterror.h"

namespace batch {

BatchAnswer answerRequest(std::string_view line, long lineNumber, const calc::TFormatSettings &defaults)
{
    try {
        const ActionRequest request = parseRequest(line, defaults);
        const ActionOutcome outcome = runAction(request);
        return {actionAnswer(request.action->command, outcome), outcome.error.has_value()};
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
