#include "batch/actionrun.h"

#include <string>

#include "batch/requesterror.h"
#include "batch/texts.h"
#include "calc/actionrun.h"
#include "calc/modulevariables.h"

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

ActionOutcome runAction(const ActionRequest &request)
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
    if (const auto failure = calc::runAction(action, outcome.fields, vars, request.host)) {
        outcome.error = failure->text;
        for (const calc::InputDef &input : action.inputs)
            if (input.field == failure->field)
                outcome.option = widened(input.option);
    }
    return outcome;
}

} // namespace batch
