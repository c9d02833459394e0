// The desktop's face of the store's purchase dialogue: while the store stand-in
// has a dialogue open, a confirm over the game names the product and its price
// with a Buy and a Cancel button, and answers the store with the one pressed
// (as a phone's store sheet does). Tests and the headless runner answer the
// same dialogue directly.
#pragma once

namespace Stage
{
class GameObject;
class Scene;
class Text;
} // namespace Stage

namespace Phone
{
class DesktopStore;
}

namespace Voxmire::Client
{

class StoreConfirm
{
public:
    StoreConfirm(Stage::Scene& scene, Phone::DesktopStore& store);

    // Shows the open dialogue, or hides the confirm when there is none (each frame).
    void Update();
    bool Shown() const;

private:
    void Answer(bool buy);

    Phone::DesktopStore& _store;
    Stage::GameObject* _canvas = nullptr;
    Stage::Text* _text = nullptr;
};

} // namespace Voxmire::Client
