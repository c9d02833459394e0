// Voxmire's entry point: the playable client, or the headless runner (`voxmire sim`).
#include "platform/stage/Log.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::puts("voxmire: not playable yet");
    return 0;
}
