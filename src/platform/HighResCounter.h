// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in for the operating system's high-resolution performance counter.
//
// QueryCounter() reads a monotonic clock in ticks, QueryFrequency() gives ticks per second.
// A test installs a ManualCounter to make every clock of the game advance only when the test
// says so; timing behaviour is then checked exactly, without sleeping.
#pragma once

#include <cstdint>

namespace platform {

std::int64_t QueryCounter();
std::int64_t QueryFrequency();
// The real clock in the same ticks, even while a manual counter is installed: a recording
// measures real frame durations with it while the game itself runs on a manual counter.
std::int64_t QueryRealCounter();

// A counter that advances by hand. While installed, QueryCounter() returns its value.
class ManualCounter {
public:
    void Advance(double seconds);
    // Exact steps, for durations that were measured in ticks (a replayed frame).
    void AdvanceTicks(std::int64_t ticks) { ticks_ += ticks; }
    std::int64_t Ticks() const { return ticks_; }

private:
    std::int64_t ticks_ = 1;
};

// Installs a manual counter for the whole process; nullptr restores the real clock.
void UseManualCounter(ManualCounter* counter);

// Installs a manual counter for one scope.
class ScopedManualCounter {
public:
    ScopedManualCounter() { UseManualCounter(&counter_); }
    ~ScopedManualCounter() { UseManualCounter(nullptr); }
    ScopedManualCounter(const ScopedManualCounter&) = delete;
    ScopedManualCounter& operator=(const ScopedManualCounter&) = delete;
    void Advance(double seconds) { counter_.Advance(seconds); }
    ManualCounter& Counter() { return counter_; }

private:
    ManualCounter counter_;
};

}  // namespace platform
