// A scenario: a file of runner command lines and checks on their results,
// played against one game in process (the runner's own library). The file's
// language is in docs/scenarios.md. Parsing is separate from playing so a
// mistake in a file is reported with its line before any game starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Scenarios
{

struct Step
{
    enum class Kind { Command, Equals, Within, Has, No, Count };
    Kind kind = Kind::Command;
    int line = 0;          // in the file, from 1
    std::string text;      // the command line, or the JSON value compared with
    std::string pointer;   // a JSON pointer into the last result
    std::string key;       // Count: the member compared ("*": every element counts)
    double min = 0;        // Within, Count
    double max = 0;
};

// Reads a scenario; a line it cannot read throws std::runtime_error naming the file and line.
std::vector<Step> ReadScenario(const std::filesystem::path& file);
std::vector<Step> ParseScenario(const std::string& text, const std::string& name);

} // namespace Scenarios
