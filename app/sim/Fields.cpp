/*
 * Turns the JSON fields of one command into checked C++ values, or throws a CommandError saying
 * what is wrong. Reads go through Find, which first insists that the command declared the field;
 * Require adds that it must be present, and the typed readers build on these two. A fallback is
 * used only when the field is absent, so a present but wrong value is still refused. Whole numbers
 * are first split into sign and magnitude, which lets signed and unsigned 64-bit values be
 * compared with a range without overflow.
 */
#include "app/sim/Fields.h"

#include "game/Engine/Manager/MyEventID.h"
#include "game/World/ItemName.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/VoxelDefinitions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace Voxmire
{
namespace
{
// A JSON number seen as a whole number: its sign and magnitude, exactly as written.
struct WholeValue
{
    bool negative = false;
    // When set, magnitude is left at 0 and means nothing, so this flag must be tested first.
    bool tooLarge = false; // beyond 64 bits of magnitude
    std::uint64_t magnitude = 0;
};

// Gives nothing for a value that is not a number or has a fraction; 3.0 counts as the whole number
// 3.
std::optional<WholeValue> AsWhole(const Stage::Json& value)
{
    // Must come before the next test, which is true for unsigned numbers as well: reading one
    // above the signed maximum as int64 would turn it negative.
    if (value.is_number_unsigned()) return WholeValue{false, false, value.get<std::uint64_t>()};
    if (value.is_number_integer())
    {
        const std::int64_t v = value.get<std::int64_t>();
        if (v >= 0) return WholeValue{false, false, static_cast<std::uint64_t>(v)};
        // The magnitude of a negative number, without negating INT64_MIN.
        return WholeValue{true, false, static_cast<std::uint64_t>(-(v + 1)) + 1u};
    }
    if (!value.is_number_float()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
    const double magnitude = std::abs(v);
    constexpr double TwoTo64 = 18446744073709551616.0;
    // Converting a double of 2^64 or more to uint64 is undefined, so it is caught before the cast.
    // 2^64 is exact as a double, which makes the comparison exact too.
    if (magnitude >= TwoTo64) return WholeValue{v < 0, true, 0};
    const auto m = static_cast<std::uint64_t>(magnitude);
    // Negative zero becomes plain 0, so -0.0 is accepted where the range starts at 0.
    return WholeValue{v < 0 && m != 0, false, m};
}

// The whole number when it lies in [min, max].
std::optional<std::int64_t> InRange(const WholeValue& w, std::int64_t min, std::int64_t max)
{
    if (w.tooLarge) return std::nullopt;
    std::int64_t v = 0;
    if (w.negative)
    {
        if (min >= 0) return std::nullopt;
        // The magnitude of min, formed without negating INT64_MIN. For min = -10 the limit is 10,
        // so -12 is refused here.
        const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1u;
        if (w.magnitude > limit) return std::nullopt;
        // At the limit min itself is returned, because a magnitude of 2^63 cannot be cast to int64
        // and then negated.
        v = w.magnitude == limit ? min : -static_cast<std::int64_t>(w.magnitude);
    }
    else
    {
        // The sign of max is tested first; a negative max cast to unsigned would become huge and
        // let everything through.
        if (max < 0 || w.magnitude > static_cast<std::uint64_t>(max)) return std::nullopt;
        v = static_cast<std::int64_t>(w.magnitude);
    }
    // Catches the bound the branch did not test: -3 in [-10, -5] passes the check against min and
    // fails here, as does 3 in [5, 9].
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::optional<std::int64_t> WholeInRange(const Stage::Json& value, std::int64_t min, std::int64_t max)
{
    const auto w = AsWhole(value);
    if (!w) return std::nullopt;
    return InRange(*w, min, max);
}

std::string Decimal(double v)
{
    // Whole values print in full, 1000000 rather than the "1e+06" that %g would give. The bound
    // keeps the cast within long long and leaves infinity to %g.
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string RangeText(Range r)
{
    // With 0 and 1 this reads "from 0 to below 1" for a range that excludes its upper end, and
    // "between 0 and 1" for one that includes it.
    return r.below ? "from " + Decimal(r.min) + " to below " + Decimal(r.max)
                   : "between " + Decimal(r.min) + " and " + Decimal(r.max);
}

// A coordinate of a point or column: a finite number within the limit, converted only then.
bool Coordinate(const Stage::Json& value, float& out)
{
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::abs(v) > Fields::CoordinateLimit) return false;
    out = static_cast<float>(v);
    return true;
}
} // namespace

std::string FieldName(std::string_view name) { return "field \"" + std::string(name) + "\""; }

Fields::Fields(const Stage::Json& command, std::span<const std::string_view> declared)
    : _command(command), _declared(declared)
{
}

const Stage::Json* Fields::Find(std::string_view name) const
{
    // An undeclared field is a mistake in the command table, not in the input, hence a logic_error
    // instead of a CommandError. It is thrown even if the input lacks the field, so any call that
    // reaches the read reveals it.
    if (std::find(_declared.begin(), _declared.end(), name) == _declared.end())
        throw std::logic_error("the command reads field \"" + std::string(name) + "\" that it does not declare");
    const auto it = _command.find(name);
    return it == _command.end() ? nullptr : &*it;
}

const Stage::Json& Fields::Require(std::string_view name) const
{
    const auto* v = Find(name);
    if (v == nullptr) throw CommandError("missing " + FieldName(name));
    return *v;
}

// A field given as null is present; VoxelType, for one, gives null a meaning of its own.
bool Fields::Has(std::string_view name) const { return Find(name) != nullptr; }

bool Fields::IsString(std::string_view name) const
{
    const auto* v = Find(name);
    return v != nullptr && v->is_string();
}

double Fields::NumberOf(std::string_view name, const Stage::Json& value, Range range) const
{
    if (!value.is_number()) throw CommandError(FieldName(name) + " must be a number");
    const double v = value.get<double>();
    // NaN fails these comparisons and so is never inside; the finite test below also stops
    // infinity should a range have an infinite end.
    const bool inside = v >= range.min && (range.below ? v < range.max : v <= range.max);
    if (!std::isfinite(v) || !inside) throw CommandError(FieldName(name) + " must be " + RangeText(range));
    return v;
}

double Fields::Number(std::string_view name, Range range) const { return NumberOf(name, Require(name), range); }

double Fields::Number(std::string_view name, Range range, double fallback) const
{
    const auto* v = Find(name);
    // The fallback is returned as it is, without a range check, so a caller may pick one outside
    // the range.
    return v == nullptr ? fallback : NumberOf(name, *v, range);
}

std::int64_t Fields::WholeOf(std::string_view name, const Stage::Json& value, std::int64_t min, std::int64_t max) const
{
    // Accepts 3.0 as 3; a fraction, a value out of range and a non-number share one message.
    const auto v = value.is_number() ? WholeInRange(value, min, max) : std::nullopt;
    if (!v)
        throw CommandError(FieldName(name) + " must be a whole number between " + std::to_string(min) + " and " +
                           std::to_string(max));
    return *v;
}

std::int64_t Fields::Whole(std::string_view name, std::int64_t min, std::int64_t max) const
{
    return WholeOf(name, Require(name), min, max);
}

std::int64_t Fields::Whole(std::string_view name, std::int64_t min, std::int64_t max, std::int64_t fallback) const
{
    const auto* v = Find(name);
    return v == nullptr ? fallback : WholeOf(name, *v, min, max);
}

// Covers the full unsigned range, which WholeOf cannot because its bounds are signed; it therefore
// reads sign and magnitude directly.
std::uint64_t Fields::Unsigned(std::string_view name, std::uint64_t fallback) const
{
    const auto* v = Find(name);
    if (v == nullptr) return fallback;
    const auto w = v->is_number() ? AsWhole(*v) : std::nullopt;
    if (!w || w->tooLarge || w->negative)
        throw CommandError(FieldName(name) + " must be a whole number between 0 and " +
                           std::to_string(std::numeric_limits<std::uint64_t>::max()));
    return w->magnitude;
}

bool Fields::Bool(std::string_view name) const
{
    const auto& v = Require(name);
    if (!v.is_boolean()) throw CommandError(FieldName(name) + " must be true or false");
    return v.get<bool>();
}

bool Fields::Bool(std::string_view name, bool fallback) const { return Has(name) ? Bool(name) : fallback; }

std::string Fields::String(std::string_view name) const
{
    const auto& v = Require(name);
    if (!v.is_string()) throw CommandError(FieldName(name) + " must be a string");
    return v.get<std::string>();
}

std::string Fields::Choice(std::string_view name, std::initializer_list<std::string_view> names) const
{
    const auto& v = Require(name);
    // The string test must come first, since get_ref demands a string.
    if (v.is_string() && std::find(names.begin(), names.end(), v.get_ref<const std::string&>()) != names.end())
        return v.get<std::string>();
    std::string known;
    // Joins the names for the refusal: "bite" and "none" become "bite, none", followed by the
    // value that was given.
    for (const auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    throw CommandError(FieldName(name) + " must be one of " + known + " (not " + v.dump() + ")");
}

const Stage::Json& Fields::Object(std::string_view name) const
{
    const auto& v = Require(name);
    if (!v.is_object()) throw CommandError(FieldName(name) + " must be a JSON object");
    return v;
}

glm::vec3 Fields::Point(std::string_view name) const
{
    const auto& v = Require(name);
    glm::vec3 p;
    // The order of the tests matters: elements are indexed only once the value is known to be an
    // array of three. The limits in the message are written out, while Coordinate tests
    // CoordinateLimit, so the two must be changed together.
    if (!v.is_array() || v.size() != 3 || !Coordinate(v[0], p.x) || !Coordinate(v[1], p.y) || !Coordinate(v[2], p.z))
        throw CommandError(FieldName(name) + " must be [x, y, z], each between -1000000 and 1000000");
    return p;
}

glm::vec2 Fields::Column(std::string_view name) const
{
    const auto& v = Require(name);
    glm::vec2 c;
    // The second element is the world's z, though it lands in the vector's y.
    if (!v.is_array() || v.size() != 2 || !Coordinate(v[0], c.x) || !Coordinate(v[1], c.y))
        throw CommandError(FieldName(name) + " must be [x, z], each between -1000000 and 1000000");
    return c;
}

World::ItemName Fields::Item(std::string_view name) const
{
    const auto& v = Require(name);
    std::optional<World::ItemName> item;
    if (v.is_string())
        item = World::ParseItemName(v.get_ref<const std::string&>());
    else if (const auto n = WholeInRange(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()))
        item = static_cast<World::ItemName>(*n);
    if (!item || !World::IsDefined(*item))
        throw CommandError("unknown item " + v.dump());
    return *item;
}

Engine::Manager::MyEventID Fields::Event(std::string_view name) const
{
    const auto& v = Require(name);
    std::optional<Engine::Manager::MyEventID> id;
    if (v.is_string())
        id = Engine::Manager::MyEventIDFromName(v.get_ref<const std::string&>());
    else if (const auto n = WholeInRange(v, 0, Engine::Manager::MyEventIDCount - 1))
        id = static_cast<Engine::Manager::MyEventID>(*n);
    if (!id) throw CommandError("unknown event " + v.dump());
    return *id;
}

std::uint16_t Fields::VoxelType(std::string_view name, const Voxel::VoxelDefinitions& definitions) const
{
    const auto& v = Require(name);
    // Null is a valid answer meaning type 0, while a missing field is still refused by Require.
    if (v.is_null()) return 0;
    if (v.is_string())
        if (const auto* d = definitions.FindByName(v.get_ref<const std::string&>())) return definitions.TypeOf(d->name);
    // An unknown name also arrives here, yields nothing because it is not a number, and ends in
    // the refusal below. With 20 definitions, 0 to 19 are accepted.
    if (const auto n = WholeInRange(v, 0, static_cast<std::int64_t>(definitions.Count()) - 1))
        return static_cast<std::uint16_t>(*n);
    throw CommandError("unknown voxel type " + v.dump());
}

} // namespace Voxmire
