/*
 * Hands out texture coordinates and pixel copies of named pictures, painting a name into a shared
 * grid the first time it is asked for. Find and SpriteBitmap both go through Cell, which looks the
 * name up or has Paint make the picture, then blits it and raises the version. A lookup can
 * therefore change the pixels, so whoever keeps a GPU copy must compare versions after the
 * lookups, not before.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/IconPainter.h"
#include "platform/render/LookBook.h"
#include "platform/render/TextureAtlas.h"
#include "platform/stage/core/Log.h"

namespace Render
{

SpriteAtlas::SpriteAtlas(TextureAtlas& tiles, const LookBook* looks)
    : _tiles(tiles), _looks(looks), _pixels(PixelSize, PixelSize)
{
    // Claims cell 0 ahead of other names, because a full atlas falls back to that cell.
    Cell("white");
}

int SpriteAtlas::Cell(const std::string& name)
{
    if (auto it = _cells.find(name); it != _cells.end()) return it->second;
    if (_cells.size() >= static_cast<std::size_t>(CellsPerRow * CellsPerRow))
    {
        Stage::Log::Warning("sprite atlas full; '" + name + "' drawn plain");
        return 0;
    }
    const Bitmap picture = Paint(name);
    // The count before the insert is the next free cell. Index 37 gives column 5, row 1, so the
    // picture lands at pixel (160, 32).
    const int index = static_cast<int>(_cells.size());
    _pixels.Blit(picture, (index % CellsPerRow) * CellSize, (index / CellsPerRow) * CellSize);
    _cells.emplace(name, index);
    ++_version;
    return index;
}

Bitmap SpriteAtlas::Paint(const std::string& name)
{
    Bitmap picture;
    if (IconPainter::PaintInterface(name, picture)) return picture;
    // Interface pictures win over recipes of the same name; without a look book the remaining
    // names end as badges.
    const IconRecipe* recipe = _looks ? _looks->Icon(name) : nullptr;
    if (recipe == nullptr)
    {
        IconPainter::PaintBadge(name, picture);
        // Cell remembers the result, so a name is listed here once.
        _unruled.push_back(name);
        return picture;
    }
    switch (recipe->kind)
    {
    case IconRecipe::Kind::Cube:
        return IconPainter::Cube(_tiles.TileBitmap(recipe->tiles[0]), _tiles.TileBitmap(recipe->tiles[1]),
                                 _tiles.TileBitmap(recipe->tiles[2]));
    case IconRecipe::Kind::Flat: return IconPainter::Flat(_tiles.TileBitmap(recipe->tiles[0]));
    case IconRecipe::Kind::Fence: return IconPainter::Fence(_tiles.TileBitmap(recipe->tiles[0]), recipe->gate);
    case IconRecipe::Kind::Pixels: IconPainter::Paint(*recipe, name, picture); break;
    }
    return picture;
}

SpriteRect SpriteAtlas::Find(const std::string& name)
{
    const int cell = Cell(name);
    // Cell 33 is column 1, row 1: both coordinates start at 1/32 = 0.03125 and then move inward by
    // 0.5/1024.
    const float s = 1.0f / CellsPerRow;
    // A half-texel inset keeps neighbours from bleeding in when scaled.
    const float inset = 0.5f / PixelSize;
    const float u = static_cast<float>(cell % CellsPerRow) * s, v = static_cast<float>(cell / CellsPerRow) * s;
    return {u + inset, v + inset, u + s - inset, v + s - inset};
}

Bitmap SpriteAtlas::SpriteBitmap(const std::string& name)
{
    const int cell = Cell(name);
    Bitmap out(CellSize, CellSize);
    const int ox = (cell % CellsPerRow) * CellSize, oy = (cell / CellsPerRow) * CellSize;
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) out.Set(x, y, _pixels.Get(ox + x, oy + y));
    return out;
}

} // namespace Render
