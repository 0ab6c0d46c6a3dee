// Any panel's action (the input's first line names its command; a line that names none picks
// one by its length) with any entry texts, any list selections from -1 to 7 and either
// separator. A run that succeeds writes exactly the
// action's result fields in their order; one that fails writes a leading part of them and
// fails with a defined message, a conversion message quoting the text it converted. Every
// result is a well-formed number text or statement, consistent with the others.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/actions.h"
#include "calc/number/formatsettings.h"
#include "calc/modulevariables.h"
#include "tests/fuzz/failureform.h"
#include "tests/fuzz/fuzzfields.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"
#include "tests/fuzz/shownnumber.h"
#include "tests/fuzz/writtentext.h"

namespace {

constexpr int kRegisterMax = 32767;
constexpr int kConfigurationBase = 0x4000;
constexpr int kPatternMaxExponent = 18; // from 10^18 on a pattern gives the general format
constexpr int kMultiplierDecimals = 7;

// The action the input's first line names, or one picked by the line's length.
const calc::ActionDef &chooseAction(FuzzInput &input)
{
    const std::u16string line = input.line();
    const std::span<const calc::ActionDef> all = calc::actions();
    for (const calc::ActionDef &action : all)
        if (std::equal(line.begin(), line.end(), action.command.begin(), action.command.end()))
            return action;
    return all[line.size() % all.size()];
}

std::u16string decimalText(std::int64_t value)
{
    const std::string ascii = std::to_string(value);
    return {ascii.begin(), ascii.end()};
}

int upperHexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Two uppercase hexadecimal digits at `at`, as the register's byte texts are written.
std::optional<int> byteText(std::u16string_view text, std::size_t at)
{
    if (text.size() < at + 2)
        return std::nullopt;
    const int high = upperHexValue(text[at]);
    const int low = upperHexValue(text[at + 1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

// The register value of a statement for `address` and `pointer`.
std::optional<int> statementValue(std::u16string_view text, std::u16string_view address,
                                  std::u16string_view pointer)
{
    const std::u16string head = u"I2C WRITE " + std::u16string(address) + u",&H00,&H03,&H"
                                + std::u16string(pointer) + u",&H";
    if (!text.starts_with(head) || text.size() != head.size() + 7)
        return std::nullopt;
    const std::u16string_view bytes = text.substr(head.size());
    const std::optional<int> high = byteText(bytes, 0);
    const std::optional<int> low = byteText(bytes, 5);
    if (!high || !low || bytes.substr(2, 3) != u",&H")
        return std::nullopt;
    return *high * 256 + *low;
}

// "&Hhh &Hll", the calibration panel's byte field.
std::optional<int> byteFieldValue(std::u16string_view text)
{
    if (text.size() != 9 || !text.starts_with(u"&H") || text.substr(4, 3) != u" &H")
        return std::nullopt;
    const std::optional<int> high = byteText(text, 2);
    const std::optional<int> low = byteText(text, 7);
    if (!high || !low)
        return std::nullopt;
    return *high * 256 + *low;
}

std::u16string_view withoutUnit(std::u16string_view text, std::u16string_view unit)
{
    require(text.ends_with(unit), "the result ends with its unit", text);
    return text.substr(0, text.size() - unit.size());
}

void requirePatternText(std::u16string_view text, int wholePlaces, int fractionPlaces,
                        const calc::TFormatSettings &settings)
{
    if (readPatternText(text, wholePlaces, fractionPlaces, settings.DecimalSeparator))
        return;
    const std::optional<ShownNumber> general = readGeneralText(text, settings.DecimalSeparator);
    require(general && general->exponent > kPatternMaxExponent,
            "a pattern result has the pattern's places, or is 10^18 or more", text);
}

ShownNumber requireGeneralText(std::u16string_view text, const calc::TFormatSettings &settings)
{
    const std::optional<ShownNumber> shown = readGeneralText(text, settings.DecimalSeparator);
    require(shown.has_value(), "a general result has the general format", text);
    return *shown;
}

int configurationValue(const FuzzFields &fields)
{
    return kConfigurationBase + std::abs(fields.index("ComboBox1")) * 512
           + std::abs(fields.index("ComboBox2")) * 64 + std::abs(fields.index("ComboBox3")) * 8
           + std::abs(fields.index("ComboBox4"));
}

// Checks one written field against what the action read and wrote before it.
void checkWrite(const std::string &name, std::u16string_view text, const FuzzFields &fields,
                const calc::TFormatSettings &settings)
{
    if (name == "Edit1") {
        requireNumberText(text, settings);
        requirePatternText(text, 2, 3, settings);
    } else if (name == "Edit3") {
        requireNumberText(text, settings);
        const ShownNumber shown = requireGeneralText(text, settings);
        require(int(shown.digits.size()) <= shown.exponent, "the calibration value is whole", text);
    } else if (name == "Edit4") {
        const std::optional<int> value = byteFieldValue(text);
        require(value.has_value(), "the byte field reads &Hhh &Hll", text);
        require(decimalText(*value) == fields.current("Edit3"), "the bytes are the decimal value", text);
    } else if (name == "Edit5") {
        const std::optional<int> value = statementValue(text, fields.current("Edit14"), u"05");
        require(value.has_value(), "the calibration statement has its form", text);
        require(*value == byteFieldValue(fields.current("Edit4")), "the statement writes the bytes shown",
                text);
    } else if (name == "Edit15") {
        const std::optional<int> value = statementValue(text, fields.current("Edit14"), u"00");
        require(value.has_value(), "the configuration statement has its form", text);
        require(*value == configurationValue(fields), "the configuration value is made of the lists' codes",
                text);
    } else if (name == "LabeledEdit5") {
        const std::optional<int> value = statementValue(text, fields.current("LabeledEdit9"), u"05");
        require(value.has_value(), "the corrected statement has its form", text);
        require(*value <= kRegisterMax, "the corrected value is in the register range", text);
    } else if (name == "LabeledEdit6") {
        requireNumberText(text, settings);
        const ShownNumber shown = requireGeneralText(text, settings);
        require(int(shown.digits.size()) - shown.exponent <= kMultiplierDecimals,
                "the new multiplier has at most seven decimals", text);
    } else if (name == "Edit8") {
        requireNumberText(text, settings);
        requirePatternText(withoutUnit(text, u" ohms"), 1, 5, settings);
    } else if (name == "Edit11") {
        requireNumberText(text, settings);
        requireGeneralText(withoutUnit(text, u" amps"), settings);
    }
}

void checkFailure(const calc::ECalcError &error, std::string_view command, const FuzzFields &fields)
{
    const Failure failure = classifyFailure(error);
    require(command != "configuration", "the configuration action never fails", error.message());
    switch (failure.form) {
    case FailureForm::FloatText:
        require(!fields.reads().empty() && failure.quoted == fields.current(fields.reads().back()),
                "a decimal text failure quotes the field just read", failure.quoted);
        break;
    case FailureForm::IntegerText:
        if (command == "calibration") {
            require(failure.quoted == fields.current("Edit3"), "the integer failure quotes Edit3",
                    failure.quoted);
        } else {
            require(command == "current-correction", "only the two register actions read integers");
            require(failure.quoted.starts_with(u'$') && failure.quoted.size() <= 3
                        && fields.current("LabeledEdit8").find(failure.quoted.substr(1))
                               != std::u16string::npos,
                    "a byte failure quotes $ and characters of the old calibration", failure.quoted);
        }
        break;
    case FailureForm::RegisterRange:
        require(command == "calibration" || command == "current-correction",
                "only the two register actions check the register range");
        if (command == "calibration")
            require(decimalText(failure.value) == fields.current("Edit3"),
                    "the range failure names the value shown", error.message());
        break;
    case FailureForm::ZeroDivide:
    case FailureForm::InvalidOp:
    case FailureForm::Overflow:
        break;
    }
}

// After a successful run the register actions leave their value in fdecimal; the
// configuration action touches no byte text of the calibration panel.
void checkModuleVariables(std::string_view command, const FuzzFields &fields,
                          const calc::ModuleVariables &vars)
{
    if (command == "calibration") {
        require(vars.fdecimal == byteFieldValue(fields.current("Edit4")), "fdecimal holds the calibration");
    } else if (command == "configuration") {
        require(vars.fdecimal == configurationValue(fields), "fdecimal holds the configuration");
        require(vars.hexresult.empty() && vars.CalibrationHigh.empty() && vars.CalibrationLow.empty(),
                "the configuration keeps its byte texts to itself");
    } else if (command == "current-correction") {
        require(vars.fdecimal == statementValue(fields.current("LabeledEdit5"), fields.current("LabeledEdit9"), u"05"),
                "fdecimal holds the corrected calibration");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const calc::ActionDef &action = chooseAction(input);
    FuzzFields fields(action, input);
    calc::ModuleVariables vars;
    bool succeeded = true;
    try {
        action.run(fields, vars);
    } catch (const calc::ECalcError &error) {
        succeeded = false;
        checkFailure(error, action.command, fields);
        // A failure names an entry the action read, and always the one whose text it could not read.
        const std::vector<std::string> &reads = fields.reads();
        require(error.field().empty() || std::find(reads.begin(), reads.end(), error.field()) != reads.end(),
                "a failure names an entry the action read", std::u16string(error.field().begin(), error.field().end()));
        require(!dynamic_cast<const calc::ENumberTextError *>(&error) || !error.field().empty(),
                "a text that cannot be read is named");
    }

    for (const std::string &name : fields.reads())
        require(std::any_of(action.inputs.begin(), action.inputs.end(),
                            [&](const calc::InputDef &entry) { return entry.field == name; }),
                "the action reads only its own entries", std::u16string(name.begin(), name.end()));
    const auto &writes = fields.writes();
    require(writes.size() <= action.results.size(), "the action writes each result once");
    for (std::size_t i = 0; i < writes.size(); ++i) {
        require(writes[i].first == action.results[i], "the action writes its results in order",
                std::u16string(writes[i].first.begin(), writes[i].first.end()));
        checkWrite(writes[i].first, writes[i].second, fields, fields.formatSettings());
    }
    require(!succeeded || writes.size() == action.results.size(), "a successful action writes every result");
    if (succeeded)
        checkModuleVariables(action.command, fields, vars);
    return 0;
}
