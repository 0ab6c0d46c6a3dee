/*
 * Defines the two chip tools, decode and reading, in a table that is built once, and runs a
 * ToolRequest. runTool checks the request against the tool's option table, its argument and its
 * required options before calling the tool's run function. That function copies the request's
 * texts into calc's request type. A calc::EToolOptionError becomes a RequestError, and any other
 * calc::ECalcError becomes the outcome's error text, with its field as the option.
 */
#include "batch/toolrun.h"

#include "batch/requesterror.h"
#include "batch/texts.h"
#include "calc/dialogtext.h"
#include "calc/ina226/decode.h"
#include "calc/ina226/defaultshunt.h"
#include "calc/ina226/readingmodel.h"

namespace batch {

namespace {

calc::ToolReport runDecode(const ToolRequest &request)
{
    calc::DecodeRequest decode;
    // Dereferenced without a check: runTool has already refused a decode request that has no
    // argument.
    decode.text = *request.argument;
    // The optional options stay optional, so whatever decode does for a missing one applies.
    decode.registerText = request.option("register");
    decode.addressText = request.option("address");
    decode.shuntText = request.option("shunt");
    decode.host = request.host;
    decode.settings = request.settings;
    return calc::decode(decode);
}

calc::ToolReport runReading(const ToolRequest &request)
{
    calc::ReadingRequest reading;
    // current and bus are marked required in the table, so runTool has made sure both are present
    // before this runs.
    reading.current = *request.option("current");
    reading.bus = *request.option("bus");
    reading.shunt = request.option("shunt");
    reading.calibration = request.option("calibration");
    reading.settings = request.settings;
    return calc::modelReading(reading);
}

std::vector<ToolDef> makeTools()
{
    std::vector<ToolDef> tools;
    // Braced fields in member order: command, summary, description, argument, its description, its
    // missing text, options, takesHost, run.
    tools.push_back({
        "decode",
        "What an I2C WRITE statement or a byte pair writes into the chip.",
        u"Says what an I2C WRITE statement writes into the INA226: address, register, value and its meaning.\n"
        u"A TEXT that does not begin with a letter is a byte pair, high byte first, as &H08,&H00.",
        "TEXT",
        u"The statement, or a byte pair.",
        u"the statement or byte pair to read",
        {
            {"register", "REGISTER",
             u"A byte pair's register: configuration, calibration, mask-enable, alert-limit, or its pointer. "
             u"Default: calibration."},
            {"address", "TEXT", u"A byte pair's I2C address, for the statement printed back. Default: &H40."},
            {"shunt", "TEXT", u"Shunt resistance in ohms: gives a calibration value's LSBs and ranges."},
        },
        true,
        runDecode,
    });
    // reading has no argument, so its three argument fields are empty and "text" is just an
    // option; takesHost is false, so parseRequest leaves "host" among the options.
    tools.push_back({
        "reading",
        "The registers the chip reports for a true current and bus voltage.",
        u"Models the registers an INA226 reports for a steady true current and bus voltage, what they read\n"
        u"as, and the error against the true values.",
        {},
        {},
        {},
        {
            {"current", "TEXT", u"True current through the shunt in amperes, either direction. Required.", true},
            {"bus", "TEXT", u"True bus voltage in volts. Required.", true},
            {"shunt", "TEXT", u"Shunt resistance in ohms. Default: " + std::u16string(calc::kDefaultShunt) + u"."},
            {"calibration", "VALUE",
             u"The calibration register as the program writes it: one number, as 2048 or &H0800, or its two bytes, "
             u"high first, as &H08,&H00 or &H08 &H00. Default: the calibration panel's value for the shunt."},
        },
        false,
        runReading,
    });
    return tools;
}

std::u16string quotedOptions(const ToolDef &tool)
{
    std::vector<std::u16string> names;
    for (const ToolOption &option : tool.options)
        names.push_back(widened(option.name));
    return quotedList(names);
}

const ToolOption *findOption(const ToolDef &tool, std::u16string_view name)
{
    for (const ToolOption &option : tool.options)
        if (isName(name, option.name))
            return &option;
    return nullptr;
}

} // namespace

std::span<const ToolDef> tools()
{
    // A function-local static is built once, on the first call, and lives for the rest of the
    // program, so the ToolDef pointers handed out by findTool and held in requests stay valid.
    static const std::vector<ToolDef> kTools = makeTools();
    return kTools;
}

const ToolDef *findTool(std::u16string_view command)
{
    // Exact, unit-for-unit match; the first tool whose command matches is returned.
    for (const ToolDef &tool : tools())
        if (isName(command, tool.command))
            return &tool;
    return nullptr;
}

std::optional<std::u16string> ToolRequest::option(std::string_view name) const
{
    // If a name was given twice, the first text given is the one returned.
    for (const auto &[option, text] : options)
        if (isName(option, name))
            return text;
    return std::nullopt;
}

ToolOutcome runTool(const ToolRequest &request)
{
    const ToolDef &tool = *request.tool;
    // The checks run in this order: unknown options, then the argument, then required options; a
    // request with several faults reports the first one it hits.
    for (const auto &[option, text] : request.options)
        if (!findOption(tool, option))
            throw RequestError{u"unknown option '" + option + u"'; " + widened(tool.command) + u" takes "
                                   + quotedOptions(tool),
                               option};
    // This fault names no option, because the argument is not one.
    if (!tool.argument.empty() && !request.argument)
        throw RequestError{widened(tool.command) + u" needs " + tool.argumentMissing};
    // Required options are checked in table order, so for reading a request missing both reports
    // current first.
    for (const ToolOption &option : tool.options)
        if (option.required && !request.option(option.name))
            throw RequestError{widened(tool.command) + u" needs --" + widened(option.name), widened(option.name)};

    ToolOutcome outcome;
    try {
        // report keeps its default value when the tool throws.
        outcome.report = tool.run(request);
    } catch (const calc::EToolOptionError &e) {
        // EToolOptionError is tried first: a value that is none of an option's choices refuses the
        // whole request instead of becoming an outcome error.
        throw RequestError{u"--" + widened(e.field()) + u": " + e.message(), widened(e.field())};
    } catch (const calc::ECalcError &e) {
        // Any other calculation error is an answer, not a refusal; the field, when there is one,
        // names the option.
        outcome.error = calc::DialogText(e.message());
        if (!e.field().empty())
            outcome.option = widened(e.field());
    }
    return outcome;
}

} // namespace batch
