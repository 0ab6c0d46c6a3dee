#include "calc/memoryfields.h"

#include <algorithm>

#include "calc/panels.h"

namespace calc {

MemoryFields::MemoryFields(TFormatSettings settings)
    : m_settings(settings)
{
    for (const PanelDef &panel : panels())
        for (const ControlDef &control : panel.controls)
            if (control.kind != ControlKind::Label && control.kind != ControlKind::Button)
                m_texts.emplace(std::string(control.name), startText(control, m_settings.DecimalSeparator));
}

MemoryFields &MemoryFields::set(std::string_view name, std::u16string text)
{
    m_texts.insert_or_assign(std::string(name), std::move(text));
    return *this;
}

MemoryFields &MemoryFields::select(std::string_view name, int index)
{
    m_indices.insert_or_assign(std::string(name), index);
    return *this;
}

std::u16string MemoryFields::text(std::string_view name) const
{
    m_reads.emplace_back(name);
    return current(name);
}

int MemoryFields::itemIndex(std::string_view name) const
{
    m_reads.emplace_back(name);
    const auto it = m_indices.find(name);
    return it == m_indices.end() ? -1 : it->second;
}

void MemoryFields::setText(std::string_view name, const std::u16string &text)
{
    m_texts.insert_or_assign(std::string(name), text);
    m_writes.emplace_back(std::string(name), text);
}

std::u16string MemoryFields::current(std::string_view name) const
{
    const auto it = m_texts.find(name);
    return it == m_texts.end() ? std::u16string() : it->second;
}

bool MemoryFields::wasWritten(std::string_view name) const
{
    return std::any_of(m_writes.begin(), m_writes.end(),
                       [&](const auto &write) { return write.first == name; });
}

std::vector<std::string> MemoryFields::writtenNames() const
{
    std::vector<std::string> names;
    for (const auto &write : m_writes)
        names.push_back(write.first);
    return names;
}

} // namespace calc
