/*
 * Declares the platform implementation that gets its answers over a message bridge handed in by
 * its maker.
 */
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/IPlatformImpl.h"

namespace Kivo::Internal
{

class PlatformImplNative : public IPlatformImpl
{
public:
    explicit PlatformImplNative(IMessageBridge& bridge);

    std::string GetVersionName() override;
    std::string GetVersionCode() override;
    float GetDensity() override;
    std::pair<int, int> GetViewSize() override;
    Stage::Task<bool> TestConnection(std::string hostName, float timeOut) override;

private:
    // Not owned; the bridge must outlive this object.
    IMessageBridge* _bridge;
};

} // namespace Kivo::Internal
