#include "calc/actionrun.h"

#include "calc/dialogtext.h"
#include "calc/hostfields.h"
#include "calc/number/errors.h"

namespace calc {

std::optional<ActionFailure> runAction(const ActionDef &action, Fields &panel, ModuleVariables &vars, I2CHost host)
{
    HostFields forHost(panel, host);
    try {
        action.run(forHost, vars);
    } catch (const ECalcError &failure) {
        return ActionFailure{DialogText(failure.message()), failure.field()};
    }
    return std::nullopt;
}

} // namespace calc
