// Single flight: one pending operation at a time; callers that come while it
// is pending share its result. Each operation carries a token, so a report
// meant for an operation that has already ended cannot resolve a later one
// (ResolveToken). An optional time limit ends an operation that was never
// resolved with a fixed result; its count can be stopped and go on later
// from what was left (an ad show while the player is away in the store).
//
// Resolve clears the pending state before it completes the task: awaiters
// resume inline on the main thread and may start the next operation at once.
#pragma once

#include "kivo/Runtime/Kivo/Internal/IAsyncHelper.h"
#include "kivo/Runtime/Kivo/Internal/RealTime.h"
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Kivo::Internal
{

template <class Result> class AsyncHelper : public IAsyncHelper<Result>
{
public:
    AsyncHelper() : _state(std::make_shared<State>()) {}

    bool IsProcessing() const override { return _state->processing; }
    // The pending operation's token; 0 when none is pending.
    std::uint64_t CurrentToken() const { return _state->processing ? _state->token : 0; }

    // seconds <= 0: no limit. The limit applies to operations started afterwards.
    void SetTimeLimit(double seconds, Result onExpiry, std::string what)
    {
        _state->limit = seconds;
        _state->onExpiry = onExpiry;
        _state->what = std::move(what);
    }
    double TimeLimit() const { return _state->limit; }

    // Stops the count of the pending operation's time limit, keeping what is left; false when the
    // token's operation is not the pending one, or it has no limit.
    bool StopTimeLimit(std::uint64_t token)
    {
        auto& s = *_state;
        if (token == 0 || CurrentToken() != token || !s.limited || s.stopped) return false;
        s.left = std::max(0.0, s.deadline - RealTime::Now());
        s.stopped = true;
        ++s.timer; // the running timer no longer counts
        return true;
    }
    // Goes on counting a stopped time limit from what was left; false when none is stopped.
    bool ResumeTimeLimit()
    {
        auto& s = *_state;
        if (!s.processing || !s.stopped) return false;
        s.stopped = false;
        CountTimeLimit(s.left);
        return true;
    }

    Stage::Task<Result> Process(const std::function<void()>& processor,
                                std::function<void(Result)> finalizer) override
    {
        auto& s = *_state;
        if (!s.processing)
        {
            s.source = std::make_shared<Stage::TaskCompletionSource<Result>>();
            s.processing = true;
            s.token = ++s.lastToken;
            s.finalizer = std::move(finalizer);
            auto task = s.source->GetTask();
            StartTimeLimit();
            processor();
            return task;
        }
        return s.source->GetTask();
    }

    void Resolve(Result result) override
    {
        auto& s = *_state;
        if (!s.processing) return;
        auto finalizer = std::move(s.finalizer);
        s.finalizer = nullptr;
        auto source = std::move(s.source);
        s.source.reset();
        s.processing = false;
        if (finalizer) finalizer(result);
        source->TrySetResult(result);
    }

    // Resolves only the operation the token belongs to; false when that one has already ended.
    bool ResolveToken(std::uint64_t token, Result result)
    {
        if (token == 0 || CurrentToken() != token) return false;
        Resolve(result);
        return true;
    }

private:
    struct State
    {
        bool processing = false;
        std::shared_ptr<Stage::TaskCompletionSource<Result>> source;
        std::function<void(Result)> finalizer;
        std::uint64_t token = 0;
        std::uint64_t lastToken = 0;
        double limit = 0;
        Result onExpiry{};
        std::string what;
        // The pending operation's limit: whether it has one, when it ends, whether its count is
        // stopped and what was left then, and which timer counts it now.
        bool limited = false;
        double deadline = 0;
        bool stopped = false;
        double left = 0;
        std::uint64_t timer = 0;
    };

    void StartTimeLimit()
    {
        auto& s = *_state;
        s.limited = s.limit > 0;
        s.stopped = false;
        ++s.timer;
        if (s.limited) CountTimeLimit(s.limit);
    }

    void CountTimeLimit(double seconds)
    {
        auto& s = *_state;
        s.deadline = RealTime::Now() + seconds;
        const std::uint64_t token = s.token;
        const std::uint64_t timer = ++s.timer;
        std::weak_ptr<State> weak = _state;
        RealTime::After(seconds, [this, weak, token, timer] {
            auto state = weak.lock();
            if (!state || !state->processing || state->token != token || state->timer != timer) return;
            Stage::Log::Warning("kivo-x: " + state->what + " got no answer within " +
                                std::to_string(static_cast<int>(state->limit)) + " s; ending it");
            ResolveToken(token, state->onExpiry);
        });
    }

    std::shared_ptr<State> _state;
};

} // namespace Kivo::Internal
