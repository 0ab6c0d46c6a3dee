// The calculators as the page and the node entry see them: a few C functions over calc/.
// Texts cross as UTF-16 code units, exactly as the page's fields hold them, so a lone
// surrogate typed into a field reaches the conversions unchanged. Everything the page needs
// to know about the window (the panel tables, the actions) is handed over as JSON built here
// from calc/'s own tables, so the page keeps no second copy of them.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch.h"
#include "calc/actions.h"
#include "calc/dialogtext.h"
#include "calc/fields.h"
#include "calc/ina226/decode.h"
#include "calc/ina226/i2chosts.h"
#include "calc/ina226/readingmodel.h"
#include "calc/number/errors.h"
#include "calc/number/formatsettings.h"
#include "calc/number/textchars.h"
#include "calc/panels.h"
#include "web/json.h"

namespace {

// Calls into the page: the field functions the page registers as Module.velmoraFields.
// A text comes back in memory the page allocated with malloc; it is freed here.
EM_JS(char16_t *, pageFieldText, (const char *name, int *length), {
    const text = String(Module.velmoraFields.text(UTF8ToString(name)));
    const buffer = _malloc(text.length * 2 + 2);
    for (let i = 0; i < text.length; ++i)
        HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
    HEAP32[length >> 2] = text.length;
    return buffer;
});

EM_JS(int, pageFieldItemIndex, (const char *name), {
    return Module.velmoraFields.itemIndex(UTF8ToString(name));
});

EM_JS(void, pageFieldSetText, (const char *name, const char16_t *text, int length), {
    let value = "";
    for (let i = 0; i < length; ++i)
        value += String.fromCharCode(HEAPU16[(text >> 1) + i]);
    Module.velmoraFields.setText(UTF8ToString(name), value);
});

// The page's fields: read when an action asks, each write made at once, so a failing step
// leaves the writes before it on the page, as in the window.
class PageFields : public calc::Fields {
public:
    std::u16string text(std::string_view name) const override
    {
        int length = 0;
        char16_t *buffer = pageFieldText(std::string(name).c_str(), &length);
        std::u16string text(buffer, static_cast<std::size_t>(length));
        std::free(buffer);
        return text;
    }
    int itemIndex(std::string_view name) const override { return pageFieldItemIndex(std::string(name).c_str()); }
    void setText(std::string_view name, const std::u16string &text) override
    {
        pageFieldSetText(std::string(name).c_str(), text.data(), static_cast<int>(text.size()));
    }
    const calc::TFormatSettings &formatSettings() const override { return m_settings; }

    // The separators of the browser's language, as the window takes the regional settings'.
    calc::TFormatSettings m_settings;
};

PageFields pageFields;

// What outlives one action, as the window's module keeps it: from load to unload.
calc::ModuleVariables moduleVariables;

// The last answer handed to the page; valid until the next call.
std::string answer;

// The node entry's batch: the separators of a request that names none, and whether the
// last request failed.
calc::TFormatSettings batchDefaults;
bool batchFailed = false;

std::u16string u16(const char16_t *text, int length)
{
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

std::optional<std::u16string> optionalText(const char16_t *text, int length)
{
    if (!text)
        return std::nullopt;
    return u16(text, length);
}

const char *failure(const calc::ECalcError &error)
{
    web::JsonWriter json;
    json.beginObject().key("error").string(calc::DialogText(error.message())).endObject();
    answer = json.take();
    return answer.c_str();
}

const char *report(const calc::ToolReport &report)
{
    web::JsonWriter json;
    json.beginObject().key("lines").beginArray();
    for (const calc::ReportLine &line : report.lines)
        json.beginObject()
            .key("key").string(line.key)
            .key("caption").string(line.caption)
            .key("text").string(line.text)
            .endObject();
    json.endArray().key("warnings").beginArray();
    for (const std::u16string &warning : report.warnings)
        json.string(warning);
    json.endArray().endObject();
    answer = json.take();
    return answer.c_str();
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

void writeRect(web::JsonWriter &json, const calc::Rect &rect)
{
    json.beginArray().number(rect.left).number(rect.top).number(rect.width).number(rect.height).endArray();
}

} // namespace

extern "C" {

// The separators the conversions use from now on, as the page finds them in the browser's
// language; the window reads them from the regional settings in the same way.
EMSCRIPTEN_KEEPALIVE void velmora_set_separators(int decimalSeparator, int thousandSeparator)
{
    // A language whose separator already means something in a number keeps the full stop.
    const auto decimal = static_cast<char16_t>(decimalSeparator);
    pageFields.m_settings.DecimalSeparator = calc::isUsableDecimalSeparator(decimal) ? decimal : u'.';
    pageFields.m_settings.ThousandSeparator = static_cast<char16_t>(thousandSeparator);
}

// The window as data: the design size and every panel with its title and controls, in
// keyboard focus order, start texts shown with the decimal separator in force.
EMSCRIPTEN_KEEPALIVE const char *velmora_panels()
{
    web::JsonWriter json;
    json.beginObject()
        .key("width").number(calc::kDesignClientWidth)
        .key("height").number(calc::kDesignClientHeight)
        .key("captionGap").number(calc::kLabeledEditCaptionGap)
        .key("panels").beginArray();
    for (const calc::PanelDef &panel : calc::panels()) {
        json.beginObject().key("name").string(panel.name).key("rect");
        writeRect(json, panel.rect);
        json.key("title").beginObject()
            .key("name").string(panel.title.name)
            .key("caption").string(panel.title.caption)
            .key("pointSize").number(panel.title.pointSize)
            .key("pixelHeight").number(panel.title.pixelHeight)
            .key("rect");
        writeRect(json, panel.title.rect);
        json.endObject().key("controls").beginArray();
        for (const calc::ControlDef &control : panel.controls) {
            json.beginObject()
                .key("name").string(control.name)
                .key("kind").string(kindName(control.kind))
                .key("rect");
            writeRect(json, control.rect);
            json.key("text").string(calc::startText(control, pageFields.m_settings.DecimalSeparator))
                .key("describes").string(control.describes)
                .key("caption").string(control.caption)
                .key("captionWidth").number(control.captionWidth)
                .key("captionHeight").number(control.captionHeight)
                .key("hint").string(control.hint)
                .key("captionHint").string(control.captionHint)
                .key("enabled").boolean(control.enabled)
                .key("statement").boolean(control.statement)
                .key("action").string(control.action)
                .key("key").string(control.key)
                .key("items").beginArray();
            for (std::u16string_view item : control.items)
                json.string(item);
            json.endArray().endObject();
        }
        json.endArray().endObject();
    }
    json.endArray().endObject();
    answer = json.take();
    return answer.c_str();
}

// Runs the action of a button (its `action` in the tables) on the page's fields. Gives null
// when it ran to its end, or {"error": the error box's text} when a step failed; the fields
// written before that step keep their new texts.
EMSCRIPTEN_KEEPALIVE const char *velmora_run_action(const char *command)
{
    const calc::ActionDef *action = calc::findAction(command);
    if (!action)
        return nullptr;
    try {
        action->run(pageFields, moduleVariables);
    } catch (const calc::ECalcError &error) {
        return failure(error);
    }
    return nullptr;
}

// The chip tools. Each optional text is null when not given. host: the index in i2cHosts().
EMSCRIPTEN_KEEPALIVE const char *velmora_decode(const char16_t *text, int textLength,
                                                const char16_t *registerText, int registerLength,
                                                const char16_t *address, int addressLength,
                                                const char16_t *shunt, int shuntLength, int host)
{
    calc::DecodeRequest request;
    request.settings = pageFields.m_settings;
    request.text = u16(text, textLength);
    request.registerText = optionalText(registerText, registerLength);
    request.addressText = optionalText(address, addressLength);
    request.shuntText = optionalText(shunt, shuntLength);
    request.host = calc::i2cHosts()[static_cast<std::size_t>(host)].host;
    try {
        return report(calc::decode(request));
    } catch (const calc::ECalcError &error) {
        return failure(error);
    }
}

EMSCRIPTEN_KEEPALIVE const char *velmora_reading(const char16_t *current, int currentLength,
                                                 const char16_t *bus, int busLength,
                                                 const char16_t *shunt, int shuntLength,
                                                 const char16_t *calibration, int calibrationLength)
{
    calc::ReadingRequest request;
    request.settings = pageFields.m_settings;
    request.current = u16(current, currentLength);
    request.bus = u16(bus, busLength);
    request.shunt = optionalText(shunt, shuntLength);
    request.calibration = optionalText(calibration, calibrationLength);
    try {
        return report(calc::modelReading(request));
    } catch (const calc::ECalcError &error) {
        return failure(error);
    }
}

// The hosts' names in the order velmora_decode takes them: ["webmite", ...].
EMSCRIPTEN_KEEPALIVE const char *velmora_hosts()
{
    web::JsonWriter json;
    json.beginArray();
    for (const calc::HostDef &host : calc::i2cHosts())
        json.string(host.name);
    json.endArray();
    answer = json.take();
    return answer.c_str();
}

// velmora-cli batch's protocol, for the node entry (velmora-batch.mjs).
EMSCRIPTEN_KEEPALIVE int velmora_usable_separator(int separator)
{
    return calc::isUsableDecimalSeparator(static_cast<char16_t>(separator)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void velmora_batch_defaults(int decimalSeparator, int thousandSeparator)
{
    batchDefaults.DecimalSeparator = static_cast<char16_t>(decimalSeparator);
    batchDefaults.ThousandSeparator = static_cast<char16_t>(thousandSeparator);
}

// One request line as bytes, without its line break, and its number from 1: the answer line.
EMSCRIPTEN_KEEPALIVE const char *velmora_batch_answer(const char *line, int length, int lineNumber)
{
    batch::BatchAnswer reply = batch::answerRequest(std::string_view(line, static_cast<std::size_t>(length)),
                                                    lineNumber, batchDefaults);
    batchFailed = reply.failed;
    answer = std::move(reply.json);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int velmora_batch_failed()
{
    return batchFailed ? 1 : 0;
}

} // extern "C"
