#include "helpfile/chmfile.h"
#include "calc/panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Velmora's own velmora.chm as the build leaves it next to the executable.
namespace {

std::string asText(const std::vector<unsigned char> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What a page shows for a caption: the caption with its markup characters escaped.
std::string asHtml(std::u16string_view text)
{
    std::string html;
    for (char16_t c : text) {
        if (c == u'&')
            html += "&amp;";
        else if (c == u'<')
            html += "&lt;";
        else
            html += char(c); // captions are ASCII
    }
    return html;
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "/pages/a.html" and "../b.png" give "/b.png"; fragments are dropped.
std::string resolve(const std::string &page, const std::string &link)
{
    std::string path = link.substr(0, link.find('#'));
    if (path.empty())
        return page;
    std::vector<std::string> parts;
    std::string folder = page.substr(0, page.rfind('/') + 1);
    for (std::string rest = folder + path; !rest.empty();) {
        const auto slash = rest.find('/');
        const std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string resolved;
    for (const std::string &part : parts)
        resolved += "/" + part;
    return resolved;
}

// A page's text as a reader sees it: tags dropped, the entities the pages use turned back.
std::string plainText(const std::string &html)
{
    std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
    const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&times;", "x"}, {"&micro;", "u"}, {"&hellip;", "..."}, {"&amp;", "&"}};
    for (const auto &[entity, character] : entities) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    }
    return text;
}

// A page's text with every run of blanks and line breaks as one blank, as it reads.
std::string readable(const std::string &html)
{
    return std::regex_replace(plainText(html), std::regex(R"(\s+)"), " ");
}

// The text of every <pre> block of a page: the BASIC listings.
std::vector<std::string> listings(const std::string &html)
{
    std::vector<std::string> found;
    const std::regex pre(R"(<pre>([\s\S]*?)</pre>)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pre); it != std::sregex_iterator(); ++it)
        found.push_back(plainText((*it)[1]));
    return found;
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A BASIC comment runs from an apostrophe outside a string to the end of the line.
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == '\'' && !quoted) {
                line.erase(i);
                break;
            }
        }
        lines.push_back(trimmed(line));
    }
    return lines;
}

// "Time per reading" as the table writes it: "0.28 ms", "about 1.08 s".
double seconds(const std::string &text)
{
    const std::regex time(R"((?:about )?([0-9.]+) (ms|s))");
    std::smatch match;
    if (!std::regex_match(text, match, time))
        return -1;
    return std::stod(match[1]) * (match[2] == "ms" ? 0.001 : 1.0);
}

int entryCode(std::string_view listName, const std::string &entry)
{
    for (const calc::PanelDef &panel : calc::panels()) {
        for (const calc::ControlDef &control : panel.controls) {
            if (control.name != listName)
                continue;
            for (std::size_t code = 0; code < control.items.size(); ++code) {
                if (asHtml(control.items[code]) == entry)
                    return int(code);
            }
        }
    }
    return -1;
}

class VelmoraHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_file.isOpen()) << VELMORA_HELP_CHM;
        for (const std::string &path : m_file.contentPaths()) {
            if (path.ends_with(".html")) {
                const auto bytes = m_file.read(path);
                ASSERT_TRUE(bytes) << path;
                m_pages[path] = asText(*bytes);
            }
        }
    }

    // The page whose heading is the panel's title.
    const std::string *pageFor(std::u16string_view title) const
    {
        const std::string heading = "<h1>" + trimmed(asHtml(title)) + "</h1>";
        for (const auto &[path, html] : m_pages) {
            if (html.find(heading) != std::string::npos)
                return &html;
        }
        return nullptr;
    }

    ChmFile m_file = ChmFile::load(VELMORA_HELP_CHM);
    std::map<std::string, std::string> m_pages;
};

TEST_F(VelmoraHelp, IsWrittenForEveryReaderOfCompiledHelp)
{
    std::ifstream in(VELMORA_HELP_CHM, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 0x28u);
    EXPECT_EQ(bytes[0x28], 0x11) << "the header byte chmcmd writes wrong must be corrected";
    EXPECT_FALSE(ChmFile::correctSecondHeaderGuid(bytes));
    EXPECT_EQ(m_file.defaultPage(), "/index.html");
    EXPECT_EQ(m_file.title(), "Velmora Help");
}

TEST_F(VelmoraHelp, EveryLinkImageAndStylesheetIsInTheFile)
{
    const std::regex reference(R"((?:href|src)\s*=\s*"([^"]*)\")", std::regex::icase);
    for (const auto &[path, html] : m_pages) {
        for (auto it = std::sregex_iterator(html.begin(), html.end(), reference);
             it != std::sregex_iterator(); ++it) {
            const std::string link = (*it)[1];
            if (link.starts_with("https:") || link.starts_with("http:") || link.starts_with("mailto:"))
                continue;
            EXPECT_TRUE(m_file.read(resolve(path, link))) << path << " links to " << link;
        }
    }
}

// Velmora's help window has no contents pane: a page that no link leads to from the first
// page cannot be found there.
TEST_F(VelmoraHelp, EveryPageCanBeReachedFromTheFirstPage)
{
    const std::regex pageLink(R"re(href\s*=\s*"([^"#:]*\.html)(?:#[^"]*)?")re", std::regex::icase);
    std::set<std::string> reached{m_file.defaultPage()};
    std::vector<std::string> toVisit{m_file.defaultPage()};
    while (!toVisit.empty()) {
        const std::string page = toVisit.back();
        toVisit.pop_back();
        const auto found = m_pages.find(page);
        if (found == m_pages.end())
            continue;
        const std::string &html = found->second;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), pageLink);
             it != std::sregex_iterator(); ++it) {
            const std::string target = resolve(page, (*it)[1]);
            if (reached.insert(target).second)
                toVisit.push_back(target);
        }
    }
    for (const auto &[path, html] : m_pages)
        EXPECT_TRUE(reached.contains(path)) << path << " is reached by no link from the first page";
}

// Other help readers list the contents file beside the pages.
TEST_F(VelmoraHelp, EveryContentsEntryIsInTheFile)
{
    const auto contents = m_file.read("velmora.hhc");
    ASSERT_TRUE(contents);
    const std::string hhc = asText(*contents);
    const std::regex entry(R"re(<param\s+name="Local"\s+value="([^"]*)")re", std::regex::icase);
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(hhc.begin(), hhc.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::string page = resolve("/", (*it)[1]);
        EXPECT_TRUE(m_pages.contains(page)) << "the contents list " << page << ", which is not in the file";
        listed.insert(page);
    }
    for (const auto &[path, html] : m_pages)
        EXPECT_TRUE(listed.contains(path)) << path << " is missing from the contents";
}

TEST_F(VelmoraHelp, EveryPanelHasAPageNamingAllItsControls)
{
    for (const calc::PanelDef &panel : calc::panels()) {
        const std::string *page = pageFor(panel.title.caption);
        ASSERT_TRUE(page) << "no page for " << panel.name;
        EXPECT_NE(page->find("<title>" + trimmed(asHtml(panel.title.caption)) + "</title>"), std::string::npos)
            << panel.name;
        for (const calc::ControlDef &control : panel.controls) {
            std::u16string_view caption;
            if (control.kind == calc::ControlKind::Label || control.kind == calc::ControlKind::Button)
                caption = control.text;
            else if (control.kind == calc::ControlKind::LabeledEdit)
                caption = control.caption;
            if (!caption.empty()) {
                EXPECT_NE(page->find(trimmed(asHtml(caption))), std::string::npos)
                    << panel.name << " page lacks " << control.name;
            }
            for (std::u16string_view item : control.items)
                EXPECT_NE(page->find(asHtml(item)), std::string::npos) << control.name << " entry";
        }
    }
}

// A program that checks MM.I2C after some transfers but not after others prints plausible
// numbers from a loose wire: WebMite goes on after a failed transfer, and a failed read still
// leaves bytes in the buffer. So a listing that checks any transfer checks every one, right
// after it, and a check inside a routine that takes the register names that register.
TEST_F(VelmoraHelp, ListingsThatCheckTransfersCheckEveryOne)
{
    const std::regex transfer(R"(^I2C2? (WRITE|READ)\b)", std::regex::icase);
    const std::regex routine(R"(^(SUB|FUNCTION) (\w+)\(([^)]*)\))", std::regex::icase);
    int checkedListings = 0;
    for (const auto &[path, html] : m_pages) {
        for (const std::string &listing : listings(html)) {
            if (listing.find("MM.I2C") == std::string::npos)
                continue;
            ++checkedListings;
            const std::vector<std::string> lines = linesOf(listing);
            // The routines that look at MM.I2C are the listing's checks.
            std::vector<std::string> checks;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::smatch match;
                if (!std::regex_search(lines[i], match, routine))
                    continue;
                for (std::size_t j = i + 1; j < lines.size() && !lines[j].starts_with("END " + match[1].str()); ++j) {
                    if (lines[j].find("MM.I2C") != std::string::npos) {
                        checks.push_back(match[2]);
                        break;
                    }
                }
            }
            std::vector<std::string> parameters;
            bool inCheck = false;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::smatch match;
                if (std::regex_search(lines[i], match, routine)) {
                    inCheck = std::find(checks.begin(), checks.end(), match[2].str()) != checks.end();
                    parameters.clear();
                    std::istringstream names(match[3].str());
                    for (std::string name; std::getline(names, name, ',');)
                        parameters.push_back(trimmed(name));
                    continue;
                }
                if (lines[i].starts_with("END SUB") || lines[i].starts_with("END FUNCTION")) {
                    inCheck = false;
                    parameters.clear();
                    continue;
                }
                if (inCheck || !std::regex_search(lines[i], transfer))
                    continue;
                std::size_t next = i + 1;
                while (next < lines.size() && lines[next].empty())
                    ++next;
                const std::string after = next < lines.size() ? lines[next] : std::string();
                bool checked = after.find("MM.I2C") != std::string::npos;
                for (const std::string &check : checks)
                    checked = checked || after.starts_with(check);
                EXPECT_TRUE(checked) << path << ": nothing checks MM.I2C after \"" << lines[i] << '"';
                for (const std::string &parameter : parameters) {
                    if (checked && !parameter.empty()) {
                        EXPECT_TRUE(std::regex_search(after, std::regex("\\b" + parameter + "\\b")))
                            << path << ": the check after \"" << lines[i] << "\" does not name " << parameter;
                    }
                }
            }
        }
    }
    EXPECT_GT(checkedListings, 0) << "the working program checks its transfers";
}

// Each suggested setting keeps its own rule: the time per reading is averaging x (bus time +
// shunt time), shorter than the time between reads it is meant for, and the statement writes
// the value that the four choices give.
TEST_F(VelmoraHelp, SuggestedConfigurationsKeepTheirOwnRule)
{
    const auto page = m_pages.find("/choosingconfiguration.html");
    ASSERT_NE(page, m_pages.end());
    const std::string &html = page->second;
    const auto table = html.find("<tr><th>For</th>");
    ASSERT_NE(table, std::string::npos);
    const std::string rows = html.substr(table, html.find("</table>", table) - table);
    const std::regex row(R"(<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td class="statement">([^<]*)</td></tr>)");
    int seen = 0;
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it, ++seen) {
        const std::string purpose = (*it)[1];
        const int averaging = std::stoi((*it)[2]), bus = std::stoi((*it)[3]), shunt = std::stoi((*it)[4]);
        const double perReading = averaging * (bus + shunt) * 1e-6;
        EXPECT_NEAR(seconds((*it)[5]), perReading, perReading * 0.01) << purpose;
        if (purpose.find("once a second") != std::string::npos) {
            EXPECT_LT(perReading, 1.0) << purpose << ": every reading should be new";
        }
        const int codes[] = {entryCode("ComboBox1", (*it)[2]), entryCode("ComboBox2", (*it)[3]),
                             entryCode("ComboBox3", (*it)[4])};
        ASSERT_GE(*std::min_element(std::begin(codes), std::end(codes)), 0) << purpose;
        const int value = 0x4000 + codes[0] * 512 + codes[1] * 64 + codes[2] * 8 + 7; // shunt and bus continuous
        char bytes[32];
        std::snprintf(bytes, sizeof bytes, "&amp;H%02X,&amp;H%02X", value >> 8, value & 0xFF);
        EXPECT_TRUE((*it)[6].str().ends_with(bytes)) << purpose << " writes " << (*it)[6] << ", not " << bytes;
    }
    EXPECT_GE(seen, 5);
}

// Where users went wrong following the pages: each row is what a page must (or must not)
// say, with why.
TEST_F(VelmoraHelp, PagesSayWhatReadersTrippedOver)
{
    struct Row {
        const char *page;
        const char *text;
        bool present;
        const char *why;
    };
    const Row rows[] = {
        {"/index.html", "/usr/share/velmora", true, "the help is also found in the installed folder"},
        {"/helpwindow.html", "/usr/share/velmora", true, "the help is also found in the installed folder"},
        {"/configuration.html", "same capitals", false, "the lists take an entry typed in any capitals"},
        {"/configuration.html", "shunt and bus cont and pressing", true, "the lists complete the start of an entry"},
        {"/fixedstep.html", "any multiplier", false, "the voltage correction keeps 7 decimals"},
        {"/fixedstep.html", "0.000025 with 0.5 displayed and 0.503 metered gives 2.52E-5", true,
         "where 7 decimals are too few"},
        // 0.00512 / (51 x 0.1) = 0.00100392...: the step of the page's own 0.1 ohm shunt.
        {"/fixedstep.html", "multiplier 0.0010039,", true, "the correction starts from the step in use"},
        {"/fixedstep.html", "multiplier 0.001,", false, "0.001 throws away 0.39 % of a 0.1 ohm shunt's step"},
        {"/program.html", "IN+", true, "the sense wires"},
        {"/program.html", "IN-", true, "the sense wires"},
        {"/program.html", "take the module's R100 off", true, "a module's own shunt in parallel reads low"},
        {"/program.html", "load's ground", true, "the bus reading needs a shared ground"},
        // 0.8192 A / 0.0010039 A: the current register's reach over a 0.1 ohm module's range.
        {"/program.html", "816 steps", true, "what a 1 mA step gives over a 0.1 ohm module's range"},
        {"/program.html", "819 steps", false, "816, not 819, steps of 0.0010039 A make 0.8192 A"},
        {"/program.html", "two steps worked out", false, "VoltStep is the default multiplier, worked out from nothing"},
        {"/program.html", "I2C2 READ", true, "a program on the second channel reads with I2C2 READ"},
        {"/webmite.html", "I2C2 READ", true, "a program on the second channel reads with I2C2 READ"},
        {"/program.html", "never from the Pico's VBUS (pin 40) or VSYS (pin 39)", true,
         "their 5 V would reach GP4 and GP5 through the module's pull-ups"},
        {"/program.html", "not the Pico's VBUS", true, "the module's VBUS pin is the bus voltage input"},
    };
    for (const Row &row : rows) {
        const auto page = m_pages.find(row.page);
        ASSERT_NE(page, m_pages.end()) << row.page;
        EXPECT_EQ(readable(page->second).find(row.text) != std::string::npos, row.present)
            << row.page << (row.present ? " lacks \"" : " still has \"") << row.text << "\": " << row.why;
    }
    // Help finds the installed help whatever the current folder, so no page sends the reader
    // into a folder before starting Velmora.
    const std::regex changeFolder(R"(\bcd [^ ]*velmora)");
    for (const auto &[path, html] : m_pages)
        EXPECT_FALSE(std::regex_search(readable(html), changeFolder)) << path;
}

} // namespace
