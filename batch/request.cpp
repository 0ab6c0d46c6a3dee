/*
 * Turns one batch line into an ActionRequest or a ToolRequest. readJsonLine parses the line, and
 * the "action" member picks a calculator action or, failing that, a chip tool. Every other member
 * then goes to the decimal separator, the host, the tool's text or a list of options that the run
 * checks later. Each fault is thrown as a RequestError whose option names the key at fault, or no
 * key for "action" itself.
 */
#include "batch/request.h"

#include <string>
#include <vector>

#include "batch/jsonreader.h"
#include "batch/requesterror.h"
#include "batch/requestoptions.h"
#include "batch/texts.h"

namespace batch {

namespace {

const std::u16string kActionKey = u"action";
const std::u16string kSeparatorKey = u"decimal-separator";
const std::u16string kHostKey = u"host";
const std::u16string kTextKey = u"text";

// The calculators' commands, then the chip tools'.
std::u16string quotedCommands()
{
    // Calculators first, then tools, so the list of valid actions in the error reads in that
    // order.
    std::vector<std::u16string> commands;
    for (const calc::ActionDef &action : calc::actions())
        commands.push_back(widened(action.command));
    for (const ToolDef &tool : tools())
        commands.push_back(widened(tool.command));
    return quotedList(commands);
}

const calc::ActionDef *actionNamed(std::u16string_view command)
{
    for (const calc::ActionDef &action : calc::actions())
        if (isName(command, action.command))
            return &action;
    return nullptr;
}

// A member's string; a value of another kind is refused, naming the key.
const std::u16string &stringOf(const JsonMember &member)
{
    // A fault in "action" names no option, since "action" is not one; any other key is named so
    // the answer can point at it.
    if (!member.string)
        throw RequestError{u'"' + member.key + u"\" is not a string",
                           member.key == kActionKey ? std::u16string() : member.key};
    return *member.string;
}

std::u16string decimal(std::size_t number)
{
    // std::to_string gives ASCII digits, so widening unit for unit is enough: 17 gives u"17".
    const std::string digits = std::to_string(number);
    return widened(digits);
}

} // namespace

Request parseRequest(std::string_view line, const calc::TFormatSettings &defaults)
{
    const JsonLine object = readJsonLine(line);
    if (object.fault)
        throw RequestError{u"not JSON: " + widened(object.fault->message) + u" at offset "
                           + decimal(object.fault->offset)};
    if (!object.isObject)
        throw RequestError{u"not a JSON object"};
    const JsonMember *actionMember = object.find(kActionKey);
    if (!actionMember)
        throw RequestError{u"no \"action\" given"};

    const std::u16string &command = stringOf(*actionMember);
    const calc::ActionDef *action = actionNamed(command);
    // The tool is looked up only when no action has that command, so an action would shadow a tool
    // of the same name.
    const ToolDef *tool = action ? nullptr : findTool(command);
    if (!action && !tool)
        throw RequestError{u"unknown action '" + command + u"'; valid actions: " + quotedCommands()};
    // Only when the command takes a host is "host" consumed here; otherwise it falls through to
    // the options like any other key.
    const bool takesHost = action ? writesStatement(*action) : tool->takesHost;
    calc::TFormatSettings settings = defaults;
    calc::I2CHost host = calc::I2CHost::WebMite;
    std::optional<std::u16string> text;
    std::vector<std::pair<std::u16string, std::u16string>> options;
    for (const JsonMember &member : object.members) {
        if (member.key == kActionKey)
            continue;
        // Every value but the action's must be a string; the first non-string in member order
        // stops the parse.
        const std::u16string &value = stringOf(member);
        if (member.key == kSeparatorKey)
            settings.DecimalSeparator = decimalSeparatorFrom(value);
        else if (member.key == kHostKey && takesHost)
            host = hostNamed(value);
        else if (member.key == kTextKey && tool && !tool->argument.empty())
            text = value;
        else
            options.emplace_back(member.key, value);
    }
    if (action)
        return ActionRequest{action, std::move(options), settings, host};
    // A tool that reads an argument is refused here when "text" is missing, with a message that
    // names the key.
    if (!tool->argument.empty() && !text)
        throw RequestError{widened(tool->command) + u" needs \"text\": " + tool->argumentMissing};
    // settings carries the defaults with any separator override, and host stays WebMite unless
    // "host" was given.
    return ToolRequest{tool, std::move(text), std::move(options), settings, host};
}

} // namespace batch
