// A placed chest's screen: the chest's own bag ("chest" + the chest's id)
// beside the backpack and the hot bar. The chest block hands a callback that
// runs when the screen closes (it closes the lid). Layout: content/UI/PopupChest.json.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"
#include "game/Voxmire/UI/PopupKinds.h"

namespace Voxmire::UI
{

class UiBagBase;

class PopupChest : public PopupBase<PopupChest>
{
public:
    static constexpr const char* Name = "PopupChest";

    UiBagBase* _chest = nullptr;
    std::function<void()> _hideCallback;

    void Show(const std::string& chestId, std::function<void()> hideCallback);
    // A chest is required: the plain Show does nothing.
    void Show(std::function<void()>) override {}
    void Hide() override;

    Stage::Json Describe() const override;

    static const PopupKind& Kind();
    static void Build(Stage::GameObject& root);
};

} // namespace Voxmire::UI
