// Plays a scenario's steps: each command through `execute` (the runner's
// Execute in the real driver), each check against the last result. Stops at
// the first step that does not hold and says which, with what was there.
#pragma once

#include "platform/stage/storage/Json.h"
#include "tests/scenarios/ScenarioFile.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Scenarios
{

using Execute = std::function<Stage::Json(const std::string& line)>;

// Empty when every step held; otherwise what failed, starting with its line.
// Each command and (shortened) result is written to `trace`.
std::optional<std::string> Play(const std::vector<Step>& steps, const Execute& execute, std::ostream& trace);

} // namespace Scenarios
