#include "batch/actionrun.h"

#include <string>

#include "batch/requesterror.h"
#include "batch/texts.h"
#include "calc/dialogtext.h"
#include "calc/hostfields.h"
#include "calc/modulevariables.h"
#include "calc/number/errors.h"

namespace batch {

namespace {

const calc::InputDef *findInput(const calc::ActionDef &action, std::u16string_view option)
{
    for (const calc::InputDef &input : action.inputs)
        if (isName(option, input.option))
            return &input;
    return nullptr;
}

std::u16string quotedOptions(const calc::ActionDef &action)
{
    std::vector<std::u16string> options;
    for (const calc::InputDef &input : action.inputs)
        options.push_back(widened(input.option));
    return quotedList(options);
}

// A list option takes one of the list's entries, exactly as the list shows it.
int entryIndex(const calc::ControlDef &list, const std::u16string &option, const std::u16string &entry)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i] == entry)
            return static_cast<int>(i);
    throw RequestError{u"'" + entry + u"' is not an entry of --" + option + u"; valid entries: " + quotedEntries(list),
                       option};
}

// The panel as the action sees it, remembering the field it read last when nothing was read
// or written since: a number text failing then is that field's text.
class ReadTracker : public calc::Fields {
public:
    explicit ReadTracker(calc::Fields &panel) : m_panel(panel) {}

    std::u16string text(std::string_view name) const override
    {
        m_lastRead = name;
        return m_panel.text(name);
    }
    int itemIndex(std::string_view name) const override
    {
        m_lastRead.clear();
        return m_panel.itemIndex(name);
    }
    void setText(std::string_view name, const std::u16string &text) override
    {
        m_lastRead.clear();
        m_panel.setText(name, text);
    }
    const calc::TFormatSettings &formatSettings() const override { return m_panel.formatSettings(); }

    const std::string &lastRead() const { return m_lastRead; }

private:
    calc::Fields &m_panel;
    mutable std::string m_lastRead;
};

} // namespace

bool writesStatement(const calc::ActionDef &action)
{
    for (const std::string_view field : action.results)
        if (calc::holdsStatement(field))
            return true;
    return false;
}

std::u16string quotedEntries(const calc::ControlDef &list)
{
    std::vector<std::u16string> entries(list.items.begin(), list.items.end());
    return quotedList(entries);
}

namespace {

ActionOutcome runOnce(const ActionRequest &request)
{
    const calc::ActionDef &action = *request.action;
    ActionOutcome outcome{calc::MemoryFields(request.settings), {}, {}};
    // Start texts as the window shows them: a decimal one with the separator in force.
    for (const calc::InputDef &input : action.inputs)
        if (const calc::ControlDef *field = calc::findControl(input.field))
            outcome.fields.set(input.field, calc::startText(*field, request.settings.DecimalSeparator));
    for (const auto &[option, text] : request.options) {
        const calc::InputDef *input = findInput(action, option);
        if (!input)
            throw RequestError{u"unknown option '" + option + u"'; " + widened(action.command) + u" takes "
                                   + quotedOptions(action),
                               option};
        const calc::ControlDef *control = calc::findControl(input->field);
        if (control && control->kind == calc::ControlKind::ComboBox)
            outcome.fields.select(input->field, entryIndex(*control, option, text));
        else
            outcome.fields.set(input->field, text);
    }

    calc::ModuleVariables vars;
    calc::HostFields host(outcome.fields, request.host);
    ReadTracker panel(host);
    try {
        action.run(panel, vars);
    } catch (const calc::ECalcError &e) {
        outcome.error = calc::DialogText(e.message());
        if (dynamic_cast<const calc::ENumberTextError *>(&e))
            for (const calc::InputDef &input : action.inputs)
                if (input.field == panel.lastRead())
                    outcome.option = widened(input.option);
    }
    return outcome;
}

// The one entry text that makes a run fail: with that entry alone set to a text that works
// (its start text, or 1 where the field starts empty) the action runs to its end, and with
// any other entry set so it still fails. Nothing when no one entry is the cause: when setting
// either of two would do, or neither.
std::optional<std::u16string> soleCause(const ActionRequest &request)
{
    std::optional<std::u16string> cause;
    int causes = 0;
    for (const calc::InputDef &input : request.action->inputs) {
        const calc::ControlDef *control = calc::findControl(input.field);
        if (!control || control->kind == calc::ControlKind::ComboBox)
            continue;
        const std::u16string option = widened(input.option);
        std::u16string working = calc::startText(*control, request.settings.DecimalSeparator);
        if (working.empty())
            working = u"1";
        ActionRequest trial = request;
        std::erase_if(trial.options, [&](const auto &given) { return given.first == option; });
        trial.options.emplace_back(option, working);
        if (!runOnce(trial).error) {
            ++causes;
            cause = option;
        }
    }
    return causes == 1 ? cause : std::nullopt;
}

} // namespace

ActionOutcome runAction(const ActionRequest &request)
{
    ActionOutcome outcome = runOnce(request);
    if (outcome.error && !outcome.option)
        outcome.option = soleCause(request);
    return outcome;
}

} // namespace batch
