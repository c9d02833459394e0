/*
 * Tracks whether the material is the renderer's own, so GetMaterial copies at most once per shared
 * material.
 */
#include "platform/stage/scene/Renderer.h"

namespace Stage
{

Renderer::Renderer() : _material(std::make_shared<Material>()), _ownsMaterial(true) {}

Material& Renderer::GetMaterial()
{
    if (!_ownsMaterial || !_material)
    {
        // After SetSharedMaterial(nullptr) there is nothing to clone, hence the default.
        _material = _material ? _material->Clone() : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return *_material;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _material = std::move(material);
    _ownsMaterial = false;
}

} // namespace Stage
