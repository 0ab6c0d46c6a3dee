#include "cli/separatornote.h"

#include "qtbridge/texts.h"

QString separatorNote(const std::vector<std::pair<std::u16string, std::u16string>> &options,
                      const std::optional<std::u16string> &option, const std::u16string &error, char16_t separator)
{
    if (!option)
        return {};
    for (const auto &[name, text] : options) {
        if (name != *option || !error.starts_with(u"'" + text + u"' is not a valid floating point value"))
            continue;
        for (const char16_t other : {u'.', u','})
            if (other != separator && text.find(other) != std::u16string::npos)
                return QString("note: numbers are read with '%1' as the decimal separator; --decimal-separator %2 "
                               "before the command reads '%3'")
                    .arg(QString(QChar(separator)), QString(QChar(other)), toQString(text));
    }
    return {};
}
