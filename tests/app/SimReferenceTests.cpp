// docs/sim.md is the runner's reference: its table of commands must name
// every command of the runner's table once, with exactly the fields that
// command reads.
#include "app/sim/Command.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Reads the Markdown table of commands into a map from name to fields and compares it with the
// runner's own table in both directions. Each row is cut into cells, explanations are dropped from
// the fields cell, and the words in backticks become names and fields. Differences are gathered as
// texts and reported at the end, so one run shows them together. A second test checks the runner's
// table itself, without the document.
std::vector<std::string> SplitCells(const std::string& row)
{
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|'); // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

// The words in backticks.
std::vector<std::string> Quoted(const std::string& text)
{
    std::vector<std::string> words;
    for (std::size_t at = text.find('`'); at != std::string::npos; at = text.find('`', at))
    {
        const std::size_t end = text.find('`', at + 1);
        // An unpaired backtick ends the scan and keeps the words found so far.
        if (end == std::string::npos) break;
        words.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return words;
}

// What is left of a fields cell without its explanations: "(…)" and "[…]".
std::string WithoutExplanations(const std::string& text)
{
    std::string out;
    int depth = 0;
    for (const char c : text)
    {
        // Depth rises before the character is copied and falls after it, so the brackets go
        // together with their content: "`at` (or `x`/`y`)" leaves "`at` ". Otherwise a word or
        // slash in an explanation would count as a field or a separator.
        if (c == '(' || c == '[') ++depth;
        if (depth == 0) out += c;
        if ((c == ')' || c == ']') && depth > 0) --depth;
    }
    return out;
}

std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline gives no part after a final separator, so "a/" needs its empty second part added to
    // pair with two commands.
    if (!text.empty() && text.back() == separator) parts.push_back("");
    return parts;
}

// Command name -> documented fields, from the reference's table of commands.
std::map<std::string, std::set<std::string>> DocumentedCommands(std::vector<std::string>& problems)
{
    std::ifstream file(VOXMIRE_SIM_REFERENCE);
    // ASSERT needs a void function, so reading goes on; an unreadable file gives an empty map,
    // which the caller also reports.
    EXPECT_TRUE(file) << VOXMIRE_SIM_REFERENCE;
    std::map<std::string, std::set<std::string>> documented;
    std::string line;
    bool inTable = false;
    while (std::getline(file, line))
    {
        if (line.rfind("| command | fields | does |", 0) == 0)
        {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) continue;
        // The first line without a leading bar ends the table, so later tables in the document are
        // not read.
        if (line.rfind("|", 0) != 0) break;
        const auto cells = SplitCells(line);
        if (cells.size() < 3)
        {
            problems.push_back("a row without three cells: " + line);
            continue;
        }
        const auto names = Quoted(cells[0]);
        const std::string fields = WithoutExplanations(cells[1]);
        // "`a` / `b`" in the fields cell gives each command its own fields; otherwise they share them.
        auto parts = SplitOn(fields, '/');
        // Two names with one part each get the whole cell; two names with three parts are a
        // problem.
        if (parts.size() <= 1) parts.assign(names.size(), fields);
        if (parts.size() != names.size())
        {
            problems.push_back("fields do not pair with the commands: " + line);
            continue;
        }
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const auto quoted = Quoted(parts[i]);
            // emplace keeps the first row's fields when a name comes again.
            if (!documented.emplace(names[i], std::set<std::string>(quoted.begin(), quoted.end())).second)
                problems.push_back("documented twice: " + names[i]);
        }
    }
    return documented;
}
} // namespace

TEST(SimReference, TheReferenceListsEveryCommandWithTheFieldsItReads)
{
    std::vector<std::string> problems;
    auto documented = DocumentedCommands(problems);
    EXPECT_FALSE(documented.empty());
    for (const auto& command : Voxmire::AllCommands())
    {
        const std::string name(command.name);
        const auto it = documented.find(name);
        if (it == documented.end())
        {
            problems.push_back("not in docs/sim.md: " + name);
            continue;
        }
        const std::set<std::string> reads(command.fields.begin(), command.fields.end());
        if (reads != it->second)
        {
            std::string text = "fields of " + name + " differ: the runner reads";
            for (const auto& f : reads) text += " " + f;
            text += "; docs/sim.md lists";
            for (const auto& f : it->second) text += " " + f;
            problems.push_back(text);
        }
        // Erased even when the fields differ, so what remains after the loop is documented but no
        // command.
        documented.erase(it);
    }
    for (const auto& [name, fields] : documented) problems.push_back("documented but not a command: " + name);
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(SimReference, EveryCommandOfTheTableHasOneNameAndAFunction)
{
    std::set<std::string_view> names;
    for (const auto& command : Voxmire::AllCommands())
    {
        EXPECT_TRUE(names.insert(command.name).second) << command.name;
        EXPECT_NE(command.run, nullptr) << command.name;
        // Compares addresses, so the loop must hold a reference and FindCommand must return the
        // table's own entry.
        EXPECT_EQ(Voxmire::FindCommand(command.name), &command);
        // A field listed twice would make the set smaller than the list.
        EXPECT_EQ(std::set<std::string_view>(command.fields.begin(), command.fields.end()).size(),
                  command.fields.size())
            << command.name;
    }
    EXPECT_EQ(Voxmire::FindCommand("no_such_command"), nullptr);
}
