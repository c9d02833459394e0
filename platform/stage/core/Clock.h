// Where time comes from. The client reads the machine's monotonic clock;
// tests and the headless runner use a manual clock that moves only when the
// host steps it, so "after 30 s" takes microseconds and repeats exactly.
#pragma once

#include <condition_variable>
#include <mutex>

namespace Stage
{

class IClock
{
public:
    virtual ~IClock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Blocks the calling (non-main) thread until Now() >= t or the clock is shut down.
    // Returns false when it was shut down first.
    virtual bool WaitUntil(double t) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsManual() const = 0;
};

class ManualClock final : public IClock
{
public:
    double Now() const override;
    bool WaitUntil(double t) override;
    void Shutdown() override;
    bool IsManual() const override { return true; }

    void Advance(double seconds);
    void Set(double now);

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    double _now = 0.0;
    bool _shutdown = false;
};

class RealClock final : public IClock
{
public:
    RealClock();
    double Now() const override;
    bool WaitUntil(double t) override;
    void Shutdown() override;
    bool IsManual() const override { return false; }

private:
    double _origin;
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _shutdown = false;
};

} // namespace Stage
