/*
 * Implements calc::Fields over in-memory maps for tests. The constructor fills each control's text
 * from the panel tables. Tests then use set and select to arrange the inputs. The text and
 * itemIndex overrides answer reads and log every name read, and setText replaces the text and
 * appends the name and text to a write log. Afterwards, at, writes, reads and writtenNames show
 * which fields an action read and wrote, and in what order.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/fields.h"
#include "calc/panels.h"

// A panel stand-in for the tests: every field starts with its start text from the panel
// tables, inputs can be set, and every write is recorded in order.
class RecordingFields : public calc::Fields {
public:
    RecordingFields()
    {
        for (const calc::PanelDef &panel : calc::panels())
            for (const calc::ControlDef &control : panel.controls)
                m_texts[std::string(control.name)] = std::u16string(control.text);
    }

    RecordingFields &set(const std::string &name, std::u16string text)
    {
        m_texts[name] = std::move(text);
        return *this;
    }
    RecordingFields &select(const std::string &name, int index)
    {
        m_indices[name] = index;
        return *this;
    }

    std::u16string text(std::string_view name) const override
    {
        m_reads.emplace_back(name);
        const auto it = m_texts.find(std::string(name));
        // An unknown name reads as an empty text, and find adds no entry for it.
        return it == m_texts.end() ? std::u16string() : it->second;
    }
    int itemIndex(std::string_view name) const override
    {
        m_reads.emplace_back(name);
        const auto it = m_indices.find(std::string(name));
        // A name that was never selected answers -1.
        return it == m_indices.end() ? -1 : it->second;
    }
    void setText(std::string_view name, const std::u16string &text) override
    {
        // The stored text is replaced too, so a later read in the same action sees the value just
        // written.
        m_texts[std::string(name)] = text;
        m_writes.emplace_back(std::string(name), text);
    }

    // std::map::at throws std::out_of_range for a name that has no text.
    const std::u16string &at(const std::string &name) const { return m_texts.at(name); }
    const std::vector<std::pair<std::string, std::u16string>> &writes() const { return m_writes; }
    const std::vector<std::string> &reads() const { return m_reads; }
    std::vector<std::string> writtenNames() const
    {
        std::vector<std::string> names;
        for (const auto &write : m_writes)
            names.push_back(write.first);
        return names;
    }

private:
    std::map<std::string, std::u16string> m_texts;
    std::map<std::string, int> m_indices;
    std::vector<std::pair<std::string, std::u16string>> m_writes;
    // This is mutable because the const read overrides append to it.
    mutable std::vector<std::string> m_reads;
};
