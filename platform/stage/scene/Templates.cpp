/*
 * Keeps one shared table from resource path to builder and makes scene objects from it. A build
 * looks up the path, creates the object in a scene and hands it to the builder to fill; the path
 * is stored on the object so that a later copy can find the same builder. Building needs a current
 * host as well as a registered path.
 */
#include "platform/stage/scene/Templates.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

namespace Stage
{

std::map<std::string, Templates::Builder>& Templates::Registry()
{
    static std::map<std::string, Builder> registry;
    return registry;
}

void Templates::Register(const std::string& path, Builder builder) { Registry()[path] = std::move(builder); }
bool Templates::Has(const std::string& path) { return Registry().count(path) != 0; }
void Templates::Clear() { Registry().clear(); }

GameObject* Templates::Instantiate(const std::string& path, Transform* parent)
{
    Host* host = Host::Current();
    auto it = Registry().find(path);
    if (host == nullptr || it == Registry().end())
    {
        Log::Error("template not found: " + path);
        return nullptr;
    }
    // "Popup/PopupSetting" gives the name "PopupSetting"; a path without a slash is used whole.
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The parent decides the scene, so an object built under a persistent parent does not go into
    // the active scene.
    Scene& scene = parent ? parent->GetGameObject().GetScene() : host->Scenes().ActiveScene();
    GameObject* object = scene.CreateObject(name, parent);
    object->_templatePath = path;
    // Running a copy keeps the function alive even if the builder replaces the entry of its own
    // path.
    auto builder = it->second; // the builder may register templates itself
    builder(*object);
    return object;
}

GameObject* Templates::Instantiate(const GameObject& original, Transform* parent)
{
    if (original._templatePath.empty())
    {
        Log::Error("cannot copy an object that was not built from a template: " + original.name);
        return nullptr;
    }
    GameObject* copy = Instantiate(original._templatePath, parent);
    if (copy == nullptr) return nullptr;
    copy->name = original.name;
    copy->tag = original.tag;
    copy->layer = original.layer;
    // Local values are copied, so under another parent the copy keeps the same offset, not the
    // same world position.
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.localPosition = from.localPosition;
    to.localRotation = from.localRotation;
    to.localScale = from.localScale;
    copy->SetActive(original.ActiveSelf());
    return copy;
}

} // namespace Stage
