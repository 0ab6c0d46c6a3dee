#include "cli/report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "calc/panels.h"

namespace {

QString fromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromAscii(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void printHuman(const CliFields &fields, const std::optional<QString> &error)
{
    QTextStream out(stdout);
    for (const auto &[name, text] : fields.written()) {
        const std::u16string_view caption = calc::fieldCaption(name);
        out << (caption.empty() ? fromAscii(name) : fromUtf16(caption)) << ": " << fromUtf16(text)
            << '\n';
    }
    out.flush();
    if (error)
        QTextStream(stderr) << *error << '\n';
}

void printJson(std::string_view action, const CliFields &fields, const std::optional<QString> &error)
{
    QJsonArray written;
    for (const auto &[name, text] : fields.written())
        written.append(QJsonObject{{"name", fromAscii(name)}, {"text", fromUtf16(text)}});
    const QJsonObject report{
        {"action", fromAscii(action)},
        {"fields", written},
        {"error", error ? QJsonValue(*error) : QJsonValue(QJsonValue::Null)},
    };
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
}
