// Where in the game an advertisement or an analytics event comes from (the
// analytics parameter "category"); the names are sent as they are written.
#pragma once

#include <string_view>

namespace Engine::Defines
{

enum class category : int
{
    scene_home = 0,
    scene_gameplay = 1,
    popup_settings = 2,
    popup_victory = 3,
    popup_continue = 4,
    popup_shop = 5,
    popup_shop_booster = 6,
};

inline std::string_view ToString(category value)
{
    switch (value)
    {
    case category::scene_home: return "scene_home";
    case category::scene_gameplay: return "scene_gameplay";
    case category::popup_settings: return "popup_settings";
    case category::popup_victory: return "popup_victory";
    case category::popup_continue: return "popup_continue";
    case category::popup_shop: return "popup_shop";
    case category::popup_shop_booster: return "popup_shop_booster";
    }
    return "unknown";
}

} // namespace Engine::Defines
