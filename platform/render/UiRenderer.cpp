/*
 * Gathers textured triangles on the CPU and draws them in batches, with one texture, sprites or
 * font, per batch. A frame is Begin, then any mix of DrawWidgets, Sprite and Label, then End; Init
 * must have succeeded before. The drawing calls end in vertices appended to one list, and Use
 * sends that list off whenever the sheet changes, so later things still cover earlier ones. Screen
 * positions count upward from the bottom left, while texture v counts downward, which is why v is
 * flipped throughout.
 */
#include "platform/render/UiRenderer.h"

#include "platform/render/Shaders.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/stage/ui/Canvas.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace Render
{

UiRenderer::UiRenderer(SpriteAtlas& sprites, Font& font) : _sprites(sprites), _font(font) {}

// The GL context must still be current here. Ids of zero mean Init did not get far enough to
// create them.
UiRenderer::~UiRenderer()
{
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

bool UiRenderer::Init()
{
    if (!_program.Build("ui", Shaders::UiVertex, Shaders::UiFragment)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    // Vertex is eight floats, 32 bytes: position at 0, texture coordinates at 8, colour at 16.
    // Changing the struct means changing these offsets. The pointers bind to the buffer bound at
    // this moment, hence the bind above.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    _fontTexture.UploadAlpha(_font.Coverage().data(), Font::AtlasSize, Font::AtlasSize);
    return true;
}

void UiRenderer::Begin(int width, int height)
{
    // At least 1, so a minimised window does not hand the shader a zero screen size.
    _width = std::max(1, width);
    _height = std::max(1, height);
    if (!_spriteTexture.IsCurrent(_sprites.Version())) _spriteTexture.Upload(_sprites.Pixels(), _sprites.Version());
    _vertices.clear();
    _program.Use();
    _program.Set("uScreen", glm::vec2(static_cast<float>(_width), static_cast<float>(_height)));
    _program.Set("uTexture", 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Set directly rather than through Use: the list was just cleared, so there is nothing to
    // flush.
    _sheet = Sheet::Sprites;
}

void UiRenderer::Use(Sheet sheet)
{
    if (sheet == _sheet) return;
    Flush();
    _sheet = sheet;
}

// Sends the gathered vertices with the current sheet's texture, so it must run before _sheet
// changes. Uploading the atlas this late is fine for vertices already gathered, since sprites keep
// their cells.
void UiRenderer::Flush()
{
    if (_vertices.empty()) return;
    // A sprite first asked for while drawing lands in the atlas now: upload before use.
    if (_sheet == Sheet::Sprites && !_spriteTexture.IsCurrent(_sprites.Version()))
        _spriteTexture.Upload(_sprites.Pixels(), _sprites.Version());
    (_sheet == Sheet::Sprites ? _spriteTexture : _fontTexture).Bind(0);
    _program.Set("uAlphaOnly", _sheet == Sheet::Font ? 1 : 0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    _vertices.clear();
}

// Draws the last batch, which no sheet change would otherwise send. Only blending is switched
// back; depth test and culling stay off for the caller to set.
void UiRenderer::End()
{
    Flush();
    glDisable(GL_BLEND);
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Stage::Color c)
{
    // (x0, y0) is the bottom left; v0 is the picture's top.
    const Vertex a{x0, y0, u0, v1, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v1, c.r, c.g, c.b, c.a},
        d{x1, y1, u1, v0, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v0, c.r, c.g, c.b, c.a};
    _vertices.insert(_vertices.end(), {a, b, d, a, d, e});
}

void UiRenderer::Sprite(const std::string& sprite, Stage::Rect r, Stage::Color color)
{
    Use(Sheet::Sprites);
    const SpriteRect s = _sprites.Find(sprite.empty() ? "white" : sprite);
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, s.u0, s.v0, s.u1, s.v1, color);
}

void UiRenderer::DrawImage(const Stage::Image& image)
{
    auto* rt = image.Rect();
    if (rt == nullptr) return;
    Stage::Rect r = rt->ScreenRect();
    const Stage::Color c = image.DrawColor();
    if (c.a <= 0.0f || r.width <= 0 || r.height <= 0) return;
    if (image.preserveAspect)
    {
        // Cells are square, so the picture gets the largest centred square: 100 x 40 becomes 40 x
        // 40, moved 30 to the right.
        const float side = std::min(r.width, r.height);
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    Use(Sheet::Sprites);
    const SpriteRect s = _sprites.Find(image.sprite.empty() ? "white" : image.sprite);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;

    if (image.type == Stage::ImageType::Sliced)
    {
        Stage::Canvas* canvas = rt->GetCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        // Half the rectangle is the limit, so that opposite borders cannot cross: at scale 1 a
        // panel 20 wide and 40 high gets borders of 10 and an empty middle column.
        const float border = std::min({12.0f * scale, r.width * 0.5f, r.height * 0.5f});
        const float ub = (s.u1 - s.u0) * 0.25f, vb = (s.v1 - s.v0) * 0.25f;
        const float xs[4] = {x0, x0 + border, x1 - border, x1}, ys[4] = {y0, y0 + border, y1 - border, y1};
        // The borders take a quarter of the sprite on each side. ys climbs while vs falls, so
        // index 0 is the bottom in both.
        const float us[4] = {s.u0, s.u0 + ub, s.u1 - ub, s.u1}, vs[4] = {s.v1, s.v1 - vb, s.v0 + vb, s.v0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], c);
        return;
    }
    // A full image skips this and ends in the plain quad below.
    if (image.type == Stage::ImageType::Filled && image.FillAmount() < 1.0f)
    {
        const float t = image.FillAmount();
        if (t <= 0) return;
        if (image.fillMethod == Stage::FillMethod::Horizontal)
        {
            if (image.fillOrigin == 0)
                Quad(x0, y0, x0 + (x1 - x0) * t, y1, s.u0, s.v0, s.u0 + (s.u1 - s.u0) * t, s.v1, c);
            else
                Quad(x1 - (x1 - x0) * t, y0, x1, y1, s.u1 - (s.u1 - s.u0) * t, s.v0, s.u1, s.v1, c);
            return;
        }
        if (image.fillMethod == Stage::FillMethod::Vertical)
        {
            if (image.fillOrigin == 0)
                Quad(x0, y0, x1, y0 + (y1 - y0) * t, s.u0, s.v1 - (s.v1 - s.v0) * t, s.u1, s.v1, c);
            else
                Quad(x0, y1 - (y1 - y0) * t, x1, y1, s.u0, s.v0, s.u1, s.v0 + (s.v1 - s.v0) * t, c);
            return;
        }
        // A clock sweep from the top, clockwise, as a fan clipped to the rectangle.
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        // Casts a ray from the centre and stops at the nearer of the side and the top or bottom.
        // Angle 0 points straight up; the 1e-6 tests avoid dividing by zero when the ray runs
        // along an axis.
        const auto edge = [&](float angle) {
            const float dx = std::sin(angle), dy = std::cos(angle);
            const float k = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                                     std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
            return glm::vec2(cx + dx * k, cy + dy * k);
        };
        const auto uvAt = [&](glm::vec2 p) {
            return glm::vec2(s.u0 + (p.x - x0) / (x1 - x0) * (s.u1 - s.u0), s.v1 - (p.y - y0) / (y1 - y0) * (s.v1 - s.v0));
        };
        // A full turn has 72 slices of 5 degrees; half a turn takes 36, and the tiniest amount
        // still gets one.
        const int steps = std::max(1, static_cast<int>(std::ceil(t * 72)));
        const float total = t * 6.2831853f;
        const glm::vec2 centreUv = uvAt({cx, cy});
        for (int i = 0; i < steps; ++i)
        {
            const glm::vec2 p0 = edge(total * static_cast<float>(i) / static_cast<float>(steps));
            const glm::vec2 p1 = edge(total * static_cast<float>(i + 1) / static_cast<float>(steps));
            const glm::vec2 t0 = uvAt(p0), t1 = uvAt(p1);
            _vertices.push_back({cx, cy, centreUv.x, centreUv.y, c.r, c.g, c.b, c.a});
            _vertices.push_back({p1.x, p1.y, t1.x, t1.y, c.r, c.g, c.b, c.a});
            _vertices.push_back({p0.x, p0.y, t0.x, t0.y, c.r, c.g, c.b, c.a});
        }
        return;
    }
    Quad(x0, y0, x1, y1, s.u0, s.v0, s.u1, s.v1, c);
}

void UiRenderer::Label(const std::string& text, Stage::Rect r, float pixelSize, Stage::TextAnchor anchor,
                       Stage::Color color, bool shadow)
{
    if (text.empty() || color.a <= 0) return;
    Use(Sheet::Font);
    const float k = pixelSize / Font::BakedSize;
    const float lineHeight = pixelSize * 1.2f;
    // Starts with one line, so text without a break works, and an empty line still takes up its
    // height.
    std::vector<std::string> lines(1);
    for (char ch : text)
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back() += ch;
    // Relies on the anchor values running row by row, three to a row: 4 gives column 1, row 1, the
    // centre.
    const int a = static_cast<int>(anchor);
    const int column = a % 3, row = a / 3; // 0 left/upper .. 2 right/lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Top edge of the whole block, with y upward. Centred in a rectangle from 0 to 100, a block 48
    // high starts at 74.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
    // The spare height of a line is split evenly above and below the glyphs.
    const float ascent = _font.Ascent() * k, descentPad = (lineHeight - (_font.Ascent() + _font.Descent()) * k) * 0.5f;
    for (const auto& line : lines)
    {
        const float w = _font.Measure(line, pixelSize);
        float pen = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        const float baseline = top - descentPad - ascent;
        // Pass 0 lays the shadow under the line and pass 1 the text over it. The shadow moves
        // right and down by at least one pixel: 1.4 at size 20, 1 at size 10.
        for (int pass = shadow ? 0 : 1; pass < 2; ++pass)
        {
            const float off = pass == 0 ? std::max(1.0f, pixelSize * 0.07f) : 0.0f;
            const Stage::Color c = pass == 0 ? Stage::Color{0, 0, 0, color.a * 0.65f} : color;
            float x = pen + off;
            // The loop has no step of its own; NextCodepoint moves i past the bytes it read.
            for (std::size_t i = 0; i < line.size();)
            {
                const Font::Glyph& g = _font.Get(Font::NextCodepoint(line, i));
                // Glyphs without width, such as a space, add no quad but still move the pen.
                if (g.x1 > g.x0)
                    Quad(x + g.x0 * k, baseline - off - g.y1 * k, x + g.x1 * k, baseline - off - g.y0 * k, g.u0, g.v0,
                         g.u1, g.v1, c);
                x += g.advance * k;
            }
        }
        top -= lineHeight;
    }
}

void UiRenderer::DrawWidgets(Stage::EventSystem& events)
{
    // Passes on the size given to Begin, so Begin has to come first.
    events.SetScreenSize(static_cast<float>(_width), static_cast<float>(_height));
    for (Stage::Graphic* g : events.GraphicsInDrawOrder())
    {
        if (auto* image = dynamic_cast<Stage::Image*>(g))
            DrawImage(*image);
        else if (auto* text = dynamic_cast<Stage::Text*>(g))
        {
            auto* rt = text->Rect();
            if (rt == nullptr) continue;
            Stage::Canvas* canvas = rt->GetCanvas();
            const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
            // The field being typed into shows where the text goes.
            auto* field = text->GetGameObject().GetComponentInParent<Stage::InputField>();
            const bool caret = field && field->IsFocused() && field->textComponent == text;
            // The caret is part of the measured text, so centred or right-aligned text shifts a
            // little while its field has focus.
            Label(caret ? text->text + "|" : text->text, rt->ScreenRect(),
                  text->fontSize * scale * text->GetTransform().localScale.y, text->alignment, text->DrawColor(),
                  text->shadow);
        }
    }
}

} // namespace Render
