// What a renderer is drawn with: a shader name and named properties (floats,
// colours and textures by atlas name). The game sets the properties headless
// ("_VoxelLight", "_TexTop", "_Color"); the client reads them when it draws.
// Every change bumps Version(), so a client may cache what it derived.
#pragma once

#include "platform/stage/core/Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Stage
{

class Material
{
public:
    explicit Material(std::string shader = "Standard", std::string name = "");

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // The main colour ("_Color", white unless set).
    Color GetMainColor() const { return GetColor("_Color", Color::White()); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }

    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property, const Color& fallback = Color::White()) const;
    // A texture by its name in the generated atlas ("" clears it).
    void SetTexture(const std::string& property, const std::string& texture);
    std::string GetTexture(const std::string& property) const;

    bool HasProperty(const std::string& property) const;
    std::uint64_t Version() const { return _version; }

    // A copy with its own properties (what asking a renderer for its own material gives).
    std::shared_ptr<Material> Clone() const;

private:
    std::string _shader;
    std::string _name;
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, std::string> _textures;
    std::uint64_t _version = 0;
};

} // namespace Stage
