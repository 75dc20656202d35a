// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the options parser, then checks that what it read is written and
// read back unchanged without a single complaint. A mismatch aborts, so the fuzzer reports it
// like a crash.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "input/OptionsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream problems;
    const GameOptions options =
        ParseOptions(std::string(reinterpret_cast<const char*>(data), size), problems);
    std::ostringstream again;
    if (!(ParseOptions(OptionsText(options), again) == options)) std::abort();
    if (!again.str().empty()) std::abort();
    return 0;
}
