// SPDX-License-Identifier: GPL-3.0-or-later
// Time spent inside the GL calls of the game, so that a frame splits into the game's own work
// and the GL's. Each call listed in bench_frame_gl_calls.h runs inside a CallTimer while
// timing is on; the timer's own cost is measured once and taken off again. Include in one
// translation unit only: it defines the wrappers.
#pragma once

#include <time.h>

#include <cstdint>
#include <map>
#include <string>

#include "base/GL.h"

namespace gltiming {

inline bool enabled = false;
inline std::int64_t insideNs = 0;  // summed time inside timed calls
inline std::int64_t calls = 0;

// Time inside each timed call, by the call's name, and how often it was made.
inline std::map<std::string, std::int64_t>& CallTotals() {
    static std::map<std::string, std::int64_t> totals;
    return totals;
}
inline std::map<std::string, std::int64_t>& CallCounts() {
    static std::map<std::string, std::int64_t> counts;
    return counts;
}
inline std::int64_t& CallTotal(const char* name) {
    CallCounts()[name];
    return CallTotals()[name];
}
inline std::int64_t& CallCount(std::int64_t& total) {
    for (auto& [name, ns] : CallTotals())
        if (&ns == &total) return CallCounts()[name];
    return CallCounts()[""];
}

inline std::int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class CallTimer {
public:
    CallTimer(std::int64_t& callTotal, std::int64_t& callCount)
        : total(callTotal), count(callCount), start(enabled ? NowNs() : 0) {}
    ~CallTimer() {
        if (start == 0) return;
        const std::int64_t spent = NowNs() - start;
        insideNs += spent;
        total += spent;
        ++count;
        ++calls;
    }
    CallTimer(const CallTimer&) = delete;
    CallTimer& operator=(const CallTimer&) = delete;

private:
    std::int64_t& total;
    std::int64_t& count;
    std::int64_t start;
};

// What one timed call adds on its own: inside the measured span, and outside it.
struct Overhead {
    double insideNs = 0.0;
    double outsideNs = 0.0;
};

}  // namespace gltiming

#define TIMED_GL(ret, name, params, args)                         \
    extern "C" ret __real_##name params;                          \
    extern "C" ret __wrap_##name params {                         \
        static std::int64_t& total = gltiming::CallTotal(#name);  \
        static std::int64_t& count = gltiming::CallCount(total);  \
        gltiming::CallTimer timer(total, count);                  \
        return __real_##name args;                                \
    }
#define TIMED_GLEW(pointer, params, args)
#include "bench_frame_gl_calls.h"
#undef TIMED_GL
#undef TIMED_GLEW

namespace gltiming {

// The GLEW functions: each pointer is swapped for a wrapper that calls the original.
#define TIMED_GL(ret, name, params, args)
#define TIMED_GLEW(pointer, params, args)                          \
    inline decltype(pointer) real_##pointer = nullptr;             \
    inline void Timed_##pointer params {                           \
        static std::int64_t& total = CallTotal(#pointer + 6);      \
        static std::int64_t& count = CallCount(total);             \
        CallTimer timer(total, count);                             \
        real_##pointer args;                                       \
    }
#include "bench_frame_gl_calls.h"
#undef TIMED_GLEW

// After glewInit.
inline void HookGlew() {
#define TIMED_GLEW(pointer, params, args) \
    real_##pointer = pointer;             \
    pointer = &Timed_##pointer;
#include "bench_frame_gl_calls.h"
#undef TIMED_GLEW
#undef TIMED_GL
}

// A timed call of nothing, to measure the timer.
[[gnu::noinline]] inline void Nothing() { asm volatile(""); }
[[gnu::noinline]] inline void TimedNothing() {
    static std::int64_t& total = CallTotal("nothing");
    static std::int64_t& count = CallCount(total);
    CallTimer timer(total, count);
    Nothing();
}

inline Overhead MeasureOverhead() {
    constexpr int kCalls = 2000000;
    const bool was = enabled;
    enabled = true;
    std::int64_t plain = NowNs();
    for (int i = 0; i < kCalls; ++i) Nothing();
    plain = NowNs() - plain;
    const std::int64_t insideBefore = insideNs;
    std::int64_t timed = NowNs();
    for (int i = 0; i < kCalls; ++i) TimedNothing();
    timed = NowNs() - timed;
    const double inside = static_cast<double>(insideNs - insideBefore) / kCalls;
    insideNs = 0;
    calls = 0;
    enabled = was;
    const double total = static_cast<double>(timed - plain) / kCalls;
    return {inside, total - inside};
}

}  // namespace gltiming
