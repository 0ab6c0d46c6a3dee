#include <gtest/gtest.h>

#include "batch/batch.h"

namespace {

struct AnswerCase {
    const char *line;
    long number;
    const char *answer;
    bool failed;
};

// The answer each kind of line gets; velmora-cli's tests hold the protocol in full.
const AnswerCase kAnswers[] = {
    {"{\"action\":\"shunt-current\",\"millivolts\":\"50\",\"ohms\":\"0.001\"}", 1,
     "{\"action\":\"shunt-current\",\"error\":null,\"fields\":[{\"key\":\"current\",\"name\":\"Edit11\","
     "\"text\":\"50 amps\"}],\"line\":1,\"option\":null}",
     false},
    {"{\"action\":\"shunt-current\",\"ohms\":\"x\"}", 2,
     "{\"action\":\"shunt-current\",\"error\":\"'x' is not a valid floating point value.\",\"fields\":[],"
     "\"line\":2,\"option\":\"ohms\"}",
     true},
    {"{\"action\":\"shunt-resistance\",\"current\":\"7,5\",\"decimal-separator\":\",\"}", 3,
     "{\"action\":\"shunt-resistance\",\"error\":null,\"fields\":[{\"key\":\"resistance\",\"name\":\"Edit8\","
     "\"text\":\"0,01000 ohms\"}],\"line\":3,\"option\":null}",
     false},
    {"{\"action\":\"configuration\",\"host\":\"i2cset\",\"address\":\"&H41\"}", 4,
     "{\"action\":\"configuration\",\"error\":null,\"fields\":[{\"key\":\"statement\",\"name\":\"Edit15\","
     "\"text\":\"i2cset -y 1 0x41 0x00 0x42 0x49 i\"}],\"line\":4,\"option\":null}",
     false},
    {"{\"action\":\"decode\",\"text\":\"I2C WRITE &H40,&H00,&H03,&H01,&H08,&H00\"}", 5,
     "{\"action\":\"decode\",\"error\":\"Pointer '&H01' at character 26 names the shunt voltage register, which is "
     "read-only.\",\"fields\":[],\"line\":5,\"notes\":[],\"option\":null,\"warnings\":[]}",
     true},
    {"{\"action\":\"shunt-current\"", 2147483647L, // the largest line number every platform's long holds
     "{\"action\":null,\"error\":\"not JSON: unexpected end of input; expected '}' at offset 25\",\"fields\":[],"
     "\"line\":2147483647,\"option\":null}",
     true},
    {"{\"action\":\"configuration\",\"mode\":\"x\"}", 6,
     "{\"action\":null,\"error\":\"'x' is not an entry of --mode; valid entries: \\\"Power-down\\\", "
     "\\\"Shunt volt triggered\\\", \\\"Bus voltage triggered\\\", \\\"Shunt and Bus triggered\\\", "
     "\\\"Power down\\\", \\\"Shunt volt continuous\\\", \\\"Bus volt continuous\\\", "
     "\\\"Shunt and bus continuous\\\"\",\"fields\":[],\"line\":6,\"option\":\"mode\"}",
     true},
    {" \t\r", 7, "", false}, // a blank line: no answer
};

TEST(BatchAnswer, AnswersEachKindOfLine)
{
    for (const AnswerCase &c : kAnswers) {
        const batch::BatchAnswer answer = batch::answerRequest(c.line, c.number, calc::TFormatSettings{});
        EXPECT_EQ(answer.json, c.answer) << c.line;
        EXPECT_EQ(answer.failed, c.failed) << c.line;
    }
}

} // namespace
