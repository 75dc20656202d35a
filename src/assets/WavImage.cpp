// SPDX-License-Identifier: GPL-3.0-or-later
// Bounds-checked walk of a RIFF/WAVE file and its rebuilding as a canonical PCM image.
#include "assets/WavImage.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint32_t kMinSampleRate = 1000;
constexpr std::uint32_t kMaxSampleRate = 384000;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFmtBytes = 16;

// Little-endian, as RIFF stores every integer.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool HasTag(const std::uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

WavImage WavImage::Failure(Problem why, std::string what) {
    WavImage image;
    image.problem = why;
    image.error = std::move(what);
    return image;
}

WavImage WavImage::FromBytes(const std::uint8_t* data, std::size_t size) {
    // The size is checked before any byte is read. The 12-byte test keeps both tag reads inside
    // the buffer, so an empty file from FromFile ends here as NotWave.
    if (size > kMaxFileBytes) return Failure(Problem::TooLarge, "file larger than 64 MiB");
    if (size < 12 || !HasTag(data, "RIFF") || !HasTag(data + 8, "WAVE")) {
        return Failure(Problem::NotWave, "no RIFF/WAVE header");
    }
    bool haveFormat = false;
    std::uint16_t channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t at = 12;
    while (true) {
        // at never passes size, because every step is checked against size - at before being
        // added, so this subtraction cannot wrap. Fewer than 8 bytes left means the chunk list
        // ended without a data chunk.
        if (size - at < kChunkHeaderBytes) {
            return Failure(Problem::NoSamples, haveFormat ? "no data chunk" : "no fmt chunk");
        }
        const std::uint8_t* chunk = data + at;
        const std::uint32_t declared = ReadU32(chunk + 4);
        const std::size_t available = size - at - kChunkHeaderBytes;
        // The data chunk is tested before the general size check so it gets its own message.
        // Parsing stops at it, so its pad byte is never needed.
        if (HasTag(chunk, "data")) {
            if (!haveFormat) return Failure(Problem::NoSamples, "data chunk before the fmt chunk");
            if (declared > available) {
                return Failure(Problem::Truncated, "data chunk declares " + std::to_string(declared) +
                                                       " bytes, the file holds " +
                                                       std::to_string(available));
            }
            // The fmt checks allow only 1 or 2 channels of 8 or 16 bits, so frameBytes is 1, 2 or
            // 4 and never zero. haveFormat guarantees those checks passed.
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
            // A trailing partial frame is dropped: it cannot be played.
            const std::size_t usable = declared - declared % frameBytes;
            // For example, 1001 declared bytes of 16-bit stereo give 1001 - 1001 % 4 = 1000 usable
            // bytes. Data shorter than one frame gives 0.
            if (usable == 0) return Failure(Problem::NoSamples, "no whole sample frame");

            WavImage image;
            image.channels = channels;
            image.bitsPerSample = bits;
            image.sampleRate = static_cast<int>(rate);
            std::vector<std::uint8_t>& out = image.bytes;
            out.reserve(kCanonicalHeaderBytes + usable);
            PutTag(out, "RIFF");
            // The RIFF size counts everything after its own tag and size field.
            PutU32(out, static_cast<std::uint32_t>(kCanonicalHeaderBytes - 8 + usable));
            PutTag(out, "WAVE");
            PutTag(out, "fmt ");
            // Only the 16-byte PCM fmt body is written, whatever extra bytes the file's fmt chunk
            // carried.
            PutU32(out, kFmtBytes);
            PutU16(out, kPcmFormat);
            PutU16(out, channels);
            PutU32(out, rate);
            // Byte rate and block align are recomputed, not copied, so the file's own values for
            // them are never used. For example, 44100 Hz 16-bit stereo gives 176400 and 4, and the
            // largest accepted rate times 4 still fits in 32 bits.
            PutU32(out, static_cast<std::uint32_t>(rate * frameBytes));
            PutU16(out, static_cast<std::uint16_t>(frameBytes));
            PutU16(out, bits);
            PutTag(out, "data");
            PutU32(out, static_cast<std::uint32_t>(usable));
            const std::uint8_t* samples = chunk + kChunkHeaderBytes;
            out.insert(out.end(), samples, samples + usable);
            return image;
        }
        // Any other chunk must fit in the file before it is parsed or skipped.
        if (declared > available) {
            return Failure(Problem::Truncated, "chunk runs past the end of the file");
        }
        if (HasTag(chunk, "fmt ")) {
            if (declared < kFmtBytes) return Failure(Problem::Truncated, "fmt chunk too short");
            const std::uint8_t* fmt = chunk + kChunkHeaderBytes;
            // Byte rate and block align, at offsets 8 and 12, are skipped here. They are rebuilt
            // from the three fields read here.
            const std::uint16_t format = ReadU16(fmt);
            channels = ReadU16(fmt + 2);
            rate = ReadU32(fmt + 4);
            bits = ReadU16(fmt + 14);
            if (format != kPcmFormat) {
                return Failure(Problem::Unsupported, "not PCM (format " + std::to_string(format) + ")");
            }
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
                return Failure(Problem::Unsupported, std::to_string(channels) + " channels of " +
                                                         std::to_string(bits) + " bits");
            }
            if (rate < kMinSampleRate || rate > kMaxSampleRate) {
                return Failure(Problem::Unsupported, "sample rate " + std::to_string(rate));
            }
            // A later fmt chunk is checked again, and its values replace the earlier ones.
            haveFormat = true;
        }
        // Chunks are padded to an even length; the pad byte may be missing at the very end.
        const std::size_t step = kChunkHeaderBytes + declared + (declared & 1u);
        // Only an odd-sized chunk ending exactly at the end of the file, without its pad byte,
        // reaches this failure. That chunk was not data, so the file has none.
        if (step > size - at) return Failure(Problem::NoSamples, "no data chunk");
        at += step;
    }
}

WavImage WavImage::FromFile(const std::string& path) {
    std::error_code status;
    // The size is asked for first, so an oversized file is rejected before a buffer is allocated
    // or a byte is read.
    const std::uintmax_t fileSize = std::filesystem::file_size(path, status);
    if (status) return Failure(Problem::Unreadable, "cannot be opened");
    if (fileSize > kMaxFileBytes) return Failure(Problem::TooLarge, "file larger than 64 MiB");
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure(Problem::Unreadable, "cannot be opened");
    std::vector<std::uint8_t> content(static_cast<std::size_t>(fileSize));
    // An empty file skips the read and is then rejected by FromBytes.
    if (!content.empty() &&
        !file.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()))) {
        return Failure(Problem::Unreadable, "cannot be read");
    }
    return FromBytes(content.data(), content.size());
}
