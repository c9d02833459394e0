/*
 * Turns the text of a staging profile into a NativeProfile and looks up one network's behaviour in
 * it. Parse starts from the default member values of the structs, and the Read helpers overwrite a
 * value only after its kind and range have been checked, so one bad member costs only itself. The
 * helpers receive the path of the enclosing object, which lets a warning name the exact member,
 * for example "networks.ad_mob.fill_rate".
 */
#include "platform/phone/NativeProfile.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <cstdint>

namespace Phone
{
namespace
{
void Bad(const std::string& where, const char* expected)
{
    Stage::Log::Warning("phone: native profile: \"" + where + "\" must be " + expected + "; default kept");
}

void ReadNumber(const Stage::Json& node, const char* name, const std::string& where, double& value, double min,
                double max)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
    {
        Bad(where + "." + name, "a number in range");
        return;
    }
    value = v.get<double>();
}

void ReadInt(const Stage::Json& node, const char* name, const std::string& where, int& value)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    // The unsigned test is needed besides the signed ones: 18446744073709551615 converted to long
    // long becomes -1 and would pass both. A number written with a fraction, such as 3.0, is
    // refused because it is not stored as an integer.
    if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX ||
        (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX))
    {
        Bad(where + "." + name, "an integer");
        return;
    }
    value = v.get<int>();
}

void ReadBool(const Stage::Json& node, const char* name, const std::string& where, bool& value)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    if (!v.is_boolean())
    {
        Bad(where + "." + name, "true or false");
        return;
    }
    value = v.get<bool>();
}

void ReadString(const Stage::Json& node, const char* name, const std::string& where, std::string& value)
{
    if (!node.contains(name)) return;
    const auto& v = node.at(name);
    if (!v.is_string())
    {
        Bad(where + "." + name, "a string");
        return;
    }
    value = v.get<std::string>();
}

// Upper bound in seconds for the latencies and the reload interval: 24 * 3600 = 86400, one day.
constexpr double Long = 24.0 * 3600.0;

// Begins with a default NetworkBehaviour, so an entry that sets only fill_rate keeps the default
// for the rest.
NetworkBehaviour ReadNetwork(const Stage::Json& node, const std::string& where)
{
    NetworkBehaviour b;
    ReadBool(node, "initialize", where, b.initialize);
    ReadNumber(node, "initialize_latency", where, b.initializeLatency, 0, Long);
    ReadBool(node, "create", where, b.create);
    ReadNumber(node, "fill_rate", where, b.fillRate, 0, 1);
    ReadNumber(node, "load_latency", where, b.loadLatency, 0, Long);
    ReadInt(node, "load_error_code", where, b.loadErrorCode);
    ReadString(node, "load_error_message", where, b.loadErrorMessage);
    ReadNumber(node, "show_failure_rate", where, b.showFailureRate, 0, 1);
    ReadNumber(node, "show_latency", where, b.showLatency, 0, Long);
    ReadInt(node, "show_error_code", where, b.showErrorCode);
    ReadString(node, "show_error_message", where, b.showErrorMessage);
    ReadNumber(node, "reward_rate", where, b.rewardRate, 0, 1);
    ReadNumber(node, "click_rate", where, b.clickRate, 0, 1);
    ReadNumber(node, "reload_interval", where, b.reloadInterval, 0, Long);
    ReadBool(node, "answer_shows", where, b.answerShows);
    return b;
}
} // namespace

// An id without an entry gets one shared default object that lives until the program ends.
// Otherwise the reference points into the networks map, so it must not outlive this profile or the
// entry's removal.
const NetworkBehaviour& NativeProfile::Network(const std::string& id) const
{
    static const NetworkBehaviour defaults;
    const auto it = networks.find(id);
    return it == networks.end() ? defaults : it->second;
}

std::optional<NativeProfile> NativeProfile::Parse(std::string_view text)
{
    auto parsed = Stage::ParseJson(text, "the native profile");
    if (!parsed) return std::nullopt;
    const auto& node = *parsed;
    if (!node.is_object())
    {
        Stage::Log::Warning("phone: native profile must be a JSON object");
        return std::nullopt;
    }
    NativeProfile profile;
    if (node.contains("seed"))
    {
        // A seed of -1 or 2.5 is not an unsigned number, so it is logged and the seed stays 1.
        if (node.at("seed").is_number_unsigned())
            profile.seed = node.at("seed").get<std::uint64_t>();
        else
            Bad("seed", "a non-negative integer");
    }
    if (node.contains("device") && node.at("device").is_object())
    {
        const auto& d = node.at("device");
        ReadString(d, "version_name", "device", profile.device.versionName);
        ReadString(d, "version_code", "device", profile.device.versionCode);
        ReadNumber(d, "density", "device", profile.device.density, 0.1, 10);
        ReadInt(d, "view_width", "device", profile.device.viewWidth);
        ReadInt(d, "view_height", "device", profile.device.viewHeight);
    }
    if (node.contains("connection") && node.at("connection").is_object())
    {
        const auto& c = node.at("connection");
        ReadBool(c, "reachable", "connection", profile.connection.reachable);
        ReadNumber(c, "latency", "connection", profile.connection.latency, 0, Long);
    }
    if (node.contains("networks") && node.at("networks").is_object())
        for (const auto& [id, value] : node.at("networks").items())
        {
            // A bad entry is skipped without being stored, so Network later answers that id with
            // the defaults.
            if (!value.is_object())
            {
                Bad("networks." + id, "an object");
                continue;
            }
            profile.networks[id] = ReadNetwork(value, "networks." + id);
        }
    return profile;
}

} // namespace Phone
