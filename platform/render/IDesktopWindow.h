// What the desktop controls need of the window: its height and pixel scale
// (pointer positions come top-down in window units), the mouse capture, and
// the fullscreen switch. GlWindow is the real one; tests use their own.
#pragma once

namespace Render
{

class IDesktopWindow
{
public:
    virtual ~IDesktopWindow() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual float PixelScale() const = 0;
    virtual bool RelativeMouse() const = 0;
    virtual void SetRelativeMouse(bool on) = 0;
    virtual void ToggleFullscreen() = 0;
};

} // namespace Render
