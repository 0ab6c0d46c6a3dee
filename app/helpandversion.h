#pragma once

#include <optional>

// velmora takes two arguments of its own, --help (-h) and --version (-v), given first and
// alone; it answers them on standard output before anything needs a display, so they work
// over ssh and in scripts. The exit status when one was asked for: 0, 2 for an argument after
// it, 1 when standard output cannot be written; nothing when the window is to start, with
// every argument left to Qt, which takes its own (-platform, -style, ...).
std::optional<int> answerHelpOrVersion(int argc, char *argv[]);
