/*
 * Rethrows a stored exception to learn what it holds, then logs its message and type name;
 * anything not derived from std::exception is logged with the two placeholder texts.
 */
#include "kivo/Runtime/Kivo/TaskExtensions.h"

#include "platform/stage/core/Log.h"

#include <typeinfo>

namespace Kivo
{

void TaskExtensions::LogFailure(const std::exception_ptr& error)
{
    std::string message = "unknown failure";
    std::string origin = "at: (no exception object)";
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        message = e.what();
        origin = std::string("at: ") + typeid(e).name();
    }
    catch (...)
    {
    }
    Stage::Log::Error(message);
    Stage::Log::Error(origin);
}

} // namespace Kivo
