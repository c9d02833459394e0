// Chaining an action after a task, and letting a task run unobserved while
// logging its failure.
#pragma once

#include "platform/stage/tasks/Task.h"

#include <functional>
#include <type_traits>

namespace Engine::Utils
{

struct TaskExtensions
{
    // A task that waits for task, then runs action; a failure of either fails it.
    static Stage::Task<void> Then(Stage::Task<void> task, std::function<void()> action)
    {
        co_await task;
        action();
    }

    template <class T> static Stage::Task<void> Then(Stage::Task<T> task, std::function<void(T)> action)
    {
        T value = co_await task;
        action(std::move(value));
    }

    template <class U, class T> static Stage::Task<T> Then(Stage::Task<U> task, std::function<T(U)> func)
    {
        U value = co_await task;
        co_return func(std::move(value));
    }

    template <class T> static void Forget(const Stage::Task<T>& task) { Stage::Forget(task); }
};

} // namespace Engine::Utils
