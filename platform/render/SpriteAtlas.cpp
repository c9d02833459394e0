#include "platform/render/SpriteAtlas.h"

#include "platform/render/IconPainter.h"
#include "platform/render/TextureAtlas.h"
#include "platform/stage/core/Log.h"

namespace Render
{

SpriteAtlas::SpriteAtlas(TextureAtlas& tiles, BlockLookup blocks)
    : _tiles(tiles), _blocks(std::move(blocks)), _pixels(PixelSize, PixelSize)
{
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
    Bitmap picture;
    BlockFaces faces;
    if (_blocks && _blocks(name, faces))
    {
        if (!faces.fence.empty())
            picture = IconPainter::Fence(_tiles.TileBitmap(faces.fence), faces.gate);
        else if (!faces.flat.empty())
            picture = IconPainter::Flat(_tiles.TileBitmap(faces.flat));
        else
            picture = IconPainter::Cube(_tiles.TileBitmap(faces.top), _tiles.TileBitmap(faces.left),
                                        _tiles.TileBitmap(faces.right));
    }
    else if (!IconPainter::Paint(name, picture))
        _unruled.push_back(name);
    const int index = static_cast<int>(_cells.size());
    _pixels.Blit(picture, (index % CellsPerRow) * CellSize, (index / CellsPerRow) * CellSize);
    _cells.emplace(name, index);
    ++_version;
    return index;
}

SpriteRect SpriteAtlas::Find(const std::string& name)
{
    const int cell = Cell(name);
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
