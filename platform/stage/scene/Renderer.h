// The base of everything the client draws for a scene object. A renderer is
// drawn while it is enabled and its object is active; switching it off hides
// the object without touching its state. Materials are shared until someone
// asks for the renderer's own (GetMaterial), as in the engines the game was
// written for.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/Material.h"

#include <memory>

namespace Stage
{

class Renderer : public Component
{
public:
    Renderer();

    bool IsVisible() const { return IsActiveAndEnabled(); }

    // The renderer's own material: the shared one is copied on first ask.
    Material& GetMaterial();
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
};

} // namespace Stage
