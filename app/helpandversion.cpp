#include "app/helpandversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr const char *kHelp =
    "Usage: velmora [--help | --version]\n"
    "Opens Velmora's window: six calculators for a TI INA226 current and power monitor driven\n"
    "over I2C by a Pico W running WebMite BASIC. It needs a display (DISPLAY or WAYLAND_DISPLAY);\n"
    "velmora-cli runs the same calculators without one.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help.\n"
    "  -v, --version  Show the version.\n";

int print(const char *text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "velmora: cannot write to standard output: %s\n", std::strerror(errno));
    return kFailed;
}

} // namespace

std::optional<int> answerHelpOrVersion(int argc, char *argv[])
{
    if (argc < 2)
        return std::nullopt;
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    const bool version = first == "--version" || first == "-v";
    if (!help && !version)
        return std::nullopt;
    if (argc > 2) {
        std::fprintf(stderr, "velmora: unexpected argument '%s'\nTry 'velmora --help'.\n", argv[2]);
        return kUsageError;
    }
    return print(help ? kHelp : "velmora " VELMORA_VERSION "\n");
}
