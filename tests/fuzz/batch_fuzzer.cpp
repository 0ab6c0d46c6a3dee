// velmora-cli's batch mode on any input, run in memory. Every input line but a blank one gets
// exactly one answer line, in order, that names the line's number: a JSON object with the
// calculator or chip tool, the fields it wrote, its error and the option that caused it (one of
// the command's), or, for a line that is no valid request, no action, an error naming the fault
// and the key at fault. A calculator's fields are a leading part of its results, all of them
// when there is no error. A line's answer does not depend on the lines before it, and the
// exit status is 1 exactly when some answer carries an error.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "calc/actions.h"
#include "batch/toolrun.h"
#include "calc/panels.h"
#include "cli/batch.h"
#include "tests/fuzz/invariant.h"

namespace {

struct BatchRun {
    int status;
    QList<QByteArray> answers; // without their line breaks
};

BatchRun runInMemory(const std::string &input)
{
    std::string buffer = input;
    std::FILE *in = ::fmemopen(buffer.data(), buffer.size(), "r");
    char *written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE *out = ::open_memstream(&written, &writtenSize);
    BatchRun run{runBatch(in, out, calc::TFormatSettings{}), {}};
    std::fclose(in);
    std::fclose(out);
    const QByteArray output(written, static_cast<qsizetype>(writtenSize));
    std::free(written);
    require(output.isEmpty() || output.endsWith('\n'), "every answer ends its line");
    run.answers = output.split('\n');
    run.answers.pop_back();
    return run;
}

// The lines that get an answer, each with its number from 1: all but the blank ones.
std::vector<std::pair<int, std::string>> answeredLines(const std::string &input)
{
    std::vector<std::pair<int, std::string>> lines;
    std::size_t start = 0;
    int number = 0;
    while (start < input.size()) {
        const std::size_t end = input.find('\n', start);
        std::string line = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            lines.emplace_back(number, std::move(line));
        start = end == std::string::npos ? input.size() : end + 1;
    }
    return lines;
}

std::u16string subject(const QByteArray &answer)
{
    const QString text = QString::fromUtf8(answer);
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

bool isOptionOf(const QJsonValue &option, const calc::ActionDef &action)
{
    return std::any_of(action.inputs.begin(), action.inputs.end(), [&](const calc::InputDef &input) {
        return option.toString().toStdString() == input.option;
    });
}

bool isOptionOf(const QJsonValue &option, const batch::ToolDef &tool)
{
    return std::any_of(tool.options.begin(), tool.options.end(), [&](const batch::ToolOption &tool) {
        return option.toString().toStdString() == tool.name;
    });
}

// A chip tool's answer: every field a caption, a key for scripts, its name and its text;
// warnings and notes are texts.
void checkToolAnswer(const QJsonObject &object, const batch::ToolDef &tool, const QByteArray &answer)
{
    require(object.size() == 7 && object.value("warnings").isArray() && object.value("notes").isArray(),
            "a tool's answer holds the tool, its fields, warnings, notes, error, option and line", subject(answer));
    const QJsonValue option = object.value("option");
    require(option.isNull() || (object.value("error").isString() && isOptionOf(option, tool)),
            "only a failure names an option, and one of the tool's", subject(answer));
    for (const QJsonValue field : object.value("fields").toArray()) {
        const QJsonObject line = field.toObject();
        require(line.size() == 4 && line.value("text").isString() && !line.value("caption").toString().isEmpty()
                    && line.value("key").toString() == line.value("name").toString().replace('-', '_'),
                "a tool's field has its caption, its key, its name and its text", subject(answer));
    }
    for (const char *texts : {"warnings", "notes"})
        for (const QJsonValue text : object.value(texts).toArray())
            require(text.isString(), "warnings and notes are texts", subject(answer));
}

// Checks one answer's form; tells whether it carries an error.
bool checkAnswer(const QByteArray &answer, int number)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    require(parseError.error == QJsonParseError::NoError && document.isObject(), "an answer is a JSON object",
            subject(answer));
    const QJsonObject object = document.object();
    const QJsonValue error = object.value("error");
    const QJsonValue fields = object.value("fields");
    require(error.isNull() || (error.isString() && !error.toString().isEmpty()), "an error is a text or null",
            subject(answer));
    require(fields.isArray(), "an answer lists the fields written", subject(answer));
    require(object.value("line").toInt() == number, "every answer names its line", subject(answer));

    if (object.value("action").isNull()) {
        require(object.size() == 5 && error.isString() && fields.toArray().isEmpty(),
                "a malformed line's answer names its fault", subject(answer));
        return true;
    }
    const std::string command = object.value("action").toString().toStdString();
    if (const batch::ToolDef *tool = batch::findTool(std::u16string(command.begin(), command.end()))) {
        checkToolAnswer(object, *tool, answer);
        return error.isString();
    }
    require(object.size() == 5, "an answer holds the action, its fields, its error, its option and its line",
            subject(answer));
    const calc::ActionDef *action = calc::findAction(command);
    require(action != nullptr, "an answer names an action of the list", subject(answer));
    const QJsonValue option = object.value("option");
    require(option.isNull() || (error.isString() && isOptionOf(option, *action)),
            "only a failure names an option, and one of the action's", subject(answer));
    const QJsonArray written = fields.toArray();
    require(static_cast<std::size_t>(written.size()) <= action->results.size(), "each result is written once",
            subject(answer));
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QJsonObject field = written.at(i).toObject();
        const std::string_view result = action->results[static_cast<std::size_t>(i)];
        require(field.size() == 3 && field.value("text").isString()
                    && field.value("name").toString().toStdString() == result
                    && field.value("key").toString().toStdString() == calc::findControl(result)->key,
                "the fields are the action's results in order, each with its key", subject(answer));
    }
    require(!error.isNull() || static_cast<std::size_t>(written.size()) == action->results.size(),
            "an answer without error has every result", subject(answer));
    return error.isString();
}

// An answer as it would be for the line alone, where it is line 1.
QByteArray asFirstLine(const QByteArray &answer)
{
    QJsonObject object = QJsonDocument::fromJson(answer).object();
    object.insert("line", 1);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const BatchRun run = runInMemory(input);
    const std::vector<std::pair<int, std::string>> lines = answeredLines(input);
    require(static_cast<std::size_t>(run.answers.size()) == lines.size(), "one answer per line that is not blank");
    require(run.status == 0 || run.status == 1, "batch mode in memory always reads its input");

    bool anyError = false;
    for (qsizetype i = 0; i < run.answers.size(); ++i) {
        const auto &[number, line] = lines[static_cast<std::size_t>(i)];
        anyError |= checkAnswer(run.answers[i], number);
        const BatchRun alone = runInMemory(line + '\n');
        require(alone.answers.size() == 1 && alone.answers.front() == asFirstLine(run.answers[i]),
                "a line's answer does not depend on the lines before it", subject(run.answers[i]));
    }
    require(run.status == (anyError ? 1 : 0), "exit status 1 exactly when an answer has an error");
    return 0;
}
