/*
 * Stores a material's values in separate maps for floats, colours and texture names. One property
 * name can therefore hold a value of each kind at once. The setters raise the version even when
 * the value stays the same, and the getters add nothing when a name is missing.
 */
#include "platform/stage/scene/Material.h"

namespace Stage
{

Material::Material(std::string shader, std::string name) : _shader(std::move(shader)), _name(std::move(name)) {}

void Material::SetShader(std::string shader)
{
    _shader = std::move(shader);
    ++_version;
}

void Material::SetFloat(const std::string& property, float value)
{
    _floats[property] = value;
    ++_version;
}

float Material::GetFloat(const std::string& property, float fallback) const
{
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& property, const Color& value)
{
    _colors[property] = value;
    ++_version;
}

Color Material::GetColor(const std::string& property, const Color& fallback) const
{
    auto it = _colors.find(property);
    return it == _colors.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& property, const std::string& texture)
{
    if (texture.empty())
        _textures.erase(property);
    else
        _textures[property] = texture;
    ++_version;
}

std::string Material::GetTexture(const std::string& property) const
{
    auto it = _textures.find(property);
    return it == _textures.end() ? std::string() : it->second;
}

bool Material::HasProperty(const std::string& property) const
{
    return _floats.count(property) || _colors.count(property) || _textures.count(property);
}

std::shared_ptr<Material> Material::Clone() const
{
    // The version restarts at 0, so it identifies a state only together with its material: an
    // original at 2 and a clone changed twice both report 2.
    auto copy = std::make_shared<Material>(*this);
    copy->_version = 0;
    return copy;
}

} // namespace Stage
