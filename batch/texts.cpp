/*
 * Helpers that compare ASCII names with UTF-16 texts and join names for messages; widened copies
 * each byte into one unit.
 */
#include "batch/texts.h"

namespace batch {

std::u16string widened(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

bool isName(std::u16string_view text, std::string_view ascii)
{
    return text == widened(ascii);
}

std::u16string quotedList(std::span<const std::u16string> names)
{
    std::u16string list;
    for (const std::u16string &name : names) {
        if (!list.empty())
            list += u", ";
        // Example: after u"1" the list is "\"1\"", and u"4" then makes it "\"1\", \"4\"".
        list += u'"' + name + u'"';
    }
    return list;
}

} // namespace batch
