#pragma once

#include "calc/fields.h"
#include "calc/ina226/i2chosts.h"

namespace calc {

// A panel whose statement results are written for another I2C host: every text an action
// writes into a field that holds a statement (Edit5, Edit15, LabeledEdit5) goes on as
// statementForHost gives it, the other texts as they are. When the statement cannot be
// written for the host, that write fails like any failing step, with readStatement's
// message, and the field keeps its text.
class HostFields : public Fields {
public:
    HostFields(Fields &panel, I2CHost host) : m_panel(panel), m_host(host) {}

    std::u16string text(std::string_view name) const override { return m_panel.text(name); }
    int itemIndex(std::string_view name) const override { return m_panel.itemIndex(name); }
    void setText(std::string_view name, const std::u16string &text) override;
    const TFormatSettings &formatSettings() const override { return m_panel.formatSettings(); }

private:
    Fields &m_panel;
    I2CHost m_host;
};

} // namespace calc
