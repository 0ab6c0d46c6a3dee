#include "calc/actions.h"

#include <array>

#include "calc/calibration.h"

namespace calc {
namespace {

constexpr std::array<ActionDef, 1> kActions{{
    {"calibration", "ColorButton4Click", ColorButton4Click},
}};

} // namespace

std::span<const ActionDef> actions() { return kActions; }

const ActionDef *findAction(std::string_view command)
{
    for (const ActionDef &action : kActions)
        if (action.command == command)
            return &action;
    return nullptr;
}

} // namespace calc
