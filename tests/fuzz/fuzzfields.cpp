#include "tests/fuzz/fuzzfields.h"

#include "calc/panels.h"

FuzzFields::FuzzFields(const calc::ActionDef &action, FuzzInput &input)
    : calc::MemoryFields(input.settings())
{
    for (const calc::InputDef &entry : action.inputs) {
        const calc::ControlDef *control = calc::findControl(entry.field);
        if (control && control->kind == calc::ControlKind::ComboBox) {
            const int index = input.listIndex();
            select(entry.field, index);
            m_given.emplace(entry.field, index);
        } else {
            set(entry.field, input.line());
        }
    }
}

int FuzzFields::index(std::string_view name) const
{
    const auto it = m_given.find(name);
    return it == m_given.end() ? -1 : it->second;
}
