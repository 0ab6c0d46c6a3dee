#include "cli/batch.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "batch/batch.h"
#include "cli/output.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUnreadable = 2;

// Batch input line by line, keeping the reason when reading failed.
class LineReader {
public:
    explicit LineReader(std::FILE *in) : m_in(in) {}

    // The next line without its line break; nothing at the end of the input or on a read error.
    std::optional<std::string> next()
    {
        std::string line;
        int c;
        while ((c = std::getc(m_in)) != EOF) {
            if (c == '\n')
                return line;
            line += static_cast<char>(c);
        }
        if (std::ferror(m_in))
            m_error = errno;
        if (m_error != 0 || line.empty())
            return std::nullopt;
        return line;
    }

    // errno of the failed read; 0 when every read succeeded.
    int error() const { return m_error; }

private:
    std::FILE *m_in;
    int m_error = 0;
};

} // namespace

int runBatch(std::FILE *in, std::FILE *out, const calc::TFormatSettings &defaults)
{
    bool anyFailed = false;
    long number = 0;
    LineReader reader(in);
    while (const std::optional<std::string> line = reader.next()) {
        const batch::BatchAnswer answer = batch::answerRequest(*line, ++number, defaults);
        anyFailed |= answer.failed;
        if (!answer.json.empty())
            writeOutput(out, QByteArray::fromStdString(answer.json + '\n'));
    }
    if (reader.error() != 0) {
        writeMessage("cannot read standard input: " + QString::fromLocal8Bit(std::strerror(reader.error())));
        return kUnreadable;
    }
    return anyFailed ? kFailed : 0;
}
