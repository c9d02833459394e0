// Any text where the stored bags should be: a bag list and the bags' JSON.
// Loading never crashes; the bags stay usable (adds, removes, the two-step
// moves of the bag screens); what is saved loads back to the same slots.
//
// Input: the "TotalDataItems" text, then one stored text per listed bag (up
// to four), each as a FuzzedDataProvider string; the bytes left drive the
// bag operations.
#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemVocabulary.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/MemoryStoredSettings.h"
#include "platform/stage/storage/StoredSettings.h"
#include "platform/voxel/ItemCatalogue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Engine::Manager::Inventory;
using Engine::Manager::ManagerInventory;

// Built on first use and shared by all inputs, as loading it for each would be slow. It is never
// deleted, so it outlives every bag that uses it. A catalogue that does not load traps at once,
// since no input could be tried without it.
Voxel::ItemCatalogue& Catalogue()
{
    static Voxel::ItemCatalogue* catalogue = [] {
        auto* c = new Voxel::ItemCatalogue();
        c->SetVocabulary(World::MakeItemVocabulary());
        if (!c->LoadResource()) __builtin_trap();
        return c;
    }();
    return *catalogue;
}

// The part of a bag's slot that must survive saving and loading; Same compares these three fields
// and no others.
struct Slot
{
    World::ItemName name;
    float quantity;
    float durability;
};

// Equal as stored: the same number, or both the same NaN pattern.
bool SameFloat(float a, float b)
{
    // With == a NaN would differ from itself, and 0.0 would equal -0.0. Comparing the bytes avoids
    // both.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies the values out, in the manager's own order of bags, so the result no longer depends on
// the bags it was taken from.
std::vector<std::pair<std::string, std::vector<Slot>>> Snapshot(const ManagerInventory& bags)
{
    std::vector<std::pair<std::string, std::vector<Slot>>> all;
    for (const auto& bag : bags.Inventories())
    {
        std::vector<Slot> slots;
        for (const auto& s : bag->Items())
            slots.push_back({s.itemName, s.quantity, s.durability});
        all.emplace_back(bag->Id, std::move(slots));
    }
    return all;
}

// The order of bags and slots counts. Sizes are compared before any element is read, so the
// indexing stays in range.
bool Same(const std::vector<std::pair<std::string, std::vector<Slot>>>& a,
          const std::vector<std::pair<std::string, std::vector<Slot>>>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].first != b[i].first || a[i].second.size() != b[i].second.size()) return false;
        for (std::size_t k = 0; k < a[i].second.size(); ++k)
        {
            const Slot& x = a[i].second[k];
            const Slot& y = b[i].second[k];
            if (x.name != y.name || !SameFloat(x.quantity, y.quantity) || !SameFloat(x.durability, y.durability))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        (void)Catalogue();
        return true;
    }();
    (void)quiet;
    FuzzedDataProvider in(data, size);

    // The locator is shared by the whole process, so it is emptied before each input and the
    // catalogue registered again afterwards.
    Engine::Manager::ServiceLocator::Reset();
    Engine::Manager::ServiceLocator::AddService<Voxel::ItemCatalogue>(&Catalogue());
    auto memory = std::make_unique<Stage::MemoryStoredSettings>();
    // The reference is taken before the pointer is moved away. The object itself stays where it
    // is, now owned by StoredSettings, until the Reset at the end.
    Stage::IStoredSettings& settings = *memory;
    Stage::StoredSettings::Install(std::move(memory));

    // The list: fuzzed text, or a well-formed list of known ids so the bag texts get read.
    std::string list = in.ConsumeBool() ? in.ConsumeRandomLengthString(64) : "bag8;bag16;craft4;chest0;";
    settings.SetString(ManagerInventory::KEY_TOTAL_DATA_ITEMS, list);
    std::vector<std::string> ids;
    // Splits the list at ';' into at most four ids and skips empty pieces: "bag8;;craft4" gives
    // bag8 and craft4. A missing last ';' is covered by min, which turns npos into the list's
    // length.
    for (std::size_t start = 0; start <= list.size() && ids.size() < 4;)
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (end > start) ids.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    // An id listed twice is written twice under one key, so the later text is the one that gets
    // loaded.
    for (const auto& id : ids)
        settings.SetString(Inventory::GetKey(id), in.ConsumeRandomLengthString(512));

    {
        // One bag by itself first.
        if (!ids.empty())
        {
            auto single = Inventory::Load(ids.front());
            single->AfterInitializeEnvironment();
            (void)single->GetTotalQuantity(World::ItemName::stone);
            (void)single->data.ToText();
        }

        // Both managers live in this inner block, so they are destroyed before the settings and
        // the locator are reset below.
        ManagerInventory bags;
        bags.Initialize();
        bags.AfterInitializeEnvironment();
        const auto& items = Catalogue().AllItems();
        std::vector<std::string> names;
        for (const auto& bag : bags.Inventories())
            names.push_back(bag->Id);
        for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step)
        {
            // There must be at least one bag here, whatever the stored list said: with none,
            // names.size() - 1 would wrap round to a huge number.
            const std::string& bagId = names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
            Inventory* bag = bags.GetInventory(bagId);
            // The range reaches below the first slot and well beyond a small bag, so that the
            // calls also meet indexes that name no slot.
            const int index = in.ConsumeIntegralInRange<int>(-1, 40);
            const auto* definition = items[in.ConsumeIntegralInRange<std::size_t>(0, items.size() - 1)];
            const float amount = static_cast<float>(in.ConsumeIntegralInRange<int>(-70, 70));
            // Two of the eight cases register a slot for a swap, because a move needs two such
            // calls before anything changes place.
            switch (in.ConsumeIntegralInRange<int>(0, 7))
            {
            case 0: bag->ChangeItemQuantity(definition, amount); break;
            case 1: bag->ChangeItemQuantity(definition, amount, index); break;
            case 2: bag->RemoveInventoryItem(index); break;
            case 3: bag->RemoveInventoryItem(index, amount); break;
            case 4: (void)bag->CanAdd(definition); break;
            case 5:
            case 6: bags.RegisterToSwap(bagId, index); break;
            default: bags.UnregisterToSwap(bagId, index); break;
            }
            (void)bags.GetItemSwapping();
            (void)bags.CanAddItem(definition);
        }
        bags.Save();
        // Taken after Save, so it holds the bags as saving left them.
        const auto saved = Snapshot(bags);

        // A second manager reads the settings the first one just wrote. Any difference in bags,
        // slots or bytes of a number stops the fuzzer.
        ManagerInventory again;
        again.Initialize();
        again.AfterInitializeEnvironment();
        if (!Same(saved, Snapshot(again))) __builtin_trap();
    }
    Stage::StoredSettings::Reset();
    Engine::Manager::ServiceLocator::Reset();
    Stage::Log::Clear();
    return 0;
}
