#include "cli/report.h"

#include "calc/panels.h"
#include "qtbridge/texts.h"

namespace {

// A key as a label for people: "max_current" gives "Max current".
QString plainLabel(QString key)
{
    key.replace('_', ' ');
    key[0] = key[0].toUpper();
    return key;
}

} // namespace

QByteArray textLines(const batch::ActionOutcome &outcome)
{
    QString lines;
    for (const auto &[name, text] : outcome.fields.writes())
        lines += plainLabel(toQString(calc::findControl(name)->key)) + ": " + toQString(text) + '\n';
    return lines.toUtf8();
}
