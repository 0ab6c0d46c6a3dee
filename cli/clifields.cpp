#include "cli/clifields.h"

#include "calc/panels.h"

void CliFields::setInput(std::string_view name, std::u16string text)
{
    m_inputs[std::string(name)] = std::move(text);
}

void CliFields::selectIndex(std::string_view name, int index)
{
    m_indices[std::string(name)] = index;
}

std::u16string CliFields::text(std::string_view name) const
{
    if (const auto it = m_inputs.find(name); it != m_inputs.end())
        return it->second;
    for (auto it = m_written.rbegin(); it != m_written.rend(); ++it)
        if (it->first == name)
            return it->second;
    const calc::ControlDef *control = calc::findControl(name);
    return control ? std::u16string(control->text) : std::u16string();
}

int CliFields::itemIndex(std::string_view name) const
{
    const auto it = m_indices.find(name);
    return it == m_indices.end() ? -1 : it->second;
}

void CliFields::setText(std::string_view name, const std::u16string &text)
{
    m_inputs.erase(std::string(name));
    m_written.emplace_back(std::string(name), text);
}
