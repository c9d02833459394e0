// The fields of one runner command, read through one set of checks: a field
// is there or has its default, has the right kind, and a number lies in its
// range (a whole number where a count, a slot, a seed or an id is meant), so
// no value is ever converted out of its type or wrapped into another id.
// Every refusal is a CommandError whose text names the field.
#pragma once

#include "platform/stage/storage/Json.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Voxel
{
class VoxelDefinitions;
}
namespace World
{
enum class ItemName : std::int32_t;
}
namespace Engine::Manager
{
enum class MyEventID : int;
}

namespace Voxmire
{

// A bad command: reported on its result line, and the runner goes on.
struct CommandError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A range of real numbers; `below` makes the upper end open ("from 0 to below 24").
struct Range
{
    double min;
    double max;
    bool below = false;
};

class Fields
{
public:
    // Coordinates of points and columns lie within this distance of the origin on each axis.
    static constexpr double CoordinateLimit = 1e6;

    // The command object and the fields its command declares; reading any other field is a
    // fault of the command's code (std::logic_error), not of the line.
    Fields(const Stage::Json& command, std::span<const std::string_view> declared);

    bool Has(std::string_view name) const;
    // Whether the field is there and is a string (a field that takes a name or a number).
    bool IsString(std::string_view name) const;

    double Number(std::string_view name, Range range) const;
    double Number(std::string_view name, Range range, double fallback) const;
    // A whole number in [min, max], exactly as written (never rounded or wrapped).
    std::int64_t Whole(std::string_view name, std::int64_t min, std::int64_t max) const;
    std::int64_t Whole(std::string_view name, std::int64_t min, std::int64_t max, std::int64_t fallback) const;
    // A whole number from 0 to 2^64 - 1 (a seed).
    std::uint64_t Unsigned(std::string_view name, std::uint64_t fallback) const;
    bool Bool(std::string_view name) const;
    bool Bool(std::string_view name, bool fallback) const;
    std::string String(std::string_view name) const;
    // One of the given names.
    std::string Choice(std::string_view name, std::initializer_list<std::string_view> names) const;
    // A JSON object (a profile to stage).
    const Stage::Json& Object(std::string_view name) const;
    // [x, y, z] within CoordinateLimit.
    glm::vec3 Point(std::string_view name) const;
    // [x, z] within CoordinateLimit.
    glm::vec2 Column(std::string_view name) const;

    // An `ItemName` by name or number; only the named values.
    World::ItemName Item(std::string_view name) const;
    // A `MyEventID` by name or number.
    Engine::Manager::MyEventID Event(std::string_view name) const;
    // A voxel type by name or number (0 is empty), or null for empty.
    std::uint16_t VoxelType(std::string_view name, const Voxel::VoxelDefinitions& definitions) const;

private:
    const Stage::Json* Find(std::string_view name) const;
    const Stage::Json& Require(std::string_view name) const;
    double NumberOf(std::string_view name, const Stage::Json& value, Range range) const;
    std::int64_t WholeOf(std::string_view name, const Stage::Json& value, std::int64_t min, std::int64_t max) const;

    const Stage::Json& _command;
    std::span<const std::string_view> _declared;
};

// The quoted name of a field in an error text: "field \"seed\"".
std::string FieldName(std::string_view name);

} // namespace Voxmire
