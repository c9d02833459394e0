// The animation state machine of one object. It plays a shared controller:
// one current state per layer with its normalised time, parameters
// (triggers, bools, floats, ints) that transitions read, state behaviours
// told of entry, update and exit, and clip events handed to the object's
// components that take them. The host advances every enabled animator once
// per frame, in the animation step, by the frame's game time.
//
// A trigger stays set until a transition uses it or it is reset. Play()
// switches at once: the old state is left and the new one entered before
// Play returns. Transitions are instant.
#pragma once

#include "platform/stage/animation/AnimatorController.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/Host.h"

#include <memory>
#include <string>
#include <vector>

namespace Stage
{

class Animator : public Component, public IHostSystem
{
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }
    const std::vector<AnimationClip>& AnimationClips() const;

    float speed = 1.0f;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Plays a state from normalizedTime on a layer (-1: the first layer that has it). Nothing
    // happens on an animator that is not active and enabled, or for a state it does not have.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Moves every layer on by seconds of game time (the host calls it once per frame).
    void Advance(float seconds);

    template <class T> std::vector<T*> GetBehaviours() const
    {
        std::vector<T*> out;
        for (const auto& layer : _layers)
            for (const auto& state : layer.behaviours)
                for (const auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetBehaviour() const
    {
        auto all = GetBehaviours<T>();
        return all.empty() ? nullptr : all.front();
    }
    // The behaviours of one state, by state name.
    template <class T> T* GetBehaviour(const std::string& state) const
    {
        for (std::size_t l = 0; l < _layers.size(); ++l)
        {
            const int s = _controller->layers[l].FindState(state);
            if (s < 0) continue;
            for (const auto& b : _layers[l].behaviours[static_cast<std::size_t>(s)])
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnAnimate(double dt) override;

private:
    struct Param
    {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerState
    {
        int state = -1;
        float time = 0.0f;
        bool fresh = false; // the next advance includes the entry point for events
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    };

    Param* FindParam(const std::string& name, AnimatorParameterType type, bool warn);
    const Param* FindParam(const std::string& name) const;
    AnimatorStateInfo Info(int layer) const;
    float StateLength(int layer, int state) const;
    void Enter(int layer, int state, float normalizedTime);
    void Leave(int layer);
    bool ConditionsHold(const std::vector<AnimatorCondition>& conditions) const;
    void Consume(const std::vector<AnimatorCondition>& conditions);
    void FireEvents(int layer, float from, float to, bool includeFrom);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<std::string> _paramNames;
    std::vector<Param> _params;
    std::vector<LayerState> _layers;
    bool _registered = false;
};

} // namespace Stage
