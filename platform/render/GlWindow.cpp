/*
 * Opens an SDL window with a GL context, passes its events on and shows or reads back the finished
 * picture. The constructor stops at the first step that fails, leaving _error set and _ok false,
 * so Ok() is checked before anything is drawn. Drawable size and pixel scale are cached and
 * refreshed on resize events and fullscreen switches.
 */
#include "platform/render/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Render
{

GlWindow::GlWindow(const WindowOptions& options)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        _error = std::string("SDL could not start: ") + SDL_GetError();
        return;
    }
    // These attributes count only for what is created afterwards, so they come before the window
    // and the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (_window == nullptr)
    {
        _error = std::string("no window: ") + SDL_GetError();
        return;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr)
    {
        _error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // The swap interval belongs to the current context, so this waits until one exists.
    SetVsync(options.vsync);
    UpdateSize();
    _ok = true;
}

GlWindow::~GlWindow()
{
    // Reverse order of creation; either may be null when the constructor stopped early.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

void GlWindow::UpdateSize()
{
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // A drawable 2560 pixels wide in a window of 1280 units gives 2.0; a width of 0 gives 1.0
    // instead of a division by zero.
    _pixelScale = w > 0 ? static_cast<float>(_width) / static_cast<float>(w) : 1.0f;
}

void GlWindow::PollEvents(const std::function<void(const SDL_Event&)>& handler)
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        // Refreshed before the handler runs, so it already sees the new size.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            UpdateSize();
        handler(e);
    }
}

void GlWindow::Swap() { SDL_GL_SwapWindow(_window); }

void GlWindow::ToggleFullscreen()
{
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

void GlWindow::SetVsync(bool on)
{
    // Adaptive sync first, plain sync if the driver has none.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void GlWindow::SetRelativeMouse(bool on)
{
    _relative = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

Bitmap GlWindow::ReadPixels() const
{
    Bitmap out(_width, _height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before Swap, which leaves the back buffer's contents undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.Data());
    // GL delivers the bottom row first.
    out.FlipVertically();
    // Blending can leave alpha below 255, which would make the picture partly see-through.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
        {
            Rgba c = out.Get(x, y);
            c.a = 255;
            out.Set(x, y, c);
        }
    return out;
}

std::string GlWindow::RendererName() const
{
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "unknown";
}

} // namespace Render
