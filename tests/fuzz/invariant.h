#pragma once

#include <string_view>

// Ends the run at once when an invariant does not hold, naming it and the text it was about,
// so the fuzzer keeps the input that broke it.
void require(bool holds, std::string_view invariant, std::u16string_view subject = {});
