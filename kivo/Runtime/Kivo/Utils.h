// The wire's encodings of single values, and starting background work.
#pragma once

#include "kivo/Runtime/Kivo/TaskExtensions.h"
#include "platform/stage/tasks/Task.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kivo
{

// A reply that should be a number and is not.
class FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Utils
{
public:
    static std::string ToString(bool value);
    // Only the exact text "true" is true.
    static bool ToBool(std::string_view text);
    // A float written with a point, whatever the machine's locale; throws FormatError otherwise.
    static float ParseFloat(std::string_view text);
    // Starts the work and logs its failure, if any; nobody waits for it.
    template <class Callable> static void NoAwait(Callable&& callable) { TaskExtensions::Forget(callable()); }
};

} // namespace Kivo
