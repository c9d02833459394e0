// Draws a box model at its object's transform. The model is named (the
// client's model library builds the names the game's looks describe, such as
// "Pig", "chest", "oak_door", "wheat_3", and "item:stone_sword" for an item
// held or lying on the ground) or given inline. The pose is data too: part rotations set by animation drivers, and
// the animation state the client turns into a lively default pose (legs
// swing while walking, a tip-over when dead) where no rotation is set.
#pragma once

#include "platform/stage/scene/BoxModel.h"
#include "platform/stage/scene/Renderer.h"

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>

namespace Stage
{

class MeshRenderer : public Renderer
{
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string modelName) : _model(std::move(modelName)) {}

    const std::string& Model() const { return _model; }
    void SetModel(std::string modelName) { _model = std::move(modelName); }
    // An inline model takes the place of the named one.
    const std::shared_ptr<const BoxModel>& Inline() const { return _inline; }
    void SetInline(std::shared_ptr<const BoxModel> model) { _inline = std::move(model); }

    // Pose: degrees about the part's pivot, added to its rest rotation.
    void SetPartRotation(const std::string& part, const glm::vec3& degrees) { _pose[part] = degrees; }
    void ClearPose() { _pose.clear(); }
    const std::map<std::string, glm::vec3>& Pose() const { return _pose; }

    // The animation state the client poses from when it has no explicit pose:
    // "Idle", "Walk", "Run", "Attack", "Dead", with seconds spent in it.
    const std::string& AnimationState() const { return _state; }
    void SetAnimationState(std::string state, float seconds = 0)
    {
        _state = std::move(state);
        _stateTime = seconds;
    }
    float AnimationTime() const { return _stateTime; }
    void SetAnimationTime(float seconds) { _stateTime = seconds; }

    // 0..1: the crack overlay drawn over a block model being broken.
    float Crack() const { return _crack; }
    void SetCrack(float amount) { _crack = amount; }

private:
    std::string _model;
    std::shared_ptr<const BoxModel> _inline;
    std::map<std::string, glm::vec3> _pose;
    std::string _state = "Idle";
    float _stateTime = 0;
    float _crack = 0;
};

} // namespace Stage
