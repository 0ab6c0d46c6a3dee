// Every velmora-cli example on the help pages, run against the built program: a page says
// only what the program does. Two forms are examples:
//   <p class="statement">velmora-cli ARGUMENTS</p> followed by <pre class="statement">TEXT</pre>,
//     TEXT being what the program shows, its output and then its messages (exit status 0 when
//     there is none but notes, 1 when there is);
//   <table class="examples" data-command="COMMAND"> with rows <td>INPUT</td><td>MESSAGE</td>,
//     INPUT being the command's text (the cell's data-text when the cell describes it instead,
//     as for a tab) and MESSAGE what the program says of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/runcli.h"

namespace {

struct Example {
    std::string page;
    std::vector<std::string> arguments;
    std::string shown;
};

std::string appendUtf8(std::string out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The text a browser shows for HTML source without tags: the entities the pages use decoded.
std::string unescaped(const std::string &html)
{
    static const std::pair<std::string, unsigned long> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"micro", 0xB5},
        {"plusmn", 0xB1}, {"times", 0xD7}, {"minus", 0x2212}, {"nbsp", 0xA0}};
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const std::size_t end = html[i] == '&' ? html.find(';', i) : std::string::npos;
        if (end == std::string::npos) {
            out += html[i];
            continue;
        }
        const std::string name = html.substr(i + 1, end - i - 1);
        unsigned long code = 0;
        if (!name.empty() && name[0] == '#')
            code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X') ? std::stoul(name.substr(2), nullptr, 16)
                                                                          : std::stoul(name.substr(1));
        for (const auto &[entity, value] : kNamed)
            if (entity == name)
                code = value;
        EXPECT_NE(code, 0u) << "an entity the examples do not know: &" << name << ';';
        out = appendUtf8(out, code);
        i = end;
    }
    return out;
}

std::string withoutTags(const std::string &html) { return unescaped(std::regex_replace(html, std::regex("<[^>]*>"), "")); }

// A command line as a shell splits it: blanks separate, quotes keep blanks and are dropped.
std::vector<std::string> shellWords(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// The dialog's rule for a message: a full stop is added after a character above it.
std::string asShown(const std::string &message)
{
    return "velmora-cli: " + message + (static_cast<unsigned char>(message.back()) > '.' ? "." : "") + '\n';
}

std::vector<Example> examplesOf(const std::filesystem::path &page)
{
    const std::string html = readWhole(page.string());
    const std::string name = page.filename().string();
    std::vector<Example> examples;

    static const std::regex command(R"re(<p class="statement">velmora-cli ([^<]*)</p>\s*<pre class="statement">([^<]*)</pre>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), command); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> arguments = shellWords(unescaped((*it)[1]));
        examples.push_back({name, arguments, unescaped((*it)[2]) + '\n'});
    }

    static const std::regex table(R"re(<table class="examples" data-command="([^"]*)"[^>]*>([\s\S]*?)</table>)re");
    static const std::regex row(R"re(<tr><td([^>]*)>([\s\S]*?)</td><td>([\s\S]*?)</td></tr>)re");
    static const std::regex dataText(R"re(data-text="([^"]*)")re");
    for (auto t = std::sregex_iterator(html.begin(), html.end(), table); t != std::sregex_iterator(); ++t) {
        const std::string rows = (*t)[2];
        for (auto r = std::sregex_iterator(rows.begin(), rows.end(), row); r != std::sregex_iterator(); ++r) {
            const std::string attributes = (*r)[1];
            std::smatch given;
            const std::string input = std::regex_search(attributes, given, dataText) ? unescaped(given[1])
                                                                                      : withoutTags((*r)[2]);
            examples.push_back({name, {(*t)[1], input}, asShown(withoutTags((*r)[3]))});
        }
    }
    return examples;
}

TEST(HelpExamples, EveryExampleIsWhatTheProgramShows)
{
    std::vector<Example> examples;
    for (const auto &entry : std::filesystem::directory_iterator(VELMORA_HELP_SOURCE_DIR))
        if (entry.path().extension() == ".html")
            for (Example &example : examplesOf(entry.path()))
                examples.push_back(std::move(example));

    // The chip tools' pages show examples in these forms, so a change of markup that hid them
    // from this test would fail here.
    for (const std::string page : {"reading.html", "decode.html", "hosts.html", "chip.html"})
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(), [&](const Example &e) { return e.page == page; }))
            << page;

    for (const Example &example : examples) {
        const CliResult result = runCli(example.arguments);
        std::string line = example.page + ':';
        for (const std::string &argument : example.arguments)
            line += " [" + argument + ']';
        EXPECT_EQ(result.out + result.err, example.shown) << line;
        bool failed = false;
        std::istringstream messages(result.err);
        for (std::string message; std::getline(messages, message);)
            failed |= !message.starts_with("velmora-cli: note: ");
        EXPECT_EQ(result.exitCode, failed ? 1 : 0) << line;
    }
}

} // namespace
