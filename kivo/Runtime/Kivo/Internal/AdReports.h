// Registers an ad's report handlers on the bridge and remembers the tags, so
// an ad that goes away takes its handlers with it (a report for it after
// that fails as any report for an unknown tag does). And reads the reports'
// payloads so that a report that cannot be read still answers the load or
// show it reports on, as a failure, with a log line: a handler never leaves
// its operation waiting for an answer that has already come.
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

#include <exception>
#include <string>
#include <vector>

namespace Kivo::Internal
{

class AdReports
{
public:
    AdReports(IMessageBridge& bridge, std::vector<std::string>& registered) : _bridge(&bridge), _registered(&registered)
    {
    }

    void Register(const std::string& tag, MessageHandler handler)
    {
        _bridge->RegisterHandler(std::move(handler), tag);
        _registered->push_back(tag);
    }

    // Never throws: used from destructors.
    static void DeregisterAll(IMessageBridge& bridge, std::vector<std::string>& registered) noexcept
    {
        for (const auto& tag : registered)
        {
            try
            {
                bridge.DeregisterHandler(tag);
            }
            catch (...)
            {
            }
        }
        registered.clear();
    }

    // Runs registerAll(reports); if it throws, every tag it had registered is given back first,
    // so an ad that fails to build leaves no handler behind.
    template <class F> static void RegisterAllOrNone(IMessageBridge& bridge, std::vector<std::string>& registered,
                                                     F&& registerAll)
    {
        AdReports reports(bridge, registered);
        try
        {
            registerAll(reports);
        }
        catch (...)
        {
            DeregisterAll(bridge, registered);
            throw;
        }
    }

    // The code of a failure whose report could not be read.
    static constexpr int UnreadableCode = -1;

    // A failure report {"code", "message"}; one that cannot be read is logged with what happens
    // instead (outcome: "taken as a failed load") and read as a failure of UnreadableCode.
    static ErrorResponse ReadFailure(const std::string& tag, const std::string& payload, const char* outcome);
    // The log line of a report that could not be read.
    static void Unreadable(const std::string& tag, const std::exception& error, const char* outcome);

private:
    IMessageBridge* _bridge;
    std::vector<std::string>* _registered;
};

} // namespace Kivo::Internal
