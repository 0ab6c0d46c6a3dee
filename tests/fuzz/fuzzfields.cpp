#include "tests/fuzz/fuzzfields.h"

FuzzFields::FuzzFields(FuzzInput &input)
    : m_input(input)
{
}

std::u16string FuzzFields::text(std::string_view name) const
{
    m_reads.emplace_back(name);
    auto it = m_texts.find(name);
    if (it == m_texts.end())
        it = m_texts.emplace(std::string(name), m_input.line()).first;
    return it->second;
}

int FuzzFields::itemIndex(std::string_view name) const
{
    m_reads.emplace_back(name);
    auto it = m_indices.find(name);
    if (it == m_indices.end())
        it = m_indices.emplace(std::string(name), m_input.listIndex()).first;
    return it->second;
}

void FuzzFields::setText(std::string_view name, const std::u16string &text)
{
    m_texts[std::string(name)] = text;
    m_writes.emplace_back(std::string(name), text);
}

std::u16string FuzzFields::current(const std::string &name) const
{
    const auto it = m_texts.find(name);
    return it == m_texts.end() ? std::u16string() : it->second;
}

int FuzzFields::index(const std::string &name) const
{
    const auto it = m_indices.find(name);
    return it == m_indices.end() ? -1 : it->second;
}
