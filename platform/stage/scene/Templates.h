// Templates of scene objects by resource path ("Popup/PopupSetting",
// "Mobs/Zombie"): a builder per path that puts the object's components and
// children together. Instantiating a template builds a fresh object; copying
// an object built from a template builds that template again.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace Stage
{

class GameObject;
class Transform;

class Templates
{
public:
    using Builder = std::function<void(GameObject&)>;

    static void Register(const std::string& path, Builder builder);
    static bool Has(const std::string& path);
    static void Clear();

    // Builds the template into the active scene (under parent when given).
    // An unknown path is logged and yields null.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    // A copy of an object: its template built again, with the original's name, pose and activity.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

private:
    static std::map<std::string, Builder>& Registry();
};

} // namespace Stage
