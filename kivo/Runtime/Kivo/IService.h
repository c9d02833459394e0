// Marker interfaces of the library's services, and the annotation that names one.
#pragma once

#include <string>

namespace Kivo
{

class IService
{
public:
    virtual ~IService() = default;
};

struct ServiceAttribute
{
    std::string Name;
};

// Services with no operations and no implementation in this library.
class IAudioManager : public virtual IService {};
class IDataManager : public virtual IService {};
class IRemoteConfigManager : public virtual IService {};
class ISceneLoader : public virtual IService {};

} // namespace Kivo
