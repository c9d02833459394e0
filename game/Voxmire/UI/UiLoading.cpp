/*
 * Runs a scene load as a coroutine that polls the load operation once a frame and copies its
 * progress to whichever of the bar and the text is set, ending when the operation reports it is
 * done.
 */
#include "game/Voxmire/UI/UiLoading.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Voxmire::UI
{

std::string UiLoading::ProgressText(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return std::to_string(static_cast<int>(std::floor(clamped * 100.0f))) + "%";
}

void UiLoading::LoadScene(const std::string& name) { StartCoroutine(Load(name)); }

Stage::Routine UiLoading::Load(std::string name)
{
    _operation = GetHost().Scenes().LoadSceneAsync(name);
    // The local copy keeps this load's operation alive for the loop even if another LoadScene
    // replaces _operation.
    auto operation = _operation;
    while (!operation->IsDone())
    {
        const float progress = operation->Progress();
        if (_slider != nullptr) _slider->SetFillAmount(progress);
        if (_txtProgress != nullptr) _txtProgress->text = ProgressText(_slider ? _slider->FillAmount() : progress);
        co_await Stage::NextFrame{};
    }
}

} // namespace Voxmire::UI
