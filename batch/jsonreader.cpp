#include "batch/jsonreader.h"

#include <algorithm>
#include <cstdint>

namespace batch {

namespace {

// Deeper arrays and objects are refused rather than read by ever deeper recursion.
constexpr int kNestingLimit = 1024;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence at `pos`, which it passes; nothing for a sequence that
// is cut short, overlong, a surrogate or beyond U+10FFFF (noncharacters are taken).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t smallest;
    char32_t point;
    if (lead < 0xC2) {
        return std::nullopt; // a continuation byte, or the lead of an overlong pair
    } else if (lead < 0xE0) {
        length = 2;
        smallest = 0x80;
        point = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        smallest = 0x800;
        point = lead & 0x0F;
    } else if (lead < 0xF5) {
        length = 4;
        smallest = 0x10000;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() - pos < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte))
            return std::nullopt;
        point = point << 6 | (byte & 0x3F);
    }
    if (point < smallest || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
        return std::nullopt;
    pos += length;
    return point;
}

void appendCodePoint(std::u16string &out, char32_t point)
{
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
    } else {
        out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits of factor x 2^twos x 5^fives, most significant first.
std::string decimalDigits(std::uint64_t factor, int twos, int fives)
{
    std::vector<int> digits; // least significant first
    for (; factor > 0; factor /= 10)
        digits.push_back(static_cast<int>(factor % 10));
    const auto multiply = [&](int by) {
        int carry = 0;
        for (int &digit : digits) {
            const int product = digit * by + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry > 0; carry /= 10)
            digits.push_back(carry % 10);
    };
    for (int i = 0; i < twos; ++i)
        multiply(2);
    for (int i = 0; i < fives; ++i)
        multiply(5);
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text += static_cast<char>('0' + *it);
    return text;
}

// -1, 0 or 1 as the significand a (digits from the first nonzero one) is below, at or above
// the significand b, both with the decimal point at the same place: lexicographically, a
// missing digit counting as 0.
int compareSignificands(std::string_view a, std::string_view b)
{
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const char x = i < a.size() ? a[i] : '0';
        const char y = i < b.size() ? b[i] : '0';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Whether a number as JSON writes it converts to a double: its form complete (a digit before
// or after the point, digits after an exponent letter), its value not so large that it
// rounds to infinity and not so small that it rounds to 0 unless it is 0.
//   "1.", ".5", "-0" and "1e-320" convert; ".", "1e", ".e5", "1e400" and "1e-400" do not.
bool convertsToDouble(std::string_view number)
{
    std::size_t i = 0;
    if (i < number.size() && number[i] == '-')
        ++i;
    std::string significand; // from the first nonzero digit
    long long pointAt = 0;   // the decimal point's place, counted from the significand's start
    bool anyDigit = false;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        anyDigit = true;
        if (!significand.empty() || number[i] != '0')
            significand += number[i];
    }
    pointAt = static_cast<long long>(significand.size());
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && isDigit(number[i]); ++i) {
            anyDigit = true;
            if (!significand.empty() || number[i] != '0')
                significand += number[i];
            else
                --pointAt;
        }
    }
    if (!anyDigit)
        return false;
    if (i < number.size()) { // an exponent letter
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        if (i == number.size())
            return false;
        // Held far beyond any value's range: a line long enough to bring it back is no input.
        constexpr long long kExponentCap = 1'000'000'000;
        long long exponent = 0;
        for (; i < number.size(); ++i)
            exponent = std::min(kExponentCap, exponent * 10 + (number[i] - '0'));
        pointAt += negative ? -exponent : exponent;
    }
    if (significand.empty())
        return true; // zero
    // The value lies in [10^(pointAt-1), 10^pointAt).
    // Doubles from 2^1024 - 2^970 up round to infinity (the largest double is 2^1024 - 2^971,
    // and the tie between them goes to the even one, 2^1024); that bound lies in [1e308, 1e309).
    static const std::string kInfinityFrom = decimalDigits((std::uint64_t{1} << 54) - 1, 970, 0);
    // Up to 2^-1075, half the smallest subnormal, a value rounds to 0 (ties to even); that
    // bound is 5^1075 x 10^-1075, in [1e-324, 1e-323).
    static const std::string kZeroUpTo = decimalDigits(1, 0, 1075);
    if (pointAt > 309 || (pointAt == 309 && compareSignificands(significand, kInfinityFrom) >= 0))
        return false;
    if (pointAt < -323 || (pointAt == -323 && compareSignificands(significand, kZeroUpTo) <= 0))
        return false;
    return true;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    JsonDocument read()
    {
        JsonDocument document;
        // A UTF-8 byte order mark, when more follows it.
        if (m_text.size() > 3 && m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        const char token = nextToken();
        bool read = false;
        if (token == '[') {
            read = readArray();
        } else if (token == '{') {
            std::vector<JsonMember> members;
            read = readObject(&members);
            document.isObject = read;
            document.object = JsonObject(std::move(members));
        } else {
            m_error = JsonError::IllegalValue;
        }
        if (read) {
            skipSpace();
            if (m_pos < m_text.size()) {
                m_error = JsonError::GarbageAtEnd;
                read = false;
            }
        }
        if (!read) {
            document = JsonDocument{m_error, m_pos, false, {}};
        }
        return document;
    }

private:
    bool fail(JsonError error)
    {
        m_error = error;
        return false;
    }

    // Skips blanks, tabs and line breaks; tells whether anything follows.
    bool skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
        return m_pos < m_text.size();
    }

    // The next character after blanks, taken even when it is no structural character (then
    // 0 is returned), so that a fault's offset lies past it; 0 at the end.
    char nextToken()
    {
        if (!skipSpace())
            return 0;
        const char c = m_text[m_pos++];
        switch (c) {
        case '[':
        case '{':
        case ':':
        case ',':
        case ']':
        case '}':
        case '"':
            return c;
        default:
            return 0;
        }
    }

    // After the '{'. Keeps the members when `members` is given.
    bool readObject(std::vector<JsonMember> *members)
    {
        if (++m_nesting > kNestingLimit)
            return fail(JsonError::DeepNesting);
        char token = nextToken();
        while (token == '"') {
            JsonMember member;
            if (!readString(&member.storedKey, &member.keyEscaped))
                return false;
            member.key = seen(member.storedKey, member.keyEscaped);
            if (nextToken() != ':')
                return fail(JsonError::MissingNameSeparator);
            if (!skipSpace())
                return fail(JsonError::UnterminatedObject);
            if (!readValue(&member.string))
                return false;
            if (members)
                members->push_back(std::move(member));
            token = nextToken();
            if (token != ',')
                break;
            token = nextToken();
            if (token == '}')
                return fail(JsonError::MissingObject);
        }
        if (token != '}')
            return fail(JsonError::UnterminatedObject);
        --m_nesting;
        return true;
    }

    // After the '['.
    bool readArray()
    {
        if (++m_nesting > kNestingLimit)
            return fail(JsonError::DeepNesting);
        if (!skipSpace())
            return fail(JsonError::UnterminatedArray);
        if (m_text[m_pos] == ']') {
            nextToken();
        } else {
            while (true) {
                if (!skipSpace())
                    return fail(JsonError::UnterminatedArray);
                std::optional<std::u16string> ignored;
                if (!readValue(&ignored))
                    return false;
                const char token = nextToken();
                if (token == ']')
                    break;
                if (token != ',')
                    return fail(skipSpace() ? JsonError::MissingValueSeparator : JsonError::UnterminatedArray);
            }
        }
        --m_nesting;
        return true;
    }

    // At a value's first character, which is there. A string value is kept in `string`.
    bool readValue(std::optional<std::u16string> *string)
    {
        const char c = m_text[m_pos++];
        switch (c) {
        case 'n':
            return readLiteral("ull");
        case 't':
            return readLiteral("rue");
        case 'f':
            return readLiteral("alse");
        case '"': {
            std::u16string text;
            bool escaped = false;
            if (!readString(&text, &escaped))
                return false;
            *string = seen(text, escaped);
            return true;
        }
        case '[':
            return readArray();
        case '{':
            return readObject(nullptr);
        case ',':
            return fail(JsonError::IllegalValue);
        case '}':
        case ']':
            return fail(JsonError::MissingObject);
        default:
            --m_pos;
            return readNumber();
        }
    }

    // The rest of null, true or false, which must not end the text. A wrong character is
    // taken before the fault is named.
    bool readLiteral(std::string_view rest)
    {
        if (m_text.size() - m_pos < rest.size() + 1)
            return fail(JsonError::IllegalValue);
        for (const char expected : rest)
            if (m_text[m_pos++] != expected)
                return fail(JsonError::IllegalValue);
        return true;
    }

    // Takes the longest run that has a number's shape (minus, digits, point, digits,
    // exponent), which must not end the text, then judges it.
    bool readNumber()
    {
        const std::size_t start = m_pos;
        const auto digits = [&] {
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
        };
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '0')
            ++m_pos;
        else
            digits();
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            digits();
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
                ++m_pos;
            digits();
        }
        if (m_pos >= m_text.size())
            return fail(JsonError::TerminationByNumber);
        if (!convertsToDouble(m_text.substr(start, m_pos - start)))
            return fail(JsonError::IllegalNumber);
        return true;
    }

    // A string's text as it is read: without escapes, it loses a byte order mark at its start.
    static std::u16string seen(const std::u16string &text, bool escaped)
    {
        return !escaped && text.starts_with(u'\uFEFF') ? text.substr(1) : text;
    }

    // After the opening quote; the closing quote must not end the text. Tells in `escaped`
    // whether the string holds escapes.
    bool readString(std::u16string *out, bool *escaped)
    {
        const std::size_t start = m_pos;
        // First without escapes, checking the UTF-8 up to the first backslash.
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            if (m_text[m_pos] == '\\') {
                *escaped = true;
                break;
            }
            if (!nextCodePoint(m_text, m_pos))
                return fail(JsonError::IllegalUtf8String);
        }
        if (++m_pos >= m_text.size())
            return fail(JsonError::UnterminatedString);
        m_pos = start;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            if (m_text[m_pos] == '\\') {
                if (!readEscape(*out))
                    return fail(JsonError::IllegalEscapeSequence);
            } else if (const std::optional<char32_t> point = nextCodePoint(m_text, m_pos)) {
                appendCodePoint(*out, *point);
            } else {
                return fail(JsonError::IllegalUtf8String);
            }
        }
        if (++m_pos >= m_text.size())
            return fail(JsonError::UnterminatedString);
        return true;
    }

    // At a backslash. An escape JSON does not define stands for the byte after the
    // backslash; a \u escape needs four hex digits, and its fault lies at the first that is
    // none.
    bool readEscape(std::u16string &out)
    {
        if (++m_pos >= m_text.size())
            return false;
        const auto escaped = static_cast<unsigned char>(m_text[m_pos++]);
        switch (escaped) {
        case 'b':
            out += u'\b';
            return true;
        case 'f':
            out += u'\f';
            return true;
        case 'n':
            out += u'\n';
            return true;
        case 'r':
            out += u'\r';
            return true;
        case 't':
            out += u'\t';
            return true;
        case 'u': {
            if (m_text.size() - m_pos < 4)
                return false;
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i, ++m_pos) {
                const char c = m_text[m_pos];
                int value;
                if (c >= '0' && c <= '9')
                    value = c - '0';
                else if (c >= 'a' && c <= 'f')
                    value = c - 'a' + 10;
                else if (c >= 'A' && c <= 'F')
                    value = c - 'A' + 10;
                else
                    return false;
                unit = static_cast<char16_t>(unit << 4 | value);
            }
            out += unit;
            return true;
        }
        default:
            out += static_cast<char16_t>(escaped);
            return true;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_nesting = 0;
    JsonError m_error = JsonError::None;
};

// The next code point of a text known to be valid UTF-16.
char32_t nextPoint(std::u16string_view s, std::size_t &i)
{
    const char16_t unit = s[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (s[i++] - 0xDC00);
    return unit;
}

// A key read without escapes against any text, code point by code point; a lone surrogate
// in `text` counts as its own value, and of two texts where one begins the other, the shorter
// comes first.
int compareByPoints(std::u16string_view key, std::u16string_view text)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < key.size() && j < text.size()) {
        const char32_t a = nextPoint(key, i);
        const char32_t b = nextPoint(text, j);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return int(i < key.size()) - int(j < text.size());
}

int compareByUnits(std::u16string_view a, std::u16string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A member's key against a text being looked up.
int compareKey(const JsonMember &member, std::u16string_view text)
{
    return member.keyEscaped ? compareByUnits(member.storedKey, text) : compareByPoints(member.storedKey, text);
}

// Two members' keys, for sorting. Not a strict order where escaped keys beyond U+FFFF meet
// keys without escapes between U+E000 and U+FFFF, so the sort algorithm must stay the same
// stable one to keep such keys in the same order.
int compareKeys(const JsonMember &a, const JsonMember &b)
{
    if (a.keyEscaped)
        return b.keyEscaped ? compareByUnits(a.storedKey, b.storedKey) : -compareByPoints(b.storedKey, a.storedKey);
    return compareByPoints(a.storedKey, b.storedKey);
}

} // namespace

std::string_view jsonErrorText(JsonError error)
{
    switch (error) {
    case JsonError::None:
        return "no error occurred";
    case JsonError::UnterminatedObject:
        return "unterminated object";
    case JsonError::MissingNameSeparator:
        return "missing name separator";
    case JsonError::UnterminatedArray:
        return "unterminated array";
    case JsonError::MissingValueSeparator:
        return "missing value separator";
    case JsonError::IllegalValue:
        return "illegal value";
    case JsonError::TerminationByNumber:
        return "invalid termination by number";
    case JsonError::IllegalNumber:
        return "illegal number";
    case JsonError::IllegalEscapeSequence:
        return "invalid escape sequence";
    case JsonError::IllegalUtf8String:
        return "invalid UTF8 string";
    case JsonError::UnterminatedString:
        return "unterminated string";
    case JsonError::MissingObject:
        return "object is missing after a comma";
    case JsonError::DeepNesting:
        return "too deeply nested document";
    case JsonError::GarbageAtEnd:
        return "garbage at the end of the document";
    }
    return "";
}

JsonObject::JsonObject(std::vector<JsonMember> members)
{
    std::stable_sort(members.begin(), members.end(),
                     [](const JsonMember &a, const JsonMember &b) { return compareKeys(a, b) < 0; });
    // Of neighbours that compare equal, the later one stays.
    for (JsonMember &member : members) {
        if (!m_members.empty() && compareKeys(m_members.back(), member) == 0)
            m_members.back() = std::move(member);
        else
            m_members.push_back(std::move(member));
    }
}

const JsonMember *JsonObject::find(std::u16string_view key) const
{
    const auto it = std::lower_bound(m_members.begin(), m_members.end(), key,
                                     [](const JsonMember &member, std::u16string_view text) {
                                         return compareKey(member, text) < 0;
                                     });
    return it != m_members.end() && compareKey(*it, key) == 0 ? &*it : nullptr;
}

JsonDocument readJson(std::string_view text)
{
    return Reader(text).read();
}

} // namespace batch
