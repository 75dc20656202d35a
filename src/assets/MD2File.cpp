// Checking and decoding of MD2 bytes.
#include "assets/MD2File.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Values are assembled byte by byte, so the host's byte order never matters.
std::int32_t ReadInt32(const std::uint8_t* p) {
    const std::uint32_t value = static_cast<std::uint32_t>(p[0]) |
                                (static_cast<std::uint32_t>(p[1]) << 8) |
                                (static_cast<std::uint32_t>(p[2]) << 16) |
                                (static_cast<std::uint32_t>(p[3]) << 24);
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::uint16_t ReadUint16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

float ReadFloat(const std::uint8_t* p) {
    const std::int32_t bits = ReadInt32(p);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

struct Block {
    const char* name;
    std::int64_t offset;
    std::int64_t bytes;
};

std::string CheckBlock(const Block& block, std::size_t size) {
    if (block.offset < 0) return std::string(block.name) + " offset is negative";
    if (block.bytes == 0) return "";
    if (block.offset + block.bytes > static_cast<std::int64_t>(size))
        return std::string(block.name) + " block runs past the end of the file";
    return "";
}

struct FrameTransform {
    float scale[3];
    float translate[3];
};

FrameTransform ReadFrameTransform(const std::uint8_t* frame) {
    FrameTransform transform;
    for (int k = 0; k < 3; ++k) {
        transform.scale[k] = ReadFloat(frame + 4 * k);
        transform.translate[k] = ReadFloat(frame + 12 + 4 * k);
    }
    return transform;
}

// "" when frame `f` has a finite scale and translation.
std::string CheckFrame(const std::uint8_t* frame, int f) {
    const FrameTransform transform = ReadFrameTransform(frame);
    for (int k = 0; k < 3; ++k) {
        // The largest decoded value must stay finite too, or boxes and poses turn to inf.
        const float largest = 255.0f * std::fabs(transform.scale[k]) + std::fabs(transform.translate[k]);
        if (!std::isfinite(transform.scale[k]) || !std::isfinite(transform.translate[k]) ||
            !std::isfinite(largest))
            return "frame " + std::to_string(f) + " has a non-finite scale or translation";
    }
    return "";
}

// Decodes one checked frame's vertices into `out`; returns how many of them carry a normal
// index past the table (the normal lookup draws those with entry 0).
std::size_t DecodeFrame(const std::uint8_t* frame, std::size_t vertexCount, Vector3* out) {
    static_assert(sizeof(Vector3) == 16, "a decoded vertex is four 32-bit fields");
    const FrameTransform t = ReadFrameTransform(frame);
    const std::uint8_t* packed = frame + kMD2FrameHeaderSize;
    std::size_t outsideTable = 0;
    std::size_t v = 0;
#if defined(__SSE2__)
    // Four vertices a step: their 16 bytes widen to four records whose positions are converted,
    // scaled and moved exactly as below; the normal index is then written over the fourth
    // field. The indices past the table are counted on the bytes, summed eight lanes at once.
    const __m128 scale = _mm_setr_ps(t.scale[0], t.scale[1], t.scale[2], 0.0f);
    const __m128 translate = _mm_setr_ps(t.translate[0], t.translate[1], t.translate[2], 0.0f);
    const __m128i firstOutside = _mm_set1_epi8(static_cast<char>(kMD2MaxNormalIndex + 1));
    const __m128i normalByte = _mm_set1_epi32(0x01000000);  // 1 in each vertex's fourth byte
    const __m128i zero = _mm_setzero_si128();
    __m128i outside = zero;  // two 64-bit sums
    for (; v + 4 <= vertexCount; v += 4) {
        const std::uint8_t* p = packed + 4 * v;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero);
        const __m128i high = _mm_unpackhi_epi8(bytes, zero);
        const __m128i fields[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                                   _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        for (int k = 0; k < 4; ++k) {
            const __m128 moved =
                _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(fields[k]), scale), translate);
            _mm_storeu_ps(reinterpret_cast<float*>(out + v + k), moved);
            out[v + k].extra = p[4 * k + 3];
        }
        const __m128i past = _mm_cmpeq_epi8(_mm_max_epu8(bytes, firstOutside), bytes);
        outside = _mm_add_epi64(outside, _mm_sad_epu8(_mm_and_si128(past, normalByte), zero));
    }
    const __m128i upperSum = _mm_unpackhi_epi64(outside, outside);
    outsideTable = static_cast<std::size_t>(_mm_cvtsi128_si32(outside)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(upperSum));
#endif
    for (; v < vertexCount; ++v) {
        const std::uint8_t* p = packed + 4 * v;
        out[v].x = p[0] * t.scale[0] + t.translate[0];
        out[v].y = p[1] * t.scale[1] + t.translate[1];
        out[v].z = p[2] * t.scale[2] + t.translate[2];
        out[v].extra = p[3];
        outsideTable += p[3] > kMD2MaxNormalIndex ? 1 : 0;
    }
    return outsideTable;
}

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kLittleEndianHost = true;
#else
constexpr bool kLittleEndianHost = false;
#endif
// On a little-endian host the texture coordinate and triangle blocks are the arrays as stored.
static_assert(sizeof(MD2TexCoord) == 4 && sizeof(MD2Triangle) == 12, "MD2 records are packed");

struct LargestIndices {
    std::uint32_t vertex = 0;
    std::uint32_t st = 0;
};

// Copies the triangle block byte for byte into `out` (the triangles themselves on a
// little-endian host) and returns the largest vertex and texture coordinate index any triangle
// names. One pass without a branch per corner: 48 values (eight triangles) a step, copied while
// they are in the first-level cache, each lane always holding the same field.
LargestIndices CopyTriangles(const std::uint8_t* triangles, std::size_t count, MD2Triangle* out) {
    constexpr std::size_t kLanes = 48;
    const std::size_t values = 6 * count;
    std::uint16_t lane[kLanes] = {};
    auto* target = reinterpret_cast<std::uint8_t*>(out);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Six registers of eight lanes a step. Registers three apart hold the same fields (four
    // triangles are three registers), so three maxima suffice, and the loop keeps them all in
    // registers. The unsigned maximum is taken as the signed one of values with their top bit
    // flipped, which keeps their order.
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i largestFlipped[3];
    for (__m128i& lanes : largestFlipped) lanes = flip;  // 0, flipped
    for (; i + kLanes <= values; i += kLanes) {
        for (int r = 0; r < 6; ++r) {
            const __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(triangles + 2 * i + 16 * r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 2 * i + 16 * r), block);
            largestFlipped[r % 3] =
                _mm_max_epi16(largestFlipped[r % 3], _mm_xor_si128(block, flip));
        }
    }
    for (int r = 0; r < 3; ++r)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lane + 8 * r),
                         _mm_xor_si128(largestFlipped[r], flip));
#else
    for (; i + kLanes <= values; i += kLanes) {
        std::memcpy(target + 2 * i, triangles + 2 * i, 2 * kLanes);
        for (std::size_t k = 0; k < kLanes; ++k) {
            const std::uint16_t value = ReadUint16(triangles + 2 * (i + k));
            lane[k] = value > lane[k] ? value : lane[k];
        }
    }
#endif
    // Not for an empty block: `out` is then null, which memcpy may not be given.
    if (i < values) std::memcpy(target + 2 * i, triangles + 2 * i, 2 * (values - i));
    LargestIndices largest;
    for (std::size_t k = 0; k < kLanes; ++k) {
        std::uint32_t& field = k % 6 < 3 ? largest.vertex : largest.st;
        field = std::max<std::uint32_t>(field, lane[k]);
    }
    for (std::size_t k = 0; i + k < values; ++k) {
        std::uint32_t& field = k % 6 < 3 ? largest.vertex : largest.st;
        field = std::max<std::uint32_t>(field, ReadUint16(triangles + 2 * (i + k)));
    }
    return largest;
}

// The first triangle naming an index past its table, for the error line.
std::size_t FirstBadTriangle(const std::uint8_t* tri, std::size_t count, const MD2Header& h) {
    for (std::size_t i = 0; i < count; ++i, tri += 12)
        for (int corner = 0; corner < 3; ++corner)
            if (ReadUint16(tri + 2 * corner) >= h.numVertices ||
                ReadUint16(tri + 6 + 2 * corner) >= h.numST)
                return i;
    return count;
}

bool Overlap(const Block& a, const Block& b) {
    if (a.bytes == 0 || b.bytes == 0) return false;
    return a.offset < b.offset + b.bytes && b.offset < a.offset + a.bytes;
}
}  // namespace

bool ReadMD2Header(const std::uint8_t* data, std::size_t size, MD2Header& header) {
    if (data == nullptr || size < kMD2HeaderSize) return false;
    std::int32_t* fields[] = {
        &header.magic,        &header.version,       &header.skinWidth,    &header.skinHeight,
        &header.frameSize,    &header.numSkins,      &header.numVertices,  &header.numST,
        &header.numTris,      &header.numGlCommands, &header.numFrames,    &header.offsetSkins,
        &header.offsetST,     &header.offsetTris,    &header.offsetFrames, &header.offsetGlCommands,
        &header.offsetEnd};
    for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
        *fields[i] = ReadInt32(data + 4 * i);
    return true;
}

namespace {
// The skin and glCommands blocks are never read: where they lie is only worth a note.
std::vector<std::string> UnreadBlockNotes(const MD2Header& h, std::size_t size) {
    const Block unread[] = {
        {"skin", h.offsetSkins, 64 * static_cast<std::int64_t>(h.numSkins)},
        {"glCommands", h.offsetGlCommands, 4 * static_cast<std::int64_t>(h.numGlCommands)}};
    std::vector<std::string> notes;
    for (const Block& block : unread) {
        const std::string problem = CheckBlock(block, size);
        if (!problem.empty()) notes.push_back(problem + " (never read)");
    }
    return notes;
}
}  // namespace

std::string CheckMD2Header(const MD2Header& h, std::size_t size) {
    if (h.magic != kMD2Magic) return "not an MD2 file (magic is not IDP2)";
    if (h.version != kMD2Version) return "unsupported MD2 version " + std::to_string(h.version);
    if (h.skinWidth <= 0 || h.skinHeight <= 0) return "skin size is 0 or negative";
    if (h.numSkins < 0 || h.numVertices < 0 || h.numST < 0 || h.numTris < 0 ||
        h.numGlCommands < 0 || h.numFrames < 0)
        return "a count in the header is negative";
    if (h.numFrames == 0) return "the model has no frames";
    if (h.numVertices == 0) return "the model has no vertices";
    const std::int64_t expectedFrameSize =
        static_cast<std::int64_t>(kMD2FrameHeaderSize) + 4 * static_cast<std::int64_t>(h.numVertices);
    if (h.frameSize != expectedFrameSize)
        return "frame size " + std::to_string(h.frameSize) + " does not match " +
               std::to_string(h.numVertices) + " vertices";

    const Block header{"header", 0, static_cast<std::int64_t>(kMD2HeaderSize)};
    const Block read[] = {
        {"texture coordinate", h.offsetST, 4 * static_cast<std::int64_t>(h.numST)},
        {"triangle", h.offsetTris, 12 * static_cast<std::int64_t>(h.numTris)},
        {"frame", h.offsetFrames, static_cast<std::int64_t>(h.frameSize) * h.numFrames}};

    for (const Block& block : read) {
        const std::string problem = CheckBlock(block, size);
        if (!problem.empty()) return problem;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (Overlap(read[i], header))
            return std::string(read[i].name) + " block overlaps the header";
        for (std::size_t j = i + 1; j < 3; ++j)
            if (Overlap(read[i], read[j]))
                return std::string(read[i].name) + " block overlaps the " + read[j].name + " block";
    }
    return "";
}

bool ParseMD2(const std::uint8_t* data, std::size_t size, MD2File& file, std::string& error) {
    file = MD2File();
    MD2Header h;
    if (!ReadMD2Header(data, size, h)) {
        error = "file is shorter than an MD2 header";
        return false;
    }
    error = CheckMD2Header(h, size);
    if (!error.empty()) return false;

    const std::uint8_t* st = data + h.offsetST;
    file.texCoords.resize(static_cast<std::size_t>(h.numST));
    if (kLittleEndianHost) {
        if (!file.texCoords.empty())  // an empty array's data may be null
            std::memcpy(file.texCoords.data(), st, 4 * file.texCoords.size());
    } else {
        for (MD2TexCoord& coord : file.texCoords) {
            coord.s = static_cast<std::int16_t>(ReadUint16(st));
            coord.t = static_cast<std::int16_t>(ReadUint16(st + 2));
            st += 4;
        }
    }

    const std::uint8_t* tri = data + h.offsetTris;
    const std::size_t triangleCount = static_cast<std::size_t>(h.numTris);
    file.triangles.resize(triangleCount);
    const LargestIndices largest = CopyTriangles(tri, triangleCount, file.triangles.data());
    if (triangleCount > 0 && (largest.vertex >= static_cast<std::uint32_t>(h.numVertices) ||
                              largest.st >= static_cast<std::uint32_t>(h.numST))) {
        error = "triangle " + std::to_string(FirstBadTriangle(tri, triangleCount, h)) +
                " names a vertex or texture coordinate that does not exist";
        file = MD2File();
        return false;
    }
    if (!kLittleEndianHost) {
        for (MD2Triangle& triangle : file.triangles) {
            for (int corner = 0; corner < 3; ++corner) {
                triangle.vertex[corner] = ReadUint16(tri + 2 * corner);
                triangle.st[corner] = ReadUint16(tri + 6 + 2 * corner);
            }
            tri += 12;
        }
    }

    const std::size_t vertexCount = static_cast<std::size_t>(h.numVertices);
    const std::uint8_t* frames = data + h.offsetFrames;
    for (int f = 0; f < h.numFrames; ++f) {
        error = CheckFrame(frames + static_cast<std::size_t>(f) * h.frameSize, f);
        if (!error.empty()) {
            file = MD2File();
            return false;
        }
    }
    // Every frame is sound: decode them all, each vertex written once.
    file.vertices.resize(vertexCount * static_cast<std::size_t>(h.numFrames));
    file.frameNames.resize(static_cast<std::size_t>(h.numFrames));
    int unterminatedNames = 0;
    std::size_t normalsOutsideTable = 0;
    for (int f = 0; f < h.numFrames; ++f) {
        const std::uint8_t* frame = frames + static_cast<std::size_t>(f) * h.frameSize;
        const char* name = reinterpret_cast<const char*>(frame + 24);
        // Some tools fill all 16 bytes; the name then simply ends with the field.
        const void* terminator = std::memchr(name, 0, kMD2FrameNameSize);
        const std::size_t length = terminator != nullptr
                                       ? static_cast<std::size_t>(static_cast<const char*>(terminator) - name)
                                       : kMD2FrameNameSize;
        unterminatedNames += terminator == nullptr ? 1 : 0;
        file.frameNames[f].assign(name, length);
        Vector3* decoded = file.vertices.data() + static_cast<std::size_t>(f) * vertexCount;
        normalsOutsideTable += DecodeFrame(frame, vertexCount, decoded);
    }
    file.header = h;
    file.notes = UnreadBlockNotes(h, size);
    if (unterminatedNames > 0)
        file.notes.push_back(std::to_string(unterminatedNames) +
                             " frame names fill all 16 bytes without a terminating zero");
    if (normalsOutsideTable > 0)
        file.notes.push_back(std::to_string(normalsOutsideTable) +
                             " vertices have a normal index above 161 and use normal 0");
    return true;
}
