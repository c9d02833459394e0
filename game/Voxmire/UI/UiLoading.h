// The loading panel: a progress bar and its figure while a scene loads
// asynchronously. Once a frame until the load is done the bar shows the load's
// progress and the text the bar's value times 100, truncated, followed by "%".
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/Routine.h"

#include <memory>
#include <string>

namespace Stage
{
class Image;
class Text;
class SceneLoadOperation;
} // namespace Stage

namespace Voxmire::UI
{

class UiLoading : public Stage::Component
{
public:
    Stage::Image* _slider = nullptr; // the bar, filled from the left (0 to 1)
    Stage::Text* _txtProgress = nullptr;

    // Starts loading the named scene; the panel follows its progress until the scene is up.
    void LoadScene(const std::string& name);

    // "57%" for 0.5789.
    static std::string ProgressText(float value);

private:
    Stage::Routine Load(std::string name);
    std::shared_ptr<Stage::SceneLoadOperation> _operation;
};

} // namespace Voxmire::UI
