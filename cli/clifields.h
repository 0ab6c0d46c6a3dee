#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/fields.h"

// The fields of one panel run from the command line: texts start as the panel's start
// texts, options replace them, and every write is kept in order for printing.
class CliFields : public calc::Fields {
public:
    void setInput(std::string_view name, std::u16string text);
    void selectIndex(std::string_view name, int index);

    std::u16string text(std::string_view name) const override;
    int itemIndex(std::string_view name) const override;
    void setText(std::string_view name, const std::u16string &text) override;

    const std::vector<std::pair<std::string, std::u16string>> &written() const { return m_written; }

private:
    std::map<std::string, std::u16string, std::less<>> m_inputs;
    std::map<std::string, int, std::less<>> m_indices;
    std::vector<std::pair<std::string, std::u16string>> m_written;
};
