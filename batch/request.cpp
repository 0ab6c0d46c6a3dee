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

// The string under a key, looked up by its text as batch mode always looked keys up (a
// member's own key may fail to find it: see JsonObject).
const std::u16string &stringValue(const JsonObject &request, const std::u16string &key)
{
    const JsonMember *member = request.find(key);
    if (!member || !member->string)
        throw RequestError{u'"' + key + u"\" is not a string", key == kActionKey ? std::u16string() : key};
    return *member->string;
}

std::u16string decimal(std::size_t number)
{
    const std::string digits = std::to_string(number);
    return widened(digits);
}

} // namespace

Request parseRequest(std::string_view line, const calc::TFormatSettings &defaults)
{
    const JsonDocument document = readJson(line);
    if (document.error != JsonError::None)
        throw RequestError{u"not JSON: " + widened(jsonErrorText(document.error)) + u" at offset "
                           + decimal(document.offset)};
    if (!document.isObject)
        throw RequestError{u"not a JSON object"};
    const JsonObject &object = document.object;
    if (!object.find(kActionKey))
        throw RequestError{u"no \"action\" given"};

    const std::u16string &command = stringValue(object, kActionKey);
    const calc::ActionDef *action = actionNamed(command);
    const ToolDef *tool = action ? nullptr : findTool(command);
    if (!action && !tool)
        throw RequestError{u"unknown action '" + command + u"'; valid actions: " + quotedCommands()};
    const bool takesHost = action ? writesStatement(*action) : tool->takesHost;
    calc::TFormatSettings settings = defaults;
    calc::I2CHost host = calc::I2CHost::WebMite;
    std::optional<std::u16string> text;
    std::vector<std::pair<std::u16string, std::u16string>> options;
    for (const JsonMember &member : object.members()) {
        if (member.key == kActionKey)
            continue;
        const std::u16string &value = stringValue(object, member.key);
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
    if (!tool->argument.empty() && !text)
        throw RequestError{widened(tool->command) + u" needs \"text\": " + tool->argumentMissing};
    return ToolRequest{tool, std::move(text), std::move(options), settings, host};
}

} // namespace batch
