// A started game in a hidden window, drawing frame by frame on a manual
// clock: what the screenshot command and the frame-time benchmark run.
#pragma once

#include "game/Client/Client.h"
#include "platform/render/Bitmap.h"

#include <memory>
#include <string>

namespace Render
{
struct FrameStats;
}

namespace Voxmire::Client
{

class OffscreenRun
{
public:
    explicit OffscreenRun(const ScreenshotOptions& options);
    ~OffscreenRun();
    OffscreenRun(const OffscreenRun&) = delete;
    OffscreenRun& operator=(const OffscreenRun&) = delete;

    bool Ok() const;
    const std::string& Error() const;
    // One frame of 1/60 s, finished on the GPU, after presenting the frame before it (the swap);
    // returns the wall time of both in milliseconds.
    double Frame();
    Render::Bitmap Picture() const;
    const Render::FrameStats& Stats() const;
    int VisibleDistance() const;
    std::string RendererName() const;
    // The running game and client, for scripted runs (tools, manual checks).
    class ClientSession& Session();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

} // namespace Voxmire::Client
