/*
 * Turns catalogue JSON into item definitions and answers look-ups over them. LoadResource fetches
 * the text and hands it to LoadText, which empties the catalogue, passes each record through
 * ParseRecord and gives the results to Add. Add keeps three containers in step: the owning list,
 * the ordered list of plain pointers and the table by item number. Field names are translated
 * while a record is being read, so the vocabulary has to be set before loading. Voxel types stay
 * plain names until ResolveVoxelTypes runs, and it has to run again after a reload.
 */
#include "platform/voxel/ItemCatalogue.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <charconv>
#include <set>

namespace Voxel
{
namespace
{

// Accepts the text only if the number uses up all of it and fits 32 bits: "12" and "-3" convert,
// while "12a", " 5" and "+5" give none, since from_chars skips neither spaces nor a plus sign.
std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    std::int32_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "#RRGGBB" or "#RRGGBBAA" (alpha 255 when left out).
std::optional<std::uint32_t> ParseColour(std::string_view text)
{
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Six digits are moved up one byte to make room for the alpha: "#FF8000" reads as 0xFF8000 and
    // becomes 0xFF8000FF. Eight digits already end in their alpha.
    return text.size() == 6 ? (value << 8) | 0xFFu : value;
}

// Reads the members of one record, each with a kind check; a bad member keeps its default.
class RecordReader
{
public:
    RecordReader(const Stage::Json& record, std::string label) : _record(record), _label(std::move(label)) {}

    // Null means the member is absent. The readers below then return without a warning, so leaving
    // a member out is a normal way to ask for its default.
    const Stage::Json* Member(const char* name) const
    {
        const auto it = _record.find(name);
        return it == _record.end() ? nullptr : &*it;
    }

    // Only logs. The default survives because the callers leave their output unwritten on this
    // path.
    void Bad(const char* name, const char* expected) const
    {
        Stage::Log::Warning("item catalogue: " + _label + ": member \"" + name + "\" is not " + expected +
                            "; default kept");
    }

    // A JSON null clears the text, unlike an absent member, which leaves the default in place.
    void String(const char* name, std::string& out) const
    {
        const Stage::Json* m = Member(name);
        if (m == nullptr) return;
        if (m->is_string())
            out = m->get<std::string>();
        else if (m->is_null())
            out.clear();
        else
            Bad(name, "text");
    }

    void Bool(const char* name, bool& out) const
    {
        const Stage::Json* m = Member(name);
        if (m == nullptr) return;
        if (m->is_boolean())
            out = m->get<bool>();
        else
            Bad(name, "true or false");
    }

    template <class T> void Integer(const char* name, T& out, long long lo, long long hi) const
    {
        const Stage::Json* m = Member(name);
        if (m == nullptr) return;
        if (m->is_number_integer())
        {
            const auto v = m->get<long long>();
            // The range is tested on the wide value, before the cast. A light intensity of 300 is
            // reported here; cast first, it would wrap to 44 in its byte and look valid.
            if (v >= lo && v <= hi)
            {
                out = static_cast<T>(v);
                return;
            }
        }
        Bad(name, "a whole number in range");
    }

    // A numbered field given as a number or as a name of the vocabulary.
    bool Named(const char* name, std::int32_t& out, const ItemCatalogue::NameTable& table,
               bool report = true) const
    {
        const Stage::Json* m = Member(name);
        if (m == nullptr) return false;
        // A number is taken as it stands, without asking whether the table has a name for it.
        if (m->is_number_integer())
        {
            const auto v = m->get<long long>();
            if (v >= INT32_MIN && v <= INT32_MAX)
            {
                out = static_cast<std::int32_t>(v);
                return true;
            }
        }
        else if (m->is_string())
        {
            const auto text = m->get<std::string>();
            // The vocabulary goes first, so a name made of digits would win over the number it
            // spells. Decimal text such as "12" is the fallback.
            if (const auto it = table.find(text); it != table.end())
            {
                out = it->second;
                return true;
            }
            if (const auto number = ParseDecimal(text))
            {
                out = *number;
                return true;
            }
        }
        if (report) Bad(name, "a known name or a number");
        return false;
    }

    void Damage(std::vector<float>& out) const
    {
        const Stage::Json* m = Member("damage");
        if (m == nullptr) return;
        if (!m->is_array())
        {
            Bad("damage", "a list of numbers");
            return;
        }
        // The tiers gather in a local list, so [1, 2, "x"] leaves the default whole instead of
        // half replaced. An empty list is valid and does replace it.
        std::vector<float> tiers;
        for (const auto& v : *m)
        {
            if (!v.is_number())
            {
                Bad("damage", "a list of numbers");
                return;
            }
            tiers.push_back(v.get<float>());
        }
        out = std::move(tiers);
    }

    void Colour(std::uint32_t& out) const
    {
        const Stage::Json* m = Member("color");
        if (m == nullptr) return;
        // A number must already be the full RGBA value, as no alpha is filled in: 255 means
        // 0x000000FF, opaque black.
        if (m->is_number_unsigned() && m->get<unsigned long long>() <= 0xFFFFFFFFull)
        {
            out = static_cast<std::uint32_t>(m->get<unsigned long long>());
            return;
        }
        if (m->is_string())
            if (const auto c = ParseColour(m->get<std::string>()))
            {
                out = *c;
                return;
            }
        Bad("color", "\"#RRGGBB\", \"#RRGGBBAA\" or a number");
    }

    void Properties(std::vector<ItemProperty>& out) const
    {
        const Stage::Json* m = Member("properties");
        if (m == nullptr) return;
        if (!m->is_array())
        {
            Bad("properties", "a list of {name, value} pairs");
            return;
        }
        std::vector<ItemProperty> list;
        for (const auto& p : *m)
        {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
            {
                Bad("properties", "a list of {name, value} pairs");
                return;
            }
            ItemProperty prop;
            prop.name = p["name"].get<std::string>();
            if (const auto v = p.find("value"); v != p.end())
                prop.value = v->is_string() ? v->get<std::string>() : v->dump();
            list.push_back(std::move(prop));
        }
        out = std::move(list);
    }

private:
    // Held by reference, so the record must outlive the reader.
    const Stage::Json& _record;
    std::string _label;
};

} // namespace

// Builds one definition without touching the catalogue. Only a record that is not an object, or
// has no usable itemName, yields none.
std::optional<ItemDefinition> ItemCatalogue::ParseRecord(const Stage::Json& record, std::size_t index,
                                                         std::string_view what) const
{
    std::string label = std::string(what) + " record " + std::to_string(index);
    if (!record.is_object())
    {
        Stage::Log::Warning("item catalogue: " + label + " is not an object; skipped");
        return std::nullopt;
    }
    // The name has to join the label before the reader is built, because the reader keeps its own
    // copy for its warnings.
    if (const auto n = record.find("itemName"); n != record.end() && n->is_string())
        label += " (" + n->get<std::string>() + ")";
    RecordReader r(record, label);

    ItemDefinition d;
    // The result must be checked here, since the default of 0 looks the same as a given 0. The
    // reader's own report is off because the warning below covers it.
    if (!r.Named("itemName", d.itemName, _vocabulary.itemName, false))
    {
        Stage::Log::Warning("item catalogue: " + label + " names no item; skipped");
        return std::nullopt;
    }
    r.String("title", d.title);
    r.Named("itemType", d.itemType, _vocabulary.itemType);
    r.Named("craftTag", d.craftTag, _vocabulary.craftTag);
    r.Named("category", d.category, _vocabulary.category);
    r.Integer("quantity", d.quantity, INT32_MIN, INT32_MAX);
    r.Integer("durability", d.durability, INT32_MIN, INT32_MAX);
    r.Integer("blockDamage", d.blockDamage, INT32_MIN, INT32_MAX);
    r.Damage(d.damage);
    r.String("voxelType", d.voxelTypeName);
    r.String("model", d.model);
    r.String("icon", d.icon);
    r.Colour(d.color);
    r.String("prefab", d.prefab);
    r.String("prefabFirst", d.prefabFirst);
    r.String("prefabThird", d.prefabThird);
    r.String("prefabBranch", d.prefabBranch);
    r.String("prefabPicker", d.prefabPicker);
    r.String("useSound", d.useSound);
    r.Bool("canBePicked", d.canBePicked);
    r.Bool("canBeAte", d.canBeAte);
    r.Bool("IsBlockItem", d.IsBlockItem);
    r.Bool("IsFence", d.IsFence);
    r.Bool("IsDoor", d.IsDoor);
    r.Bool("IsSapling", d.IsSapling);
    r.String("SaplingVoxel", d.SaplingVoxelName);
    r.String("SaplingPrefab", d.SaplingPrefab);
    r.Named("pickMode", d.pickMode, _vocabulary.pickMode);
    r.String("pickupSound", d.pickupSound);
    r.Properties(d.properties);
    r.Integer("lightIntensity", d.lightIntensity, 0, 255);
    return d;
}

bool ItemCatalogue::LoadText(std::string_view text, std::string_view what)
{
    // Clearing comes before parsing, so a failed load also drops the old items, and pointers
    // handed out earlier end here in either case.
    Clear();
    const auto json = Stage::ParseJson(text, what);
    if (!json)
    {
        Stage::Log::Error("item catalogue: " + std::string(what) + " is not JSON; no items loaded");
        return false;
    }
    const auto items = json->is_object() ? json->find("items") : json->end();
    // The object test comes first, so the iterator is used only when it came from a real search
    // for the member.
    if (!json->is_object() || items == json->end() || !items->is_array())
    {
        Stage::Log::Error("item catalogue: " + std::string(what) + " has no \"items\" list; no items loaded");
        return false;
    }
    std::size_t index = 0;
    for (const auto& record : *items)
    {
        if (auto d = ParseRecord(record, index, what)) Add(std::move(*d));
        // Skipped records count too, so the number in a warning is the record's position in the
        // list, from 0.
        ++index;
    }
    return true;
}

bool ItemCatalogue::LoadResource(std::string_view path)
{
    const auto text = Stage::Resources::LoadText(path);
    if (!text)
    {
        // LoadText is not reached on this path, so the old items are dropped here to give the same
        // empty result as its other failures.
        Clear();
        Stage::Log::Error("item catalogue: resource \"" + std::string(path) +
                          "\" not found; no items loaded");
        return false;
    }
    return LoadText(*text, path);
}

const ItemDefinition* ItemCatalogue::Add(ItemDefinition definition)
{
    // Tested before anything is stored, so a duplicate leaves all three containers unchanged.
    if (_byName.contains(definition.itemName))
    {
        Stage::Log::Warning("item catalogue: item " + NameOf(definition.itemName) +
                            " is defined twice; the first definition stays");
        return nullptr;
    }
    // Each definition has its own heap block, so its address holds when the vector grows. The two
    // containers of plain pointers rely on that.
    _definitions.push_back(std::make_unique<ItemDefinition>(std::move(definition)));
    const ItemDefinition* d = _definitions.back().get();
    _allItems.push_back(d);
    _byName.emplace(d->itemName, d);
    return d;
}

void ItemCatalogue::Clear()
{
    // The plain pointers go before their owner, so neither container is left pointing at freed
    // definitions. The vocabulary stays for the next load.
    _byName.clear();
    _allItems.clear();
    _definitions.clear();
}

const ItemDefinition* ItemCatalogue::GetItemDefinition(std::int32_t itemName) const
{
    const auto it = _byName.find(itemName);
    return it == _byName.end() ? nullptr : it->second;
}

// Finds the same definition as the table, as Add keeps numbers unique, but at a cost that grows
// with the list.
const ItemDefinition* ItemCatalogue::GetItemDefinitionFromAllItem(std::int32_t itemName) const
{
    for (const ItemDefinition* d : _allItems)
        if (d->itemName == itemName) return d;
    Stage::Log::Warning("mylog: không tồn tại item " + NameOf(itemName));
    return nullptr;
}

std::vector<std::int32_t> ItemCatalogue::GetItemsByType(std::int32_t itemType, std::int32_t craftTag) const
{
    std::vector<std::int32_t> result;
    for (const ItemDefinition* d : _allItems)
        if (d->itemType == itemType && d->craftTag == craftTag) result.push_back(d->itemName);
    return result;
}

std::string ItemCatalogue::NameOf(std::int32_t itemName) const
{
    // The table is keyed by name, so finding a number means a walk through it. If two names share
    // a number, the first in the map's sorted order is returned.
    for (const auto& [name, number] : _vocabulary.itemName)
        if (number == itemName) return name;
    return std::to_string(itemName);
}

std::optional<std::int32_t> ItemCatalogue::FindItemName(std::string_view nameOrNumber) const
{
    if (const auto it = _vocabulary.itemName.find(nameOrNumber); it != _vocabulary.itemName.end())
        return it->second;
    // Undoes NameOf's fallback: 42 without a name is written "42" and read back as 42. The result
    // need not belong to a loaded item.
    return ParseDecimal(nameOrNumber);
}

std::size_t
ItemCatalogue::ResolveVoxelTypes(const std::function<const VoxelDefinition*(std::string_view)>& find)
{
    std::set<std::string, std::less<>> missing;
    auto bind = [&](const std::string& name, const VoxelDefinition*& out)
    {
        // Reset first, so a second run against a new voxel table leaves no pointer from the old
        // one when a name is now empty or missing.
        out = nullptr;
        if (name.empty()) return;
        out = find(name);
        // The set accepts a name once, so two items naming the same missing voxel type give one
        // warning and add 1 to the returned count.
        if (out == nullptr && missing.insert(name).second)
            Stage::Log::Warning("item catalogue: voxel type \"" + name + "\" is not defined");
    };
    // Goes through the owning list because the ordered one holds pointers to const, through which
    // nothing can be bound.
    for (auto& d : _definitions)
    {
        bind(d->voxelTypeName, d->voxelType);
        bind(d->SaplingVoxelName, d->SaplingVoxel);
    }
    return missing.size();
}

} // namespace Voxel
