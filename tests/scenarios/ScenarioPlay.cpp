/*
 * Plays parsed steps in order: each command goes to the caller's execute function, and the checks
 * after it look at the result it returned, until the next command replaces it. Play stops at the
 * first step that does not hold and returns a message with its line; an empty optional means that
 * every step held. Find and Check do the looking and comparing, and Play adds the line number. The
 * trace receives the commands and their results, not the checks.
 */
#include "tests/scenarios/ScenarioPlay.h"

#include "platform/stage/storage/JsonCodec.h"

#include <sstream>

namespace Scenarios
{
namespace
{

// Keeps a large result from flooding a message. The limit is in bytes of the dumped text, and the
// mark at the end shows that something was cut.
std::string Shortened(const Stage::Json& value, std::size_t most = 600)
{
    std::string text = value.dump();
    if (text.size() > most) text = text.substr(0, most) + "…";
    return text;
}

// The value at `pointer`, or null when the result has no such member.
const Stage::Json* Find(const Stage::Json& result, const std::string& pointer)
{
    // Building a pointer from badly formed text throws, and so can looking it up; both count as
    // not found. What is returned points into `result` and is valid only as long as that is.
    try
    {
        const Stage::Json::json_pointer at(pointer);
        if (!result.contains(at)) return nullptr;
        return &result.at(at);
    }
    catch (const Stage::Json::exception&)
    {
        return nullptr;
    }
}

// Compares the parsed value and the exact pointer "/ok", so only this form of check marks a
// failure as expected.
bool IsOkFalseCheck(const Step& step)
{
    return step.kind == Step::Kind::Equals && step.pointer == "/ok" && Stage::Json::parse(step.text) == false;
}

// Returns nothing when the check holds, otherwise what was found in place of what was wanted.
std::optional<std::string> Check(const Step& step, const Stage::Json& result)
{
    const Stage::Json* at = Find(result, step.pointer);
    const std::string shown = at ? Shortened(*at) : "nothing";
    switch (step.kind)
    {
    case Step::Kind::Equals:
        // Numbers compare by value, so 3 matches 3.0. A missing member does not match null,
        // because there is no value to compare.
        if (at && *at == Stage::Json::parse(step.text)) return std::nullopt;
        return step.pointer + " is " + shown + ", not " + step.text;
    case Step::Kind::Within:
        // Both ends belong to the range. The type is tested first, since get<double> throws on a
        // string.
        if (at && at->is_number() && at->get<double>() >= step.min && at->get<double>() <= step.max)
            return std::nullopt;
        return step.pointer + " is " + shown + ", not within [" + std::to_string(step.min) + ", " +
               std::to_string(step.max) + "]";
    case Step::Kind::Has:
        if (at && !at->is_null()) return std::nullopt;
        return step.pointer + " is missing";
    case Step::Kind::No:
        if (!at || at->is_null()) return std::nullopt;
        return step.pointer + " is " + shown + ", not missing";
    case Step::Kind::Count:
    {
        if (!at || !at->is_array()) return step.pointer + " is " + shown + ", not a list";
        double count = 0;
        const bool every = step.key == "*";
        // With "*" the text may not be JSON, so it is left unparsed.
        const Stage::Json wanted = every ? Stage::Json() : Stage::Json::parse(step.text);
        // Elements that are not objects, or lack the key, are passed over without an error. Pig,
        // Cow, Pig with kind="Pig" counts 2.
        for (const auto& element : *at)
            if (every || (element.is_object() && element.contains(step.key) && element[step.key] == wanted)) ++count;
        if (count >= step.min && count <= step.max) return std::nullopt;
        return step.pointer + " has " + std::to_string(static_cast<long long>(count)) + " with " + step.key + "=" +
               step.text + ", not within [" + std::to_string(step.min) + ", " + std::to_string(step.max) + "]";
    }
    case Step::Kind::Command: break;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Play(const std::vector<Step>& steps, const Execute& execute, std::ostream& trace)
{
    Stage::Json last;
    bool haveResult = false;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        const std::string where = "line " + std::to_string(step.line) + ": ";
        if (step.kind == Step::Kind::Command)
        {
            trace << "> " << step.text << "\n";
            last = execute(step.text);
            haveResult = true;
            trace << "  " << Shortened(last, 300) << "\n";
            // Only the step directly after the command can excuse its failure; the same check
            // further down comes too late.
            const bool failureExpected = i + 1 < steps.size() && IsOkFalseCheck(steps[i + 1]);
            // A result without "ok" counts as failed, through the default of false.
            if (!failureExpected && last.value("ok", false) != true)
                return where + "the command failed: " + Shortened(last);
            continue;
        }
        if (!haveResult) return where + "a check before any command";
        if (auto failure = Check(step, last)) return where + *failure;
    }
    return std::nullopt;
}

} // namespace Scenarios
