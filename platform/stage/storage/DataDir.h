// The user's data folder, where the stored settings and the saves live: the
// folder given with --data-dir, else $XDG_DATA_HOME/voxmire, else
// ~/.local/share/voxmire. Created (0700) the first time it is asked for.
#pragma once

#include <filesystem>

namespace Stage
{

class DataDir
{
public:
    // The --data-dir folder (made absolute now); an empty path goes back to the default.
    static void SetOverride(const std::filesystem::path& dir);
    // The folder, without creating it.
    static std::filesystem::path Resolve();
    // The folder, created if missing (a failure is logged; the path is returned anyway).
    static std::filesystem::path Path();
};

} // namespace Stage
