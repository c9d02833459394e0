// A time cap: Cap() closes it for a fixed interval of real time; Lock()
// closes it until Unlock(). Capped while either holds.
#pragma once

#include "kivo/Runtime/Kivo/Internal/ICapper.h"

#include <memory>

namespace Kivo::Internal
{

class Capper : public ICapper
{
public:
    explicit Capper(float interval);
    ~Capper() override;

    bool IsCapped() const override { return _state->capped || _state->locked; }
    void Cap() override;
    void Lock() override { _state->locked = true; }
    void Unlock() override { _state->locked = false; }

    float Interval() const { return _interval; }
    // Real seconds until the cap of the last Cap() opens (0 when it is open).
    double Remaining() const;

private:
    struct State
    {
        bool capped = false;
        bool locked = false;
        unsigned generation = 0; // which Cap() the pending wait belongs to
        double cappedUntil = 0;
    };
    float _interval;
    // Shared with the pending wait, which may outlive the capper.
    std::shared_ptr<State> _state;
};

} // namespace Kivo::Internal
