#include "qtbridge/regionalsettings.h"

#include <QLocale>

#include "calc/number/textchars.h"

namespace {

char16_t singleCharacterOr(const QString &text, char16_t fallback)
{
    return text.size() == 1 ? text.at(0).unicode() : fallback;
}

} // namespace

calc::TFormatSettings systemFormatSettings()
{
    const QLocale locale = QLocale::system();
    return formatSettingsFrom(locale.decimalPoint(), locale.groupSeparator());
}

calc::TFormatSettings formatSettingsFrom(const QString &decimalPoint, const QString &groupSeparator)
{
    calc::TFormatSettings settings;
    settings.DecimalSeparator = singleCharacterOr(decimalPoint, u'.');
    if (!calc::isUsableDecimalSeparator(settings.DecimalSeparator))
        settings.DecimalSeparator = u'.';
    settings.ThousandSeparator = singleCharacterOr(groupSeparator, u',');
    return settings;
}
