// The desktop client's entry points. main() calls RunClient for a window to
// play in, or RunScreenshot for `--screenshot FILE [--frames N] [--seed S]`.
//
// Until the game's scenes exist, the client builds its preview: the preview
// world (generated terrain), a stand-in player and HUD, a few creatures and
// block items. Once the world scene exists it will load that scene instead
// and draw whatever it holds; the renderer already reads only scene data.
#pragma once

#include <cstdint>
#include <string>

namespace Render
{

struct ClientOptions
{
    std::uint64_t seed = 1234;
    float hour = 9.0f;          // the preview's clock at start
    int visibleDistance = 8;    // chunks
    int width = 1280, height = 720;
    bool vsync = true;
};

struct ScreenshotOptions
{
    std::string path;
    int frames = 60;
    std::uint64_t seed = 1234;
    float hour = 9.5f;
    int visibleDistance = 8;
    int width = 1280, height = 720;
    bool hud = true;
    bool bag = false; // open the bag popup (a view of the interface)
};

// Parses the client's options (--seed, --hour, --distance, --size WxH, --no-vsync) and
// runs the window until it is closed. Returns the process exit code.
int RunClient(int argc, char** argv);
int RunClient(const ClientOptions& options);

// Starts a world, renders the frames on a manual clock (the same picture on every run),
// writes the last one as a PNG and prints the frame times. Returns the process exit code.
int RunScreenshot(const ScreenshotOptions& options);
int RunScreenshot(const std::string& path, int frames, std::uint64_t seed);

// Reads --screenshot FILE [--frames N] [--seed S] [--hour H] [--distance D] [--size WxH] [--bag] [--no-hud];
// false when --screenshot is absent. Bad values are reported in error.
bool ParseScreenshot(int argc, char** argv, ScreenshotOptions& out, std::string& error);

} // namespace Render
