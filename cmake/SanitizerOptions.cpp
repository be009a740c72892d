// SPDX-License-Identifier: MIT
// Default options that the sanitizer runtimes ask for at start-up. Options
// given in ASAN_OPTIONS, UBSAN_OPTIONS or LSAN_OPTIONS still take precedence.

#define SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

SANITIZER_HOOK const char* __asan_default_options()
{
    return "detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1";
}

SANITIZER_HOOK const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// Leaks are suppressed only through this file, and only inside system libraries.
SANITIZER_HOOK const char* __lsan_default_options() { return "suppressions=" LSAN_SUPPRESSIONS_FILE; }
