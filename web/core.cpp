// The calculators as the page and the node entry see them: a few C functions over velmora-cli
// batch's protocol. A button's action and a chip tool's run go over as one request line with
// the texts of their fields and come back as batch's answer, so the page, the node entry and
// velmora-cli answer alike. Everything the page needs to know about the window (the panel
// tables, each action's inputs, the hosts) is handed over as JSON built here from calc/'s own
// tables with batch's JSON writer, so the page keeps no second copy of them.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "batch/batch.h"
#include "batch/jsonwriter.h"
#include "batch/texts.h"
#include "calc/actions.h"
#include "calc/ina226/i2chosts.h"
#include "calc/number/textchars.h"
#include "calc/panels.h"
#include "web/pagesettings.h"

namespace {

using batch::JsonValue;

// The separators of a request that names none, and of the start texts in the panel tables:
// the browser's language for the page, as the window takes the regional settings'; for the
// node entry, --decimal-separator or the environment's language.
calc::TFormatSettings settings;

// The last answer handed over; valid until the next call.
std::string answer;
bool answerFailed = false;

const char *handOver(std::string json, bool failed)
{
    answer = std::move(json);
    answerFailed = failed;
    return answer.c_str();
}

// Whatever escapes the protocol (memory running out, say) is answered, not left to abort the
// module: in the shape of batch's answer to a line that is no valid request, so the page shows
// its text and the node entry counts the line failed and goes on.
template <typename Answer>
const char *guarded(long lineNumber, Answer answerLine)
{
    std::u16string reason;
    try {
        return answerLine();
    } catch (const std::exception &e) {
        reason = batch::widened(e.what());
    } catch (...) {
        reason = u"an unknown failure";
    }
    return handOver(JsonValue::object({{"action", JsonValue()},
                                       {"error", u"Velmora could not answer: " + reason},
                                       {"fields", JsonValue::Array()},
                                       {"line", std::int64_t{lineNumber}},
                                       {"option", JsonValue()}})
                        .compact(),
                    true);
}

JsonValue number(int value)
{
    return std::int64_t{value};
}

JsonValue text(std::string_view ascii)
{
    return batch::widened(ascii);
}

JsonValue rect(const calc::Rect &rect)
{
    return JsonValue::Array{number(rect.left), number(rect.top), number(rect.width), number(rect.height)};
}

std::string_view kindName(calc::ControlKind kind)
{
    switch (kind) {
    case calc::ControlKind::Edit: return "Edit";
    case calc::ControlKind::Label: return "Label";
    case calc::ControlKind::Button: return "Button";
    case calc::ControlKind::LabeledEdit: return "LabeledEdit";
    case calc::ControlKind::ComboBox: return "ComboBox";
    }
    return "";
}

JsonValue control(const calc::ControlDef &control)
{
    JsonValue::Array items(control.items.begin(), control.items.end());
    return JsonValue::object({
        {"name", text(control.name)},
        {"kind", text(kindName(control.kind))},
        {"rect", rect(control.rect)},
        {"text", calc::startText(control, settings.DecimalSeparator)},
        {"describes", text(control.describes)},
        {"caption", control.caption},
        {"captionWidth", number(control.captionWidth)},
        {"captionHeight", number(control.captionHeight)},
        {"hint", control.hint},
        {"captionHint", control.captionHint},
        {"enabled", JsonValue::boolean(control.enabled)},
        {"statement", JsonValue::boolean(control.statement)},
        {"action", text(control.action)},
        {"key", text(control.key)},
        {"items", std::move(items)},
    });
}

JsonValue panel(const calc::PanelDef &panel)
{
    JsonValue::Array controls;
    for (const calc::ControlDef &def : panel.controls)
        controls.push_back(control(def));
    return JsonValue::object({
        {"name", text(panel.name)},
        {"rect", rect(panel.rect)},
        {"title", JsonValue::object({{"name", text(panel.title.name)},
                                     {"caption", panel.title.caption},
                                     {"pointSize", number(panel.title.pointSize)},
                                     {"pixelHeight", number(panel.title.pixelHeight)},
                                     {"rect", rect(panel.title.rect)}})},
        {"controls", std::move(controls)},
    });
}

// An action as a request names it: its command, and which field each of its options is.
JsonValue action(const calc::ActionDef &action)
{
    JsonValue::Array inputs;
    for (const calc::InputDef &input : action.inputs)
        inputs.push_back(JsonValue::object({{"option", text(input.option)}, {"field", text(input.field)}}));
    return JsonValue::object({{"command", text(action.command)}, {"inputs", std::move(inputs)}});
}

} // namespace

const calc::TFormatSettings &pageSettings() { return settings; }

extern "C" {

// The separators from now on. A language whose decimal separator already means something in
// a number keeps the full stop, as the window does.
EMSCRIPTEN_KEEPALIVE void velmora_set_separators(int decimalSeparator, int thousandSeparator)
{
    const auto decimal = static_cast<char16_t>(decimalSeparator);
    settings.DecimalSeparator = calc::isUsableDecimalSeparator(decimal) ? decimal : u'.';
    settings.ThousandSeparator = static_cast<char16_t>(thousandSeparator);
}

// Whether a separator given by name (the node entry's --decimal-separator) can be one.
EMSCRIPTEN_KEEPALIVE int velmora_usable_separator(int separator)
{
    return calc::isUsableDecimalSeparator(static_cast<char16_t>(separator)) ? 1 : 0;
}

// The window as data: the design size, every panel with its title and controls in keyboard
// focus order (start texts with the separator in force), and each action's inputs:
//   {"actions": [{"command", "inputs": [{"field", "option"}]}], "captionGap", "height",
//    "panels": [{"controls", "name", "rect", "title"}], "width"}
// or, should building it fail, {"error": why}.
EMSCRIPTEN_KEEPALIVE const char *velmora_panels()
{
    return guarded(0, [] {
        JsonValue::Array panels;
        for (const calc::PanelDef &def : calc::panels())
            panels.push_back(panel(def));
        JsonValue::Array actions;
        for (const calc::ActionDef &def : calc::actions())
            actions.push_back(action(def));
        return handOver(JsonValue::object({{"width", number(calc::kDesignClientWidth)},
                                           {"height", number(calc::kDesignClientHeight)},
                                           {"captionGap", number(calc::kLabeledEditCaptionGap)},
                                           {"panels", std::move(panels)},
                                           {"actions", std::move(actions)}})
                            .compact(),
                        false);
    });
}

// The hosts' names, as a request's "host" takes them: ["webmite", ...].
EMSCRIPTEN_KEEPALIVE const char *velmora_hosts()
{
    return guarded(0, [] {
        JsonValue::Array names;
        for (const calc::HostDef &host : calc::i2cHosts())
            names.push_back(text(host.name));
        return handOver(JsonValue(std::move(names)).compact(), false);
    });
}

// One request line as UTF-8 bytes, without its line break, and its number from 1: the answer
// line, exactly as velmora-cli batch gives it (see batch::answerRequest).
EMSCRIPTEN_KEEPALIVE const char *velmora_answer(const char *line, int length, int lineNumber)
{
    return guarded(lineNumber, [&] {
        batch::BatchAnswer reply = batch::answerRequest(std::string_view(line, static_cast<std::size_t>(length)),
                                                        lineNumber, settings);
        return handOver(std::move(reply.json), reply.failed);
    });
}

// Whether the last answer is a failure.
EMSCRIPTEN_KEEPALIVE int velmora_answer_failed()
{
    return answerFailed ? 1 : 0;
}

} // extern "C"
