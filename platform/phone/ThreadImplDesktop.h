// The thread helper's platform half on the desktop. The native side keeps the
// two run callbacks; nothing in the library asks it to run anything, so the
// simulation never calls them.
#pragma once

#include "kivo/Runtime/Kivo/IThreadImpl.h"

namespace Phone
{

class ThreadImplDesktop : public Kivo::Internal::IThreadImpl
{
public:
    ThreadImplDesktop(Kivo::Internal::RunCallback run, Kivo::Internal::RunDelayedCallback runDelayed)
        : _run(std::move(run)), _runDelayed(std::move(runDelayed))
    {
    }

private:
    Kivo::Internal::RunCallback _run;
    Kivo::Internal::RunDelayedCallback _runDelayed;
};

} // namespace Phone
