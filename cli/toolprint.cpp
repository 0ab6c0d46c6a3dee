#include "cli/toolprint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/output.h"
#include "qtbridge/texts.h"

void printToolHuman(const calc::ToolReport &report, const std::optional<QString> &error)
{
    QString out;
    for (const calc::ReportLine &line : report.lines)
        out += toQString(line.caption) + ": " + toQString(line.text) + '\n';
    for (const std::u16string &warning : report.warnings)
        out += "Warning: " + toQString(warning) + '\n';
    writeOutput(stdout, out.toUtf8());
    if (error)
        writeMessage(*error);
}

void printToolJson(std::string_view command, const calc::ToolReport &report, const std::optional<QString> &error,
                   const std::optional<QString> &option)
{
    QJsonArray lines;
    for (const calc::ReportLine &line : report.lines)
        lines.append(QJsonObject{{"name", toQString(line.key)}, {"text", toQString(line.text)}});
    QJsonArray warnings;
    for (const std::u16string &warning : report.warnings)
        warnings.append(toQString(warning));
    const QJsonObject json{
        {"action", toQString(command)},
        {"fields", lines},
        {"warnings", warnings},
        {"error", error ? QJsonValue(*error) : QJsonValue(QJsonValue::Null)},
        {"option", option ? QJsonValue(*option) : QJsonValue(QJsonValue::Null)},
    };
    writeOutput(stdout, QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n');
}
