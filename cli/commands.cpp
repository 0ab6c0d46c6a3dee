#include "cli/commands.h"

#include <array>

namespace {

constexpr std::array<OptionDef, 2> kCalibration{{
    {"shunt", "Edit2", "Shunt resistance in ohms."},
    {"address", "Edit14", "The chip's I2C address as BASIC text."},
}};

constexpr std::array<OptionDef, 5> kConfiguration{{
    {"averaging", "ComboBox1", "Number of samples averaged."},
    {"bus-time", "ComboBox2", "Bus voltage conversion time in microseconds."},
    {"shunt-time", "ComboBox3", "Shunt voltage conversion time in microseconds."},
    {"mode", "ComboBox4", "Operating mode."},
    {"address", "Edit14", "The chip's I2C address as BASIC text (the calibration panel's field)."},
}};

constexpr std::array<OptionDef, 4> kCurrentCorrection{{
    {"old", "LabeledEdit8", "The calibration bytes the BASIC program writes now, as \"&H08,&H00\"."},
    {"address", "LabeledEdit9", "The chip's I2C address as BASIC text."},
    {"displayed", "LabeledEdit1", "Current in amperes as the BASIC program displays it."},
    {"metered", "LabeledEdit2", "Current in amperes as an ammeter shows it."},
}};

constexpr std::array<OptionDef, 3> kVoltageCorrection{{
    {"multiplier", "LabeledEdit7", "Voltage multiplier the BASIC program uses now."},
    {"displayed", "LabeledEdit3", "Voltage as the BASIC program displays it."},
    {"metered", "LabeledEdit4", "Voltage as a voltmeter shows it."},
}};

constexpr std::array<OptionDef, 2> kShuntResistance{{
    {"current", "Edit6", "Rated current in amperes."},
    {"millivolts", "Edit7", "Voltage drop at the rated current in millivolts."},
}};

constexpr std::array<OptionDef, 2> kShuntCurrent{{
    {"millivolts", "Edit9", "Voltage across the shunt in millivolts."},
    {"ohms", "Edit10", "Shunt resistance in ohms."},
}};

constexpr std::array<CommandDef, 6> kCommands{{
    {"calibration", "Calibration register from the shunt resistance.", kCalibration},
    {"configuration", "Configuration register from averaging, conversion times and mode.", kConfiguration},
    {"current-correction", "Corrected calibration from displayed and metered current.", kCurrentCorrection},
    {"voltage-correction", "Corrected voltage multiplier from displayed and metered voltage.", kVoltageCorrection},
    {"shunt-resistance", "Shunt resistance from rated current and voltage drop.", kShuntResistance},
    {"shunt-current", "Current from the voltage across a shunt and its resistance.", kShuntCurrent},
}};

} // namespace

std::span<const CommandDef> commands() { return kCommands; }

const CommandDef *findCommand(std::string_view command)
{
    for (const CommandDef &def : kCommands)
        if (def.command == command)
            return &def;
    return nullptr;
}
