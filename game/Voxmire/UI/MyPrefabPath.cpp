/*
 * Maps popup class names to template resource paths; CreatePopupFromTemplate looks a class up here
 * before it instantiates the popup.
 */
#include "game/Voxmire/UI/MyPrefabPath.h"

namespace Voxmire::UI
{

const std::map<std::string, std::string>& MyPrefabPath::dictionary()
{
    // Built on the first call and handed out by reference. The paths follow no single pattern
    // (PopupChest lies in PopupBag's folder, PopupQuickCraft ends in UiQuickCraft), so a path
    // cannot be derived from the class name.
    static const std::map<std::string, std::string> paths{
        {"PopupBag", "Prefabs/UIUXPrefabs/PopupBag/PopupBag"},
        {"PopupChest", "Prefabs/UIUXPrefabs/PopupBag/PopupChest"},
        {"PopupShop", "Prefabs/UIUXPrefabs/PopupShop/PopupShop"},
        {"PopupShopBooster", "Prefabs/UIUXPrefabs/PopupShopBooster/PopupShopBooster"},
        {"PopupRate", "Prefabs/UIUXPrefabs/PopupRate"},
        {"PopupVictory", "Prefabs/UIUXPrefabs/PopupVictory"},
        {"PopupContinue", "Prefabs/UIUXPrefabs/PopupContinue"},
        {"PopupSettings", "Prefabs/UIUXPrefabs/PopupSettings"},
        {"PopupConfirm", "Prefabs/UIUXPrefabs/PopupConfirm"},
        {"PopupConfirmOk", "Prefabs/UIUXPrefabs/PopupConfirmOk"},
        {"PopupQuickCraft", "Prefabs/UIUXPrefabs/PopupQuickCraft/UiQuickCraft"},
    };
    return paths;
}

} // namespace Voxmire::UI
