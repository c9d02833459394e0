// Letting background work run unobserved: a failure is written to the log
// as two error lines (what failed, then what kind of failure it was: C++
// exceptions carry no stack trace) and goes no further.
#pragma once

#include "platform/stage/tasks/Task.h"

#include <exception>
#include <string>

namespace Kivo
{

class TaskExtensions
{
public:
    template <class T> static void Forget(const Stage::Task<T>& task)
    {
        if (!task.Valid()) return;
        task.ContinueWith([](const Stage::Task<T>& done) {
            if (done.IsFaulted()) LogFailure(done.Exception());
        });
    }

    static void LogFailure(const std::exception_ptr& error);
};

} // namespace Kivo
