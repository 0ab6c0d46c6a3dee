#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/fields.h"
#include "tests/fuzz/fuzzinput.h"

// A panel whose entries come from the fuzzer: the first time an action reads a field, the
// field takes the next line of the input (a list takes the next index byte), and keeps it.
// Every read and write is recorded in order; a written text is what later reads see.
class FuzzFields : public calc::Fields {
public:
    explicit FuzzFields(FuzzInput &input);

    std::u16string text(std::string_view name) const override;
    int itemIndex(std::string_view name) const override;
    void setText(std::string_view name, const std::u16string &text) override;

    // The text a field holds now; empty when the action never touched it.
    std::u16string current(const std::string &name) const;
    // The index a list gave; -1 when the action never asked.
    int index(const std::string &name) const;
    const std::vector<std::string> &reads() const { return m_reads; }
    const std::vector<std::pair<std::string, std::u16string>> &writes() const { return m_writes; }

private:
    FuzzInput &m_input;
    mutable std::map<std::string, std::u16string, std::less<>> m_texts;
    mutable std::map<std::string, int, std::less<>> m_indices;
    mutable std::vector<std::string> m_reads;
    std::vector<std::pair<std::string, std::u16string>> m_writes;
};
