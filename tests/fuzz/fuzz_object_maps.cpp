// Any string map where a saved object's map should be, read by the game's
// objects that keep one in the world save: a placed block's identity ("Id")
// and a growing plant's time ("timeProcess"). A value that is not what the
// object wrote loads as the documented default (0), never as something else;
// what an object writes loads back to the same value, bit for bit.
//
// Input: up to six key/value pairs as FuzzedDataProvider strings; a key is one
// of the keys the objects read (or any text) picked by a byte.
#include "game/World/GrowProcess.h"
#include "game/World/ItemData.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
struct Objects
{
    Stage::Host host;
    World::ItemData* block = nullptr;
    World::SaplingProcess* plant = nullptr;
    Objects()
    {
        auto& scene = host.Scenes().ActiveScene();
        block = scene.CreateObject("block")->AddComponent<World::ItemData>();
        plant = scene.CreateObject("plant")->AddComponent<World::SaplingProcess>();
    }
};

Objects& Live()
{
    static Objects* objects = [] {
        Stage::Log::SetEchoOff();
        return new Objects();
    }();
    return *objects;
}

// The id a decimal text stands for: digits only, within 64 bits; else 0.
std::uint64_t ExpectedId(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : static_cast<std::uint64_t>(value);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Objects& objects = Live();
    FuzzedDataProvider in(data, size);
    static const char* const keys[] = {"Id", "timeProcess", "IsSaveThis"};
    std::map<std::string, std::string> map;
    for (int i = 0; i < 6 && in.remaining_bytes() > 0; ++i)
    {
        const auto pick = in.ConsumeIntegralInRange<int>(0, 3);
        std::string key = pick < 3 ? keys[pick] : in.ConsumeRandomLengthString(16);
        map[std::move(key)] = in.ConsumeRandomLengthString(40);
    }

    // The placed block's identity.
    objects.block->OnLoadGame(map);
    const auto id = map.find("Id");
    if (objects.block->Id != (id == map.end() ? 0 : ExpectedId(id->second))) __builtin_trap();
    std::map<std::string, std::string> written;
    objects.block->OnSaveGame(written);
    const std::uint64_t loaded = objects.block->Id;
    objects.block->OnLoadGame(written);
    if (objects.block->Id != loaded) __builtin_trap();

    // The growing plant's time: a finite number or 0.
    objects.plant->OnLoadGame(map);
    const float time = objects.plant->timeProcess;
    if (!std::isfinite(time)) __builtin_trap();
    if (map.find("timeProcess") == map.end() && time != 0.0f) __builtin_trap();
    Voxel::SaveMap saved;
    objects.plant->OnSaveGame(saved);
    objects.plant->OnLoadGame(saved);
    if (!SameBits(objects.plant->timeProcess, time)) __builtin_trap();

    Stage::Log::Clear();
    return 0;
}
