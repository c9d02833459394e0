// The interface's pictures in one 1024 x 1024 texture of 32 x 32 cells: item
// icons and HUD sprites, painted on first ask by name from the look book's
// recipes. A block item's icon is a small cube of its world tiles, taken from
// the tile atlas, so it shows the very tiles the world does.
#pragma once

#include "platform/render/Bitmap.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Render
{

class LookBook;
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

    // looks may be null (only the interface's own pictures then); it must outlive the atlas.
    SpriteAtlas(TextureAtlas& tiles, const LookBook* looks);

    SpriteRect Find(const std::string& name);
    const Bitmap& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }
    // Names painted as badges, having no look.
    const std::vector<std::string>& Unruled() const { return _unruled; }
    // The 32 x 32 picture of a sprite (tests, tools).
    Bitmap SpriteBitmap(const std::string& name);

private:
    int Cell(const std::string& name);
    Bitmap Paint(const std::string& name);

    TextureAtlas& _tiles;
    const LookBook* _looks;
    Bitmap _pixels;
    std::map<std::string, int> _cells;
    std::vector<std::string> _unruled;
    std::uint64_t _version = 0;
};

} // namespace Render
