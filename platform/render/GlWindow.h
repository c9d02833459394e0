// The desktop window: SDL2 with an OpenGL 3.3 core context loaded through
// libepoxy. Owns the window and the context; hands every SDL event to the
// caller; toggles fullscreen and vertical sync; reads the back buffer for
// screenshots.
#pragma once

#include "platform/render/Bitmap.h"
#include "platform/render/IDesktopWindow.h"

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Render
{

struct WindowOptions
{
    std::string title = "Voxmire";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false; // screenshots: draw without showing
};

class GlWindow final : public IDesktopWindow
{
public:
    explicit GlWindow(const WindowOptions& options);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    // Drawable size in pixels (differs from the window size on high-density screens).
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    // Drawable pixels per window unit (mouse positions come in window units).
    float PixelScale() const override { return _pixelScale; }
    void PollEvents(const std::function<void(const SDL_Event&)>& handler);
    void Swap();
    void ToggleFullscreen() override;
    bool IsFullscreen() const { return _fullscreen; }
    void SetVsync(bool on);
    void SetRelativeMouse(bool on) override;
    bool RelativeMouse() const override { return _relative; }
    // The back buffer as an RGBA bitmap, top row first.
    Bitmap ReadPixels() const;
    std::string RendererName() const;

private:
    void UpdateSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ok = false;
    bool _fullscreen = false;
    bool _relative = false;
    int _width = 0, _height = 0;
    float _pixelScale = 1.0f;
    std::string _error;
};

} // namespace Render
