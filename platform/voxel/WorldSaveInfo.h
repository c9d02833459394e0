// What can be read of a world save before a world exists to load it into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Voxel
{

// The seed a save was written with; none when the file is missing or unreadable.
std::optional<std::uint64_t> ReadSavedSeed(const std::string& path);

} // namespace Voxel
