/*
 * Turns a native failure payload into an ErrorResponse, and still returns one when the payload
 * cannot be parsed.
 */
#include "kivo/Runtime/Kivo/Internal/AdReports.h"

#include "platform/stage/core/Log.h"

namespace Kivo::Internal
{

ErrorResponse AdReports::ReadFailure(const std::string& tag, const std::string& payload, const char* outcome)
{
    try
    {
        return BridgeRecords::ReadError(payload);
    }
    catch (const std::exception& e)
    {
        // The parse error is logged and replaced by a fixed response, so callers handle it like a
        // reported failure.
        Unreadable(tag, e, outcome);
        return ErrorResponse{UnreadableCode, "The native side's report could not be read."};
    }
}

// The outcome text ends the warning and says what the caller does next.
void AdReports::Unreadable(const std::string& tag, const std::exception& error, const char* outcome)
{
    Stage::Log::Warning("kivo-x: " + tag + ": the report could not be read (" + error.what() + "); " + outcome);
}

} // namespace Kivo::Internal
