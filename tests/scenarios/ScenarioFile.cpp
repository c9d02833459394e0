/*
 * Turns the text of a scenario into a flat list of steps, one for each command or check, with
 * repeat blocks already unrolled. ReadScenario loads a file and hands its text to ParseScenario,
 * which goes line by line, lets the first word choose the kind of step and takes the remaining
 * words off from the left. JSON kept for a later comparison is checked here, and the player relies
 * on that when it parses the text again. The first line that breaks a rule ends the reading with
 * an exception, so no partial list comes back.
 */
#include "tests/scenarios/ScenarioFile.h"

#include "platform/stage/storage/JsonCodec.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Scenarios
{
namespace
{

// Strips '\r' too, so files with Windows line endings read the same. Text of blanks alone gives an
// empty string.
std::string Trim(const std::string& s)
{
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The first word of `rest` (up to a blank), removed from it.
std::string TakeWord(std::string& rest)
{
    rest = Trim(rest);
    // With no blank left, the position is npos and substr takes all of the text as the word. "/a 1
    // 2" gives "/a" and leaves "1 2".
    const auto blank = rest.find_first_of(" \t");
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? "" : Trim(rest.substr(blank));
    return word;
}

// The whole word has to be used up: from_chars alone would read "1x" as 1, so the end position is
// compared as well. A missing number arrives as an empty word and is reported the same way.
double TakeNumber(std::string& rest, const std::string& where)
{
    const std::string word = TakeWord(rest);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        throw std::runtime_error(where + ": \"" + word + "\" is not a number");
    return value;
}

// Tests the syntax without keeping a value. Empty text is not JSON, so a bare ">" is refused here.
void CheckJson(const std::string& text, const std::string& where)
{
    if (!Stage::Json::accept(text)) throw std::runtime_error(where + ": not JSON: " + text);
}

// An empty pointer is let through, because in JSON it stands for the whole document.
void CheckPointer(const std::string& pointer, const std::string& where)
{
    if (!pointer.empty() && pointer[0] != '/')
        throw std::runtime_error(where + ": a JSON pointer starts with '/': " + pointer);
}

} // namespace

// Steps are collected in `steps`, or in `block` while a repeat is open; repeatCount tells which,
// and is -1 outside a block, since 0 is a valid count.
std::vector<Step> ParseScenario(const std::string& text, const std::string& name)
{
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    int repeatCount = -1; // -1: outside a repeat block
    std::vector<Step> block;
    int blockLine = 0;
    while (std::getline(in, raw))
    {
        // Counted before blank lines and comments are skipped, so the numbers match the file.
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<Step>& out = repeatCount >= 0 ? block : steps;
        Step step;
        step.line = number;
        std::string rest = line;
        const std::string word = TakeWord(rest);
        if (word == ">")
        {
            CheckJson(rest, where);
            step.kind = Step::Kind::Command;
            step.text = rest;
        }
        else if (word == "=")
        {
            step.kind = Step::Kind::Equals;
            step.pointer = TakeWord(rest);
            CheckPointer(step.pointer, where);
            // What follows the pointer is taken whole, so the JSON value may contain blanks.
            CheckJson(rest, where);
            step.text = rest;
        }
        else if (word == "~")
        {
            step.kind = Step::Kind::Within;
            step.pointer = TakeWord(rest);
            CheckPointer(step.pointer, where);
            step.min = TakeNumber(rest, where);
            step.max = TakeNumber(rest, where);
        }
        else if (word == "has" || word == "no")
        {
            step.kind = word == "has" ? Step::Kind::Has : Step::Kind::No;
            step.pointer = TakeWord(rest);
            CheckPointer(step.pointer, where);
        }
        else if (word == "count")
        {
            step.kind = Step::Kind::Count;
            step.pointer = TakeWord(rest);
            CheckPointer(step.pointer, where);
            // Taken as one word, so the JSON after '=' cannot contain blanks. It is split at the
            // first '=': kind="Pig" gives the key kind and the text "Pig" with its quotes.
            const std::string match = TakeWord(rest);
            const auto equals = match.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error(where + ": count wants KEY=JSON (or *=*), got: " + match);
            step.key = match.substr(0, equals);
            step.text = match.substr(equals + 1);
            // With the key "*" every element counts and the text is not compared, so it need not
            // be JSON; in "*=*" it is not.
            if (step.key != "*") CheckJson(step.text, where);
            step.min = TakeNumber(rest, where);
            step.max = TakeNumber(rest, where);
        }
        else if (word == "repeat")
        {
            if (repeatCount >= 0) throw std::runtime_error(where + ": a repeat inside a repeat");
            const double n = TakeNumber(rest, where);
            // The range is tested first, so a number too large for int does not reach the cast.
            // The cast then finds fractions: 2.5 becomes 2, which differs.
            if (n < 0 || n > 100000 || n != static_cast<int>(n))
                throw std::runtime_error(where + ": repeat wants a whole number from 0 to 100000");
            repeatCount = static_cast<int>(n);
            // Remembered so that a missing end is reported at the line that opened the block, not
            // at the end of the file.
            blockLine = number;
            continue;
        }
        else if (word == "end")
        {
            if (repeatCount < 0) throw std::runtime_error(where + ": end without repeat");
            // The copies keep the line numbers they were read with. A count of 0 drops the block,
            // though its lines have been checked like others.
            for (int i = 0; i < repeatCount; ++i) steps.insert(steps.end(), block.begin(), block.end());
            block.clear();
            repeatCount = -1;
            continue;
        }
        else
        {
            throw std::runtime_error(where + ": unknown line: " + line);
        }
        // Commands and "=" checks have kept `rest` as their text. For the other kinds, whatever is
        // left over was not understood.
        if (!rest.empty() && step.kind != Step::Kind::Command && step.kind != Step::Kind::Equals)
            throw std::runtime_error(where + ": more than the line takes: " + rest);
        out.push_back(std::move(step));
    }
    if (repeatCount >= 0)
        throw std::runtime_error(name + ":" + std::to_string(blockLine) + ": repeat without end");
    return steps;
}

// Later messages carry only the file name, but a file that cannot be opened is reported with its
// path.
std::vector<Step> ReadScenario(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScenario(text.str(), file.filename().string());
}

} // namespace Scenarios
