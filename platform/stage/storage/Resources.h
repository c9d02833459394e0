// Text resources under content/ looked up by path without extension, as the
// game names them ("Data/RecipeData" is content/Data/RecipeData.json or .txt).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Stage
{

class Resources
{
public:
    // The content folder: set explicitly, or VOXMIRE_CONTENT, or next to the
    // executable (../content, ../../content), or the source tree's content/.
    static std::filesystem::path ContentRoot();
    static void SetContentRoot(std::filesystem::path root);

    // The full path of a resource, trying the path itself, then .json and .txt.
    // Paths that leave the content folder ("..", absolute) are refused.
    static std::optional<std::filesystem::path> Find(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
};

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Writes a whole file through a temporary and a rename, so a crash leaves the old or the new file.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

} // namespace Stage
