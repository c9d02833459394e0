// The address sanitizer's options for a test process that runs a JVM. The JVM
// handles its own faults (implicit null checks and safepoints are signals it
// expects) and keeps its memory to the end of the process, so the sanitizer
// must leave those signals alone and not count that memory as leaked.
// KIVO_JVM_ASAN_OPTIONS is the same text for a child process (the game's binary).
#include "java/JvmSanitizerOptions.h"

#if defined(__SANITIZE_ADDRESS__)
#define KIVO_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVO_TESTS_ASAN 1
#endif
#endif

#ifdef KIVO_TESTS_ASAN
extern "C" const char* __asan_default_options() { return KIVO_JVM_ASAN_OPTIONS; }
#endif
