// The shared description of an animation state machine: its clips, its
// parameters and its layers of states and transitions. It is plain data
// that many animators use at once; behaviours are described by factories so
// that each animator gets instances of its own.
#pragma once

#include "platform/stage/animation/AnimationClip.h"
#include "platform/stage/animation/StateMachineBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Stage
{

enum class AnimatorParameterType
{
    Float,
    Int,
    Bool,
    Trigger,
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode
{
    If,     // bool true or trigger set
    IfNot,  // bool false
    Greater,
    Less,
    Equals,
    NotEqual,
};

struct AnimatorCondition
{
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition
{
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorStateDef
{
    std::string name;
    int clip = -1; // index into the controller's clips; -1 for a state without a clip (one second)
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
};

struct AnimatorLayerDef
{
    std::string name = "Base Layer";
    std::vector<AnimatorStateDef> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyState;

    int FindState(const std::string& n) const
    {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == n) return static_cast<int>(i);
        return -1;
    }
};

struct AnimatorController
{
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    int FindClip(const std::string& n) const
    {
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (clips[i].name == n) return static_cast<int>(i);
        return -1;
    }
    // Adds a clip and a state playing it to a layer (made when missing); returns the state.
    AnimatorStateDef& AddState(const std::string& stateName, float length, bool loop, int layer = 0)
    {
        while (static_cast<int>(layers.size()) <= layer) layers.emplace_back();
        clips.push_back(AnimationClip{stateName, length, loop, {}});
        AnimatorStateDef s;
        s.name = stateName;
        s.clip = static_cast<int>(clips.size()) - 1;
        layers[static_cast<std::size_t>(layer)].states.push_back(std::move(s));
        return layers[static_cast<std::size_t>(layer)].states.back();
    }
    void AddTrigger(const std::string& n) { parameters.push_back({n, AnimatorParameterType::Trigger}); }
};

} // namespace Stage
