#pragma once

#include <string>
#include <string_view>

#include "calc/number/formatsettings.h"

namespace calc {

// What an action sees of its panel: texts read at the moment they are asked for, and
// result texts written one at a time, so a failing step leaves earlier writes in place.
// The window, velmora-cli and the tests each implement it. Fields are named by their
// object names ("Edit2", "LabeledEdit9", "ComboBox1").
class Fields {
public:
    virtual ~Fields() = default;
    virtual std::u16string text(std::string_view name) const = 0;
    // Selected entry of a list, -1 when nothing is selected.
    virtual int itemIndex(std::string_view name) const = 0;
    virtual void setText(std::string_view name, const std::u16string &text) = 0;
    // The separators the action reads and writes its numbers with.
    virtual const TFormatSettings &formatSettings() const = 0;
};

} // namespace calc
