// The looks of a game's things, read from content: a recipe for each world
// tile, a recipe for each interface picture (item icons, HUD sprites), and a
// box model for each creature or block item that has one. A new item or
// creature is a new entry here, never code: the texture atlas, the sprite
// atlas and the model library look names up in this book.
//
// A look file is a JSON object with any of these sections (docs/render.md
// has the whole format): "palettes" and "shapes" (shared by the entries
// after them, also in later files), "tiles", "sprites", and "items" /
// "creatures", whose entries hold an "icon" and a "model". Every entry is
// checked as it is read; one that does not read is logged and left out, so
// its name falls back to a plain picture of its own colour.
#pragma once

#include "platform/render/Looks.h"
#include "platform/stage/scene/BoxModel.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Render
{

class LookBook
{
public:
    // Reads one file's text; what names it in log lines. False when the text is not a JSON object.
    bool Read(std::string_view text, std::string_view what);
    // Reads a content resource by path ("Looks/Items"); false when it is missing or unreadable.
    bool Load(std::string_view resource);

    // The recipe a tile is painted from (following "like"); null for a name without one.
    const TileRecipe* Tile(const std::string& name) const;
    const IconRecipe* Icon(const std::string& name) const;
    // The box model a name is built from (following "like"); null for a name without one.
    const Stage::BoxModel* Model(const std::string& name) const;

    std::vector<std::string> TileNames() const;
    std::vector<std::string> IconNames() const;
    std::vector<std::string> ModelNames() const;

    struct Palette
    {
        std::vector<Rgba> shades;          // a list: a tile's shades
        std::map<std::string, Rgba> named; // an object: colours a shape's steps name (light, mid, dark)
    };

    // A step of a shape: colours given by name (refs[i] non-empty) come from the palette of the
    // recipe that draws the shape.
    struct ShapeStep
    {
        PaintStep step;
        std::vector<std::string> refs;
    };

private:
    std::map<std::string, Palette> _palettes;
    std::map<std::string, std::vector<ShapeStep>> _shapes;
    std::map<std::string, TileRecipe> _tiles;
    std::map<std::string, IconRecipe> _icons;
    std::map<std::string, Stage::BoxModel> _models;
    std::map<std::string, std::string> _modelLike;

    friend struct LookReader;
};

} // namespace Render
