// The world's tiles in one 512 x 512 texture: 32 x 32 tiles of 16 x 16
// pixels, painted on first ask by name from the look book's recipes. Tile 0
// is "noise", the soft white that untextured boxes are tinted over. Names
// keep their tile for the run.
#pragma once

#include "platform/render/Bitmap.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Render
{

class LookBook;

class TextureAtlas
{
public:
    static constexpr int TileSize = 16;
    static constexpr int TilesPerRow = 32;
    static constexpr int PixelSize = TileSize * TilesPerRow;

    // looks may be null (only the renderer's own tiles then); it must outlive the atlas.
    explicit TextureAtlas(const LookBook* looks = nullptr);

    // The tile of a name, painted on first ask. When the atlas is full the name gets tile 0 (logged).
    std::uint16_t Tile(const std::string& name);
    std::optional<std::uint16_t> Find(const std::string& name) const;
    // The 16 x 16 picture of a tile.
    Bitmap TileBitmap(std::uint16_t tile) const;
    Bitmap TileBitmap(const std::string& name) { return TileBitmap(Tile(name)); }

    const Bitmap& Pixels() const { return _pixels; }
    // Bumped whenever a tile is added (the renderer re-uploads).
    std::uint64_t Version() const { return _version; }
    // Names painted without a recipe.
    const std::vector<std::string>& Unruled() const { return _unruled; }

private:
    const LookBook* _looks;
    Bitmap _pixels;
    std::map<std::string, std::uint16_t> _tiles;
    std::vector<std::string> _unruled;
    std::uint64_t _version = 0;
};

} // namespace Render
