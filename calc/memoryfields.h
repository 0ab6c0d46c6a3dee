#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/fields.h"

namespace calc {

// A panel held in memory, for velmora-cli, the tests and the fuzz targets: every field starts
// with its start text from the panel tables, written with the settings' separator as the window shows it and every list with nothing selected; inputs can
// be set; every read and every write is recorded in order, and a written text is what later
// reads see.
class MemoryFields : public Fields {
public:
    explicit MemoryFields(TFormatSettings settings = {});

    MemoryFields &set(std::string_view name, std::u16string text);
    MemoryFields &select(std::string_view name, int index);

    std::u16string text(std::string_view name) const override;
    int itemIndex(std::string_view name) const override;
    void setText(std::string_view name, const std::u16string &text) override;
    const TFormatSettings &formatSettings() const override { return m_settings; }

    // The text a field holds now; empty for a name no panel has.
    std::u16string current(std::string_view name) const;
    bool wasWritten(std::string_view name) const;

    const std::vector<std::pair<std::string, std::u16string>> &writes() const { return m_writes; }
    const std::vector<std::string> &reads() const { return m_reads; }
    std::vector<std::string> writtenNames() const;

private:
    TFormatSettings m_settings;
    std::map<std::string, std::u16string, std::less<>> m_texts;
    std::map<std::string, int, std::less<>> m_indices;
    std::vector<std::pair<std::string, std::u16string>> m_writes;
    mutable std::vector<std::string> m_reads;
};

} // namespace calc
