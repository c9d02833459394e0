// What the automatic player did, counted as it plays, and the JSON summary it
// prints at the end: items gathered, crafted and placed, blocks broken,
// creatures fought, meals, deaths, days survived, frames, the first playable
// frame's time, memory (resident set at each dawn) and the log's errors.
#pragma once

#include "platform/stage/storage/Json.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Voxmire::Bot
{

struct Summary
{
    std::map<std::string, double> gathered; // units that came into the bags from the world
    std::map<std::string, double> crafted;  // units a craft delivered
    std::map<std::string, int> firstCraftedDay; // the day (of the day counter) each item was first crafted
    std::map<std::string, int> placed;      // blocks and block items put into the world
    std::map<std::string, int> broken;      // voxels broken by hitting
    std::map<std::string, int> fought;      // blows dealt, by creature kind
    std::map<std::string, int> killed;      // creatures that died of the player's blows
    std::map<std::string, int> goals;       // how often each goal was taken up
    std::map<std::string, int> popups;      // popups answered, by name
    int meals = 0;
    int deaths = 0;
    int stuck = 0; // goals given up because the player could not get on
    int idle = 0; // goals that let no time pass (time was let run then)
    int refused = 0; // runner commands answered ok:false
    std::vector<std::string> firstRefusals;
    bool shelterBuilt = false;
    int burrows = 0; // nights begun down a shaft
    int roofs = 0;   // shafts closed over the head
    int daysSurvived = 0;
    long long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double firstPlayableFrameSeconds = -1; // from the process's start (the kernel's record of it)
    double firstPlayableFrameSinceMain = -1;
    std::vector<long long> rssAtDawn;       // bytes, one per dawn passed
    // At each dawn too: the chunks loaded, those modified (kept for the save), the scene's objects.
    std::vector<int> chunksAtDawn;
    std::vector<int> modifiedAtDawn;
    std::vector<int> objectsAtDawn;
    long long rssStart = 0;
    long long rssEnd = 0;
    int errors = 0;
    int warnings = 0;
    std::vector<std::string> firstErrors; // the first few error lines, as logged
    int maxChunks = 0;
    // The save at the end of the play (going to the background: the bags, the player data, the world):
    // whether it held, its time, the chunks it kept and the files' bytes after it.
    bool saved = false;
    double saveSeconds = -1;
    int savedChunks = 0;
    long long worldDbBytes = 0;
    long long settingsDbBytes = 0;

    void CountLog(const Stage::Json& lines);
    Stage::Json ToJson() const;
};

// The resident set of this process in bytes (/proc/self/statm), 0 where it cannot be read.
long long ResidentBytes();
// Seconds since this process started (the kernel's start time in /proc/self/stat), -1 where unknown.
double SecondsSinceProcessStart();

} // namespace Voxmire::Bot
