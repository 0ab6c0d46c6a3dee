#include "tests/fuzz/invariant.h"

#include <cstdio>
#include <string>

#include "tests/support/testtext.h"

void require(bool holds, std::string_view invariant, std::u16string_view subject)
{
    if (holds)
        return;
    const std::string text = readable(subject);
    std::fprintf(stderr, "invariant broken: %.*s\n  subject: \"%s\"\n", int(invariant.size()),
                 invariant.data(), text.c_str());
    __builtin_trap();
}
