// The interface's pictures in one 1024 x 1024 texture of 32 x 32 cells: item
// icons and HUD sprites, painted on first ask by name. A block item's icon is
// a small cube of its world tiles; the caller says which (BlockFaces).
#pragma once

#include "platform/render/Bitmap.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Render
{

class TextureAtlas;

struct SpriteRect
{
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture coordinates, v down
};

class SpriteAtlas
{
public:
    static constexpr int CellSize = 32;
    static constexpr int CellsPerRow = 32;
    static constexpr int PixelSize = CellSize * CellsPerRow;

    // How an icon is drawn from world tiles: a cube (top, left, right), one flat tile, or a
    // fence (or gate) of a planks tile.
    struct BlockFaces
    {
        std::string top, left, right, flat;
        std::string fence;
        bool gate = false;
    };
    using BlockLookup = std::function<bool(const std::string& name, BlockFaces& faces)>;

    SpriteAtlas(TextureAtlas& tiles, BlockLookup blocks);

    SpriteRect Find(const std::string& name);
    const Bitmap& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }
    const std::vector<std::string>& Unruled() const { return _unruled; }
    // The 32 x 32 picture of a sprite (tests, tools).
    Bitmap SpriteBitmap(const std::string& name);

private:
    int Cell(const std::string& name);

    TextureAtlas& _tiles;
    BlockLookup _blocks;
    Bitmap _pixels;
    std::map<std::string, int> _cells;
    std::vector<std::string> _unruled;
    std::uint64_t _version = 0;
};

} // namespace Render
