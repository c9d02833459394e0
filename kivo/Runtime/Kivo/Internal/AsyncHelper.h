// Single flight: one pending operation at a time; callers that come while it
// is pending share its result. Each operation carries a token, so a report
// meant for an operation that has already ended cannot resolve a later one
// (ResolveToken). An optional time limit ends an operation that was never
// resolved with a fixed result.
//
// Resolve clears the pending state before it completes the task: awaiters
// resume inline on the main thread and may start the next operation at once.
#pragma once

#include "kivo/Runtime/Kivo/Internal/IAsyncHelper.h"
#include "kivo/Runtime/Kivo/Internal/RealTime.h"
#include "platform/stage/core/Log.h"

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
    };

    void StartTimeLimit()
    {
        auto& s = *_state;
        if (s.limit <= 0) return;
        const std::uint64_t token = s.token;
        std::weak_ptr<State> weak = _state;
        RealTime::After(s.limit, [this, weak, token] {
            auto state = weak.lock();
            if (!state || !state->processing || state->token != token) return;
            Stage::Log::Warning("kivo-x: " + state->what + " got no answer within " +
                                std::to_string(static_cast<int>(state->limit)) + " s; ending it");
            ResolveToken(token, state->onExpiry);
        });
    }

    std::shared_ptr<State> _state;
};

} // namespace Kivo::Internal
