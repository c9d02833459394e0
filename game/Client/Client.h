// The desktop client's entry points. main() calls RunClient for a window to
// play in, or RunScreenshot for `--screenshot FILE [--frames N] [--seed S]`.
//
// The client runs the game (Voxmire::GameApp): the window opens on the title
// screen (a new game, or the stored one continued), then the world scene with
// the voxel world, drawn by the renderer with the game's looks
// (ClientSession), with the game's screens and (with --showcase) creatures
// near the start. A screenshot starts a new game at once.
#pragma once

#include <cstdint>
#include <string>

namespace Voxmire::Client
{

struct ClientOptions
{
    std::uint64_t seed = 0;     // a new game's seed (0: from the clock)
    bool newGame = false;       // straight into a new game, past the title screen
    float hour = -1;            // set the world's clock at start (-1: leave it)
    int width = 1280, height = 720;
    bool vsync = true;
    bool showcase = false;
    std::string dataDir; // where settings and saves live ("" : the user's data folder)
};

struct ScreenshotOptions
{
    std::string path;
    int frames = 60;
    std::uint64_t seed = 1234;
    float hour = 9.5f;
    int width = 1280, height = 720;
    bool hud = true;
    bool bag = false; // open the bag popup (a view of the interface)
    // A screen to open for the picture: "hud", "bag", "crafting_table", "furnace", "chest",
    // "quick_craft" or a popup's class name ("" : none; bag as --bag).
    std::string screen;
    bool thirdPerson = false;
    bool showcase = false;
    int visibleDistance = 0; // chunks; 0: the world's own (the rest streams in over the first frames)
    std::string dataDir; // where the throw-away game keeps its files ("" : a fresh temporary folder)
};

// Runs the window until it is closed. Returns the process exit code. (The command line is read by
// main(), app/main.cpp, which refuses what it does not know.)
int RunClient(const ClientOptions& options);

// Starts a world, renders the frames on a manual clock (the same picture on every run),
// writes the last one as a PNG and prints the frame times. Returns the process exit code.
int RunScreenshot(const ScreenshotOptions& options);
int RunScreenshot(const std::string& path, int frames, std::uint64_t seed);

} // namespace Voxmire::Client
