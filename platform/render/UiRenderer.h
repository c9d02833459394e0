// Draws the widgets of every canvas in screen space, in the event system's
// drawing order (so what is drawn on top is what the pointer reaches):
// images from the sprite atlas (simple, sliced panels, filled bars and clock
// sweeps), texts in the game's font with a dark shadow. The client also
// draws its own overlay through it (crosshair, a status line).
#pragma once

#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTexture.h"

#include "platform/stage/core/Color.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"

#include <string>
#include <vector>

namespace Stage
{
class EventSystem;
class Image;
}

namespace Render
{

class SpriteAtlas;

class UiRenderer
{
public:
    UiRenderer(SpriteAtlas& sprites, Font& font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init();
    void Begin(int width, int height);
    void DrawWidgets(Stage::EventSystem& events);
    // Overlay primitives, in pixels from the bottom left.
    void Sprite(const std::string& sprite, Stage::Rect rect, Stage::Color color);
    void Label(const std::string& text, Stage::Rect rect, float pixelSize, Stage::TextAnchor anchor, Stage::Color color,
               bool shadow = true);
    void End();

private:
    struct Vertex
    {
        float x, y, u, v, r, g, b, a;
    };
    enum class Sheet
    {
        Sprites,
        Font
    };
    void Use(Sheet sheet);
    void Flush();
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Stage::Color c);
    void DrawImage(const Stage::Image& image);

    SpriteAtlas& _sprites;
    Font& _font;
    GlTexture _spriteTexture, _fontTexture;
    GlProgram _program;
    unsigned _vao = 0, _vbo = 0;
    std::vector<Vertex> _vertices;
    Sheet _sheet = Sheet::Sprites;
    int _width = 1, _height = 1;
};

} // namespace Render
