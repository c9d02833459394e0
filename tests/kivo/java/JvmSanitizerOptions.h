// The address sanitizer's options a process that runs a JVM needs (see JvmSanitizerOptions.cpp).
#pragma once

#define KIVO_JVM_ASAN_OPTIONS \
    "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0:allow_user_segv_handler=1"
