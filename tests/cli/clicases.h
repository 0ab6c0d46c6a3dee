#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/cli/runcli.h"

// A table row: velmora-cli's arguments, and the exit status and texts it must give.
struct CliCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
};

// Runs every row and names the arguments of any that differs.
inline void expectRuns(std::span<const CliCase> cases)
{
    for (const CliCase &c : cases) {
        const CliResult result = runCli(c.arguments);
        std::string line;
        for (const std::string &argument : c.arguments)
            line += argument + ' ';
        EXPECT_EQ(result.exitCode, c.exitCode) << line;
        EXPECT_EQ(result.out, c.out) << line;
        EXPECT_EQ(result.err, c.err) << line;
    }
}
