#include "cli/actionrun.h"

#include <QStringList>

#include <string>

#include "calc/dialogtext.h"
#include "calc/number/errors.h"
#include "calc/hostfields.h"
#include "calc/modulevariables.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

namespace {

const calc::InputDef *findInput(const calc::ActionDef &action, const QString &option)
{
    for (const calc::InputDef &input : action.inputs)
        if (toQString(input.option) == option)
            return &input;
    return nullptr;
}

QString quotedOptions(const calc::ActionDef &action)
{
    QStringList options;
    for (const calc::InputDef &input : action.inputs)
        options << '"' + toQString(input.option) + '"';
    return options.join(", ");
}

// A list option takes one of the list's entries, exactly as the list shows it.
int entryIndex(const calc::ControlDef &list, const QString &option, const QString &entry)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (toQString(list.items[i]) == entry)
            return static_cast<int>(i);
    throw UsageError{QString("'%1' is not an entry of --%2; valid entries: %3")
                         .arg(entry, option, quotedEntries(list)),
                     {}, option};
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

QString quotedEntries(const calc::ControlDef &list)
{
    QStringList entries;
    for (const std::u16string_view item : list.items)
        entries << '"' + toQString(item) + '"';
    return entries.join(", ");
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
            throw UsageError{QString("unknown option '%1'; %2 takes %3")
                                 .arg(option, toQString(action.command), quotedOptions(action)),
                             {}, option};
        const calc::ControlDef *control = calc::findControl(input->field);
        if (control && control->kind == calc::ControlKind::ComboBox)
            outcome.fields.select(input->field, entryIndex(*control, option, text));
        else
            outcome.fields.set(input->field, toUtf16(text));
    }

    calc::ModuleVariables vars;
    calc::HostFields host(outcome.fields, request.host);
    ReadTracker panel(host);
    try {
        action.run(panel, vars);
    } catch (const calc::ECalcError &e) {
        outcome.error = toQString(calc::DialogText(e.message()));
        if (dynamic_cast<const calc::ENumberTextError *>(&e))
            for (const calc::InputDef &input : action.inputs)
                if (input.field == panel.lastRead())
                    outcome.option = toQString(input.option);
    }
    return outcome;
}
