/*
 * Splits and matches console text without copying: every result is a string_view into the caller's
 * text and is valid only while that text lives. Trimming removes spaces only, not tabs.
 */
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

// ASCII-only upper-casing that does not depend on the C locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// A dot may continue a name but cannot start one.
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '.'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string upperCase(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += upper(c);
    return out;
}

std::vector<std::string_view> splitStatements(std::string_view line)
{
    std::vector<std::string_view> statements;
    bool quoted = false;
    std::size_t start = 0;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        // Quotes toggle, so an unmatched quote leaves the rest of the line quoted and its colons
        // and apostrophes inert.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\'')
            break;
        else if (!quoted && c == ':') {
            statements.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last statement is always pushed, so an empty line gives one empty statement and "a=1:"
    // gives {"a=1", ""}.
    statements.push_back(trimmed(line.substr(start, i - start)));
    return statements;
}

std::vector<std::string_view> splitArguments(std::string_view text)
{
    std::vector<std::string_view> arguments;
    text = trimmed(text);
    if (text.empty())
        return arguments;
    bool quoted = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets count only outside quotes, and a comma splits only at depth 0, so "f(1,2),3"
        // gives {"f(1,2)", "3"}.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0) {
            arguments.push_back(trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    // Only non-empty text reaches this point, but a trailing comma still adds an empty argument:
    // "1," gives {"1", ""}.
    arguments.push_back(trimmed(text.substr(start)));
    return arguments;
}

std::optional<std::string_view> afterKeyword(std::string_view text, std::string_view keyword)
{
    text = trimmed(text);
    if (text.size() < keyword.size())
        return std::nullopt;
    // The keyword must be given in upper case; only the text's letters are folded.
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (upper(text[i]) != keyword[i])
            return std::nullopt;
    // The name check applies only when the keyword ends in a name character, so afterKeyword("?x",
    // "?") gives "x".
    if (text.size() > keyword.size() && isNameChar(keyword.back()) && isNameChar(text[keyword.size()]))
        return std::nullopt;
    return trimmed(text.substr(keyword.size()));
}

} // namespace consoledouble
