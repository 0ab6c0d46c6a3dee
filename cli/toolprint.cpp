#include "cli/toolprint.h"

#include "batch/answer.h"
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
    const auto utf16 = [](const std::optional<QString> &text) {
        return text ? std::optional(toUtf16(*text)) : std::nullopt;
    };
    writeOutput(stdout,
                QByteArray::fromStdString(batch::toolAnswer(command, report, utf16(error), utf16(option)) + '\n'));
}
