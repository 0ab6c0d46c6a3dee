#include "calc/actions.h"

#include <array>

#include "calc/calibration.h"
#include "calc/configuration.h"
#include "calc/currentcorrection.h"
#include "calc/shuntcurrent.h"
#include "calc/shuntresistance.h"
#include "calc/voltagecorrection.h"

namespace calc {
namespace {

constexpr std::array<ActionDef, 6> kActions{{
    {"calibration", "ColorButton4Click", ColorButton4Click},
    {"configuration", "ColorButton5Click", ColorButton5Click},
    {"current-correction", "ColorButton1Click", ColorButton1Click},
    {"voltage-correction", "ColorButton6Click", ColorButton6Click},
    {"shunt-resistance", "Button2Click", Button2Click},
    {"shunt-current", "Button3Click", Button3Click},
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
