#pragma once

// What a fuzz target states must always hold. A broken rule prints its text and aborts, so
// that libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, text)                                                        \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: broken rule: %s (%s)\n", __FILE__, __LINE__, text, \
                         #condition);                                                       \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

// Drops Qt's log lines (the settings store and the engine log every odd input) unless
// STYLORA_FUZZ_LOG is set, which a replay of one input does to see what happened.
void QuietQtLog();
