#include "web/chipanswers.h"

#include <string>

#include "batch/chipanswer.h"
#include "batch/texts.h"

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

JsonValue registerAnswer(const console::RegisterValue &reg, const console::ReadingContext &context)
{
    const calc::ToolReport report = console::describeRegister(reg, context);
    return JsonValue::object({{"pointer", std::int64_t{reg.pointer}},
                              {"value", std::int64_t{reg.value}},
                              {"fields", batch::registerFields(report)},
                              {"warnings", batch::textList(report.warnings)},
                              {"notes", batch::textList(report.notes)}});
}

} // namespace

JsonValue resultAnswer(const console::Result &result, const console::ReadingContext &context)
{
    JsonValue::Array registers;
    for (const console::RegisterValue &reg : result.registers)
        registers.push_back(registerAnswer(reg, context));
    JsonValue::Members members{{"operation", batch::widened(operationName(result.operation))}};
    batch::appendOutcome(members, result);
    members.emplace_back("registers", std::move(registers));
    members.emplace_back("read_back", batch::readBackChecks(result.readBack));
    return JsonValue::object(std::move(members));
}

JsonValue correctionsAnswer(const console::CorrectionReadings &readings)
{
    JsonValue::Members members{{"operation", u"corrections"}};
    batch::appendOutcome(members, console::Result{});
    members.emplace_back("old_calibration", readings.oldCalibration);
    members.emplace_back("displayed_current", readings.displayedCurrent);
    members.emplace_back("displayed_volts", readings.displayedVolts);
    return JsonValue::object(std::move(members));
}

JsonValue correctionsAnswer(const console::Result &failed)
{
    JsonValue::Members members{{"operation", u"corrections"}};
    batch::appendOutcome(members, failed);
    return JsonValue::object(std::move(members));
}

JsonValue correctionsAnswer(std::u16string_view error)
{
    return JsonValue::object({{"operation", u"corrections"},
                              {"error", std::u16string(error)},
                              {"failure", JsonValue()},
                              {"notes", JsonValue::Array()}});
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
