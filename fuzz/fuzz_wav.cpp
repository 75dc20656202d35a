// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a WAV file, through the check that stands before ALUT and on
// through the game's own loading (on OpenAL's null backend) and playback. Beyond memory
// safety it asserts that what passes the check is exactly what OpenAL gets, and that nothing
// else gets a buffer.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZUMBREL_FUZZ=ON -DZUMBREL_TESTS=OFF
//       -DZUMBREL_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_wav
//   mkdir -p work && cp fuzz/corpus/wav/* work/
//   build-fuzz/fuzz/fuzz_wav work -max_total_time=300 -max_len=4096 -artifact_prefix=crash-
// A crashing input goes into fuzz/regressions/wav/, which the test command replays.
#include <AL/al.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "FuzzScratchDirectory.h"
#include "assets/SoundEmitter.h"
#include "assets/WavImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (EnterFuzzScratchDirectory("wav")) {
        // A device that mixes nothing, unless the environment already chose one.
        setenv("ALSOFT_DRIVERS", "null", 0);
        SoundEmitter::InitAudio();
    }
    {
        std::ofstream file("f.wav", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const WavImage image = WavImage::FromBytes(data, size);
    if (image.Valid()) {
        // The canonical image passes unchanged: the check and the rebuilding agree.
        const WavImage again = WavImage::FromBytes(image.Bytes().data(), image.Bytes().size());
        if (!again.Valid() || again.Bytes() != image.Bytes()) std::abort();
        const std::size_t frameBytes =
            static_cast<std::size_t>(image.Channels()) * static_cast<std::size_t>(image.BitsPerSample() / 8);
        if (image.SampleBytes() == 0 || image.SampleBytes() % frameBytes != 0) std::abort();
    }

    SoundEmitter emitter;
    emitter.AddSound("f.wav", "f");
    const unsigned int buffer = SoundEmitter::CachedBuffer(emitter.CacheIndex(0));
    if (SoundEmitter::AudioReady()) {
        if (image.Valid() != (buffer != 0)) std::abort();
        if (buffer != 0) {
            ALint bytes = 0;
            alGetBufferi(buffer, AL_SIZE, &bytes);
            if (static_cast<std::size_t>(bytes) != image.SampleBytes()) std::abort();
        }
    }
    emitter.Play(0, false);
    emitter.Play(0, true);
    SoundEmitter::ReleaseAll();
    return 0;
}
