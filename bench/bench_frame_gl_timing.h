// Time spent inside the GL calls of the game, so that a frame splits into the game's own work
// and the GL's. Each call listed in bench_frame_gl_calls.h runs inside a CallTimer while
// timing is on; the timer's own cost is measured once and taken off again. Include in one
// translation unit only: it defines the wrappers.
#pragma once

#include <time.h>

#include <cstdint>

#include "render/GL.h"

namespace gltiming {

inline bool enabled = false;
inline std::int64_t insideNs = 0;  // summed time inside timed calls
inline std::int64_t calls = 0;

inline std::int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class CallTimer {
public:
    CallTimer() : start(enabled ? NowNs() : 0) {}
    ~CallTimer() {
        if (start == 0) return;
        insideNs += NowNs() - start;
        ++calls;
    }
    CallTimer(const CallTimer&) = delete;
    CallTimer& operator=(const CallTimer&) = delete;

private:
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
        gltiming::CallTimer timer;                                \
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
        CallTimer timer;                                           \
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
    CallTimer timer;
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
