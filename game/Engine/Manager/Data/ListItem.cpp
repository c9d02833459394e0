/*
 * Turns a bag's slot records into JSON text and back. Writing is direct, ToText dumping what
 * ToJson builds; reading is forgiving. FromText parses, hands each array entry to ReadSlot,
 * gathers complaints through Note into one string, and last brings the count and the records into
 * agreement. Text that does not parse or is no object yields the fallback slots; lesser damage is
 * noted and the rest of the bag kept.
 */
#include "game/Engine/Manager/Data/ListItem.h"

#include "platform/stage/storage/JsonCodec.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Manager
{
namespace
{
// Far above any bag the game makes; a larger count is taken as damage, not as a bag.
constexpr long long kMaxSlots = 4096;

void Note(std::string& problem, const std::string& what)
{
    if (!problem.empty()) problem += "; ";
    problem += what;
}

// One stored slot; false (and an empty slot) when it is not a slot object.
bool ReadSlot(const Stage::Json& j, World::InventoryItem& out)
{
    out = World::InventoryItem();
    if (!j.is_object()) return false;
    const auto name = j.find("itemName");
    const auto quantity = j.find("quantity");
    const auto durability = j.find("durability");
    if (name == j.end() || quantity == j.end() || durability == j.end()) return false;
    if (!name->is_number_integer() || !quantity->is_number() || !durability->is_number()) return false;
    const auto n = name->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    // A number no float holds would read as infinity, which the stored form cannot write back.
    const double q = quantity->get<double>();
    const double d = durability->get<double>();
    constexpr double largest = std::numeric_limits<float>::max();
    // The negated <= also refuses NaN, for which each of these comparisons is false. 1e39 fails
    // too, the largest float being about 3.4e38.
    if (!(std::fabs(q) <= largest) || !(std::fabs(d) <= largest)) return false;
    out.itemName = static_cast<World::ItemName>(n);
    out.quantity = static_cast<float>(q);
    out.durability = static_cast<float>(d);
    // A slot with extra members returns false with its three values already filled in, so FromText
    // notes it yet keeps the contents.
    return j.size() == 3;
}
} // namespace

// A negative count makes no records; cast unclamped, it would become a huge vector size.
ListItem::ListItem(int slots) : slot(slots), inventoryItems(static_cast<std::size_t>(std::max(slots, 0))) {}

Stage::Json ListItem::ToJson() const
{
    Stage::Json items = Stage::Json::array();
    for (const auto& s : inventoryItems)
    {
        Stage::Json j = Stage::Json::object();
        j["itemName"] = static_cast<std::int32_t>(s.itemName);
        j["quantity"] = s.quantity;
        j["durability"] = s.durability;
        items.push_back(std::move(j));
    }
    Stage::Json j = Stage::Json::object();
    j["slot"] = slot;
    j["inventoryItems"] = std::move(items);
    return j;
}

std::string ListItem::ToText() const { return ToJson().dump(); }

ListItem ListItem::FromText(std::string_view text, int fallbackSlots, std::string& problem)
{
    problem.clear();
    Stage::Json json;
    try
    {
        json = Stage::Json::parse(text.begin(), text.end());
    }
    catch (const Stage::Json::exception&)
    {
        problem = "not JSON";
        return ListItem(fallbackSlots);
    }
    if (!json.is_object())
    {
        problem = "not a bag object";
        return ListItem(fallbackSlots);
    }

    ListItem list;
    const auto items = json.find("inventoryItems");
    if (items == json.end() || !items->is_array())
        Note(problem, "no slot list");
    else
        for (const auto& entry : *items)
        {
            // An entry that is no slot still takes its place as an empty one, so those after it
            // keep their index: in [good, 7, good] slot 1 is noted and the third entry stays slot
            // 2.
            World::InventoryItem s;
            if (!ReadSlot(entry, s))
                Note(problem, "slot " + std::to_string(list.inventoryItems.size()) + " is not a slot");
            list.inventoryItems.push_back(s);
        }

    const auto count = json.find("slot");
    const long long stored = count != json.end() && count->is_number_integer() ? count->get<long long>() : -1;
    // The limit comes before any resize, so a damaged count cannot demand a huge list; 5000 with
    // 36 records becomes 36.
    if (stored < 0 || stored > kMaxSlots)
    {
        Note(problem, "no usable slot count");
        list.slot =
            list.inventoryItems.empty() ? fallbackSlots : static_cast<int>(list.inventoryItems.size());
    }
    else
        list.slot = static_cast<int>(stored);
    if (json.size() != 2) Note(problem, "unexpected members");

    // Every slot the bag claims exists, and no stored slot is dropped.
    const auto want = static_cast<std::size_t>(std::max(list.slot, 0));
    if (list.inventoryItems.size() < want)
    {
        if (items != json.end() && items->is_array()) Note(problem, "fewer slots than its count");
        list.inventoryItems.resize(want);
    }
    else if (list.inventoryItems.size() > want)
    {
        // The records win over a smaller count: 36 claimed with 40 stored gives 40.
        Note(problem, "more slots than its count");
        list.slot = static_cast<int>(list.inventoryItems.size());
    }
    return list;
}

} // namespace Engine::Manager
