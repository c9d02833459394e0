// The world's item definitions: the table looked up by item number and the
// ordered list of all items, loaded from content ("Items/Catalogue").
//
// The catalogue owns its definitions; the pointers it hands out stay valid
// until it is cleared or reloaded. Fields that hold one of the game's
// vocabularies may be written in content as numbers or as names; names are
// turned into numbers through the vocabulary the game hands over, so this
// layer never needs to know the game's enumerations.
//
// Content is outside input: a file that is not JSON, or not of the expected
// shape, loads as an empty catalogue with an error line; a record that names
// no item, or an item already defined, is skipped with a warning; a member of
// the wrong kind keeps its default with a warning.
#pragma once

#include "platform/stage/storage/Json.h"
#include "platform/voxel/ItemDefinition.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Voxel
{

class ItemCatalogue
{
public:
    using NameTable = std::map<std::string, std::int32_t, std::less<>>;

    // Names of the numbered fields, one table per field (member names of the content records).
    struct Vocabulary
    {
        NameTable itemName;
        NameTable itemType;
        NameTable craftTag;
        NameTable category;
        NameTable pickMode;
    };

    static constexpr std::string_view DefaultResource = "Items/Catalogue";

    ItemCatalogue() = default;
    ItemCatalogue(const ItemCatalogue&) = delete;
    ItemCatalogue& operator=(const ItemCatalogue&) = delete;

    void SetVocabulary(Vocabulary vocabulary) { _vocabulary = std::move(vocabulary); }
    const Vocabulary& GetVocabulary() const { return _vocabulary; }

    // Replaces the content with the records of a JSON text ({"items": [ ... ]}).
    // False (and an empty catalogue) when the text is not a catalogue at all.
    bool LoadText(std::string_view text, std::string_view what);
    // The same from a content resource.
    bool LoadResource(std::string_view path = DefaultResource);

    // Adds one definition at the end of the list; none (and a warning) when its number is taken.
    const ItemDefinition* Add(ItemDefinition definition);
    void Clear();

    // The table look-up by item number; none when absent, silently.
    const ItemDefinition* GetItemDefinition(std::int32_t itemName) const;
    // Walks the list of all items in order; none, with the warning
    // "mylog: không tồn tại item " and the item's name, when absent.
    const ItemDefinition* GetItemDefinitionFromAllItem(std::int32_t itemName) const;
    // The item numbers of every definition with both that type and that station, in list order.
    std::vector<std::int32_t> GetItemsByType(std::int32_t itemType, std::int32_t craftTag) const;
    const std::vector<const ItemDefinition*>& AllItems() const { return _allItems; }
    std::size_t Count() const { return _allItems.size(); }

    // The vocabulary's name of an item number, or its decimal text when it has none.
    std::string NameOf(std::int32_t itemName) const;
    // An item number from its name or from decimal text.
    std::optional<std::int32_t> FindItemName(std::string_view nameOrNumber) const;

    // Binds every named voxel type (and sapling voxel) to the world's definition.
    // Returns how many names found no definition; each is logged once.
    std::size_t ResolveVoxelTypes(const std::function<const VoxelDefinition*(std::string_view)>& find);

private:
    std::optional<ItemDefinition> ParseRecord(const Stage::Json& record, std::size_t index,
                                              std::string_view what) const;

    Vocabulary _vocabulary;
    std::vector<std::unique_ptr<ItemDefinition>> _definitions;
    std::vector<const ItemDefinition*> _allItems;
    std::unordered_map<std::int32_t, const ItemDefinition*> _byName;
};

} // namespace Voxel
