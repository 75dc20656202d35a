// SPDX-License-Identifier: GPL-3.0-or-later
// Monotonic nanosecond counter with a test override.
#include "platform/HighResCounter.h"

#include <chrono>
#include <cmath>

namespace platform {
namespace {
// Ticks are nanoseconds, so QueryFrequency returns this constant and QueryRealCounter's nanosecond
// count needs no conversion.
constexpr std::int64_t kTicksPerSecond = 1000000000;
ManualCounter* manualCounter = nullptr;
}  // namespace

std::int64_t QueryCounter() {
    // While a manual counter is installed, every caller of QueryCounter sees its hand-advanced
    // ticks instead of the clock.
    if (manualCounter != nullptr) return manualCounter->Ticks();
    return QueryRealCounter();
}

std::int64_t QueryRealCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t QueryFrequency() { return kTicksPerSecond; }

void ManualCounter::Advance(double seconds) {
    // Rounds to the nearest tick: Advance(1.0 / 60) adds 16666667.
    ticks_ += std::llround(seconds * static_cast<double>(kTicksPerSecond));
}

void UseManualCounter(ManualCounter* counter) { manualCounter = counter; }

}  // namespace platform
