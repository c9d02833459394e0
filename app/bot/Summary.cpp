/*
 * Takes two readings of the running process from Linux's /proc and turns the counters of a play
 * into its final JSON report. CountLog adds to the totals on every call, so a log line handed over
 * twice counts twice. ToJson changes nothing: it derives the memory growth and the sums of blocks
 * and blows afresh from the stored fields.
 */
#include "app/bot/Summary.h"

#include "platform/stage/storage/JsonCodec.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Voxmire::Bot
{

long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // statm counts in pages, so 25,600 resident pages of 4,096 bytes give 104,857,600 bytes.
    return resident * static_cast<long long>(sysconf(_SC_PAGESIZE));
}

double SecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name may hold spaces and parentheses: the fields after it start at the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the ')' and the space behind it, so that the first field read is number 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    // After the name: state is field 3, starttime field 22.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) start = std::stoull(field);
    // Still 0 when the text ended before field 22.
    if (start == 0) return -1;
    timespec now{};
    // The kernel counts starttime from boot with suspended time included, and CLOCK_BOOTTIME does
    // the same; a clock that stops during suspend would give too small an age.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    // With 100 ticks a second, a start of 12,345 ticks is 123.45 s after boot; at 125.70 s the
    // result is 2.25.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(start) / ticks;
}

void Summary::CountLog(const Stage::Json& lines)
{
    if (!lines.is_array()) return;
    for (const auto& line : lines)
    {
        const std::string level = line.value("level", std::string());
        if (level == "warning") ++warnings;
        if (level != "error" && level != "exception") continue;
        ++errors;
        // Only the list is capped: after twelve errors it holds the first ten, while the count
        // says 12.
        if (firstErrors.size() < 10) firstErrors.push_back(line.value("text", std::string()));
    }
}

Stage::Json Summary::ToJson() const
{
    Stage::Json memory{{"rssStartBytes", rssStart}, {"rssEndBytes", rssEnd}, {"rssAtDawnBytes", rssAtDawn},
                       {"chunksAtDawn", chunksAtDawn}, {"modifiedChunksAtDawn", modifiedAtDawn},
                       {"sceneObjectsAtDawn", objectsAtDawn}};
    // The growth from the second dawn to the last one, in percent (null with fewer than three dawns).
    if (rssAtDawn.size() >= 3 && rssAtDawn[1] > 0)
        memory["growthAfterDay2Percent"] =
            100.0 * static_cast<double>(rssAtDawn.back() - rssAtDawn[1]) / static_cast<double>(rssAtDawn[1]);
    else
        memory["growthAfterDay2Percent"] = nullptr;
    int blocksPlaced = 0;
    for (const auto& [item, n] : placed) blocksPlaced += n;
    // The map's values are blows, not creatures: 4 on one kind and 3 on another give 7.
    int blows = 0;
    for (const auto& [kind, n] : fought) blows += n;
    return {
        {"ok", errors == 0},
        {"daysSurvived", daysSurvived},
        {"deaths", deaths},
        {"frames", frames},
        {"gameSeconds", gameSeconds},
        {"wallSeconds", wallSeconds},
        {"firstPlayableFrameSeconds", firstPlayableFrameSeconds},
        {"firstPlayableFrameSinceMainSeconds", firstPlayableFrameSinceMain},
        {"gathered", gathered},
        {"crafted", crafted},
        {"firstCraftedDay", firstCraftedDay},
        {"placed", placed},
        {"blocksPlaced", blocksPlaced},
        {"broken", broken},
        {"fought", fought},
        {"blows", blows},
        {"killed", killed},
        {"meals", meals},
        {"shelterBuilt", shelterBuilt},
        {"burrows", burrows},
        {"roofs", roofs},
        {"goals", goals},
        {"popups", popups},
        {"stuck", stuck},
        {"idle", idle},
        {"refused", refused},
        {"firstRefusals", firstRefusals},
        {"maxChunks", maxChunks},
        {"memory", memory},
        {"save",
         {{"ok", saved}, {"seconds", saveSeconds}, {"modifiedChunks", savedChunks}, {"worldDbBytes", worldDbBytes},
          {"settingsDbBytes", settingsDbBytes}}},
        {"log", {{"errors", errors}, {"warnings", warnings}, {"firstErrors", firstErrors}}},
    };
}

} // namespace Voxmire::Bot
