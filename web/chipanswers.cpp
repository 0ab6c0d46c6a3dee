#include "web/chipanswers.h"

#include <string>

#include "batch/texts.h"
#include "console/failurekey.h"

namespace {

using batch::JsonValue;

std::string_view operationName(console::Operation operation)
{
    switch (operation) {
    case console::Operation::Identify: return "identify";
    case console::Operation::Read: return "read";
    case console::Operation::Write: return "write";
    case console::Operation::Watch: return "watch";
    case console::Operation::Interrupt: return "interrupt";
    }
    return "";
}

JsonValue texts(const std::vector<std::u16string> &lines)
{
    return JsonValue::Array(lines.begin(), lines.end());
}

JsonValue registerAnswer(const console::RegisterValue &reg, const console::ReadingContext &context)
{
    const calc::ToolReport report = console::describeRegister(reg, context);
    JsonValue::Array fields;
    for (const calc::ReportLine &line : report.lines)
        fields.push_back(JsonValue::object(
            {{"key", batch::widened(line.key)}, {"caption", line.caption}, {"text", line.text}}));
    return JsonValue::object({{"pointer", std::int64_t{reg.pointer}},
                              {"value", std::int64_t{reg.value}},
                              {"fields", std::move(fields)},
                              {"warnings", texts(report.warnings)},
                              {"notes", texts(report.notes)}});
}

} // namespace

JsonValue resultAnswer(const console::Result &result, const console::ReadingContext &context)
{
    JsonValue::Array registers;
    for (const console::RegisterValue &reg : result.registers)
        registers.push_back(registerAnswer(reg, context));
    JsonValue::Array checks;
    for (const console::ReadBack &check : result.readBack)
        checks.push_back(JsonValue::object({{"pointer", std::int64_t{check.pointer}},
                                            {"expected", std::int64_t{check.expected}},
                                            {"actual", std::int64_t{check.actual}},
                                            {"matches", JsonValue::boolean(check.matches())}}));
    return JsonValue::object(
        {{"operation", batch::widened(operationName(result.operation))},
         {"error", result.ok() ? JsonValue() : JsonValue(result.message)},
         {"failure", result.ok() ? JsonValue() : JsonValue(batch::widened(console::failureKey(result.failure)))},
         {"notes", texts(result.notes)},
         {"registers", std::move(registers)},
         {"read_back", std::move(checks)}});
}

JsonValue::Array transcriptAnswer(const std::vector<console::TranscriptLine> &lines)
{
    JsonValue::Array answer;
    for (const console::TranscriptLine &line : lines)
        answer.push_back(JsonValue::object(
            {{"from_pico", JsonValue::boolean(line.fromPico)}, {"text", batch::widened(line.text)}}));
    return answer;
}

JsonValue bytesText(std::string_view bytes)
{
    std::u16string text;
    for (const char byte : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return text;
}
