// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as an MD2 file, through decoding, set grouping, mesh building, boxes,
// and a few playback steps posing the mesh. Nothing may read or write outside its memory.
//
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZUMBREL_FUZZ=ON -DZUMBREL_TESTS=OFF
//       -DZUMBREL_BENCH=OFF
//   cmake --build build-fuzz --target fuzz_md2
//   mkdir -p work && cp fuzz/corpus/md2/* work/
//   build-fuzz/fuzz/fuzz_md2 work -max_total_time=300 -max_len=4096 -artifact_prefix=crash-
// A crashing input goes into fuzz/regressions/md2/, which the test command replays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/AnimationState.h"
#include "assets/MD2Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MD2Loader model;
    model.SetDrawMode(1);  // no GL objects
    std::string error;
    if (!model.LoadFromMemory(data, size, error)) return 0;
    model.ComputeBoundingBoxes(false);
    model.ComputeBoundingBoxes(true);
    model.FrameBox(model.FrameCount() - 1);

    AnimationState state;
    state.CopySets(model.AnimationSets());
    state.StartSet(0, false);
    state.QueueNextSet(1, true);
    for (int i = 0; i < 12; ++i) {
        state.Step(0.13, model.FrameCount() - 1);
        const AnimationPose pose = state.Pose();
        model.Mesh().SetPose(pose.from, pose.to, pose.blend, false);
    }
    return 0;
}
