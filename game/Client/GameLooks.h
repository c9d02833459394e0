// The game's looks: the content files that describe how its blocks, items,
// creatures and HUD pictures are drawn (content/Looks), read into the
// renderer's look book in the order their shared palettes and shapes need.
#pragma once

#include <string>
#include <vector>

namespace Render
{
class LookBook;
}

namespace Voxmire::Client
{

// The look files, by content path, in reading order.
const std::vector<std::string>& GameLookFiles();

// Reads every look file into the book; false when one was missing or unreadable (logged).
bool LoadGameLooks(Render::LookBook& book);

} // namespace Voxmire::Client
