// Marks a hot loop to be compiled for AVX2 as well, the processor choosing the version when the
// program loads. The AVX2 target leaves out FMA, so no product is fused and both versions round
// every result alike.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__)
#define ZUMBREL_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define ZUMBREL_AVX2_CLONE
#endif
