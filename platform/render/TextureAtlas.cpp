#include "platform/render/TextureAtlas.h"

#include "platform/render/LookBook.h"
#include "platform/render/TilePainter.h"
#include "platform/stage/core/Log.h"

namespace Render
{

TextureAtlas::TextureAtlas(const LookBook* looks) : _looks(looks), _pixels(PixelSize, PixelSize) { Tile("noise"); }

std::uint16_t TextureAtlas::Tile(const std::string& name)
{
    if (auto it = _tiles.find(name); it != _tiles.end()) return it->second;
    if (_tiles.size() >= static_cast<std::size_t>(TilesPerRow * TilesPerRow))
    {
        Stage::Log::Warning("texture atlas full; '" + name + "' drawn plain");
        return 0;
    }
    const auto index = static_cast<std::uint16_t>(_tiles.size());
    Bitmap tile;
    const TileRecipe* recipe = _looks ? _looks->Tile(name) : nullptr;
    // Built-in names win even when the look book has a recipe for them.
    if (!TilePainter::PaintBuiltIn(name, tile))
    {
        if (recipe)
            TilePainter::Paint(*recipe, tile);
        else
        {
            TilePainter::PaintUnruled(name, tile);
            _unruled.push_back(name);
        }
    }
    _pixels.Blit(tile, (index % TilesPerRow) * TileSize, (index / TilesPerRow) * TileSize);
    _tiles.emplace(name, index);
    ++_version;
    return index;
}

// Lookup only: an unknown name gives nullopt and is not painted, unlike in Tile.
std::optional<std::uint16_t> TextureAtlas::Find(const std::string& name) const
{
    auto it = _tiles.find(name);
    if (it == _tiles.end()) return std::nullopt;
    return it->second;
}

// Copies the pixels out. Tile 33 is column 1, row 1, read from pixel (16, 16); the index must be
// one that Tile gave out.
Bitmap TextureAtlas::TileBitmap(std::uint16_t tile) const
{
    Bitmap out(TileSize, TileSize);
    const int ox = (tile % TilesPerRow) * TileSize, oy = (tile / TilesPerRow) * TileSize;
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) out.Set(x, y, _pixels.Get(ox + x, oy + y));
    return out;
}

} // namespace Render
