// SPDX-License-Identifier: GPL-3.0-or-later
// What OpenAL Soft's wave backend has mixed so far, read while it is still writing: the file
// named by ALSOFT_WAVE_OUT, 16-bit stereo. Its size fields are only written when the device
// closes, so the samples are everything after the data chunk's header. Plus the measures the
// listening tests take: loudness per channel and the fundamental frequency.
#pragma once

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Interleaved left/right 16-bit frames.
struct StereoClip {
    std::vector<std::int16_t> samples;
    int rate = 44100;

    std::size_t Frames() const { return samples.size() / 2; }

    // Root mean square of channel 0 (left) or 1 (right), 0 to 1.
    double Rms(int channel) const {
        double sum = 0.0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
            const double s = samples[i] / 32768.0;
            sum += s * s;
        }
        return Frames() == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(Frames()));
    }

    // The fundamental in Hz of both channels summed, from the normalised autocorrelation:
    // the shortest lag (80 to 2000 Hz) whose correlation comes within 10 % of the best one,
    // so a lag of two periods never wins over one. 0 for silence.
    double Fundamental() const {
        std::vector<double> mono(Frames());
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = samples[2 * i] + samples[2 * i + 1];
        const std::size_t shortest = static_cast<std::size_t>(rate / 2000);
        const std::size_t longest = static_cast<std::size_t>(rate / 80);
        if (mono.size() < 2 * longest) return 0.0;
        std::vector<double> correlation(longest + 2, 0.0);
        double best = 0.0;
        for (std::size_t lag = shortest; lag <= longest + 1; ++lag) {
            double product = 0.0, energyA = 0.0, energyB = 0.0;
            for (std::size_t i = 0; i + lag < mono.size(); ++i) {
                product += mono[i] * mono[i + lag];
                energyA += mono[i] * mono[i];
                energyB += mono[i + lag] * mono[i + lag];
            }
            correlation[lag] = energyA > 0 && energyB > 0 ? product / std::sqrt(energyA * energyB) : 0.0;
            if (lag <= longest) best = std::max(best, correlation[lag]);
        }
        if (best <= 0.0) return 0.0;
        for (std::size_t lag = shortest + 1; lag <= longest; ++lag) {
            const double c = correlation[lag];
            if (c < 0.9 * best || c < correlation[lag - 1] || c < correlation[lag + 1]) continue;
            // The peak between samples, from the parabola through its neighbours.
            const double left = correlation[lag - 1], right = correlation[lag + 1];
            const double denominator = left - 2 * c + right;
            const double offset = denominator != 0.0 ? 0.5 * (left - right) / denominator : 0.0;
            return rate / (static_cast<double>(lag) + offset);
        }
        return 0.0;
    }
};

class SoundRecording {
public:
    SoundRecording() {
        const char* path = std::getenv("ALSOFT_WAVE_OUT");
        if (path != nullptr) file = path;
    }

    // The path the backend writes to, or "" when the environment names none.
    const std::string& Path() const { return file; }

    // Frames on disk now; -1 while the file has no data chunk yet.
    long FrameCount() const {
        const long offset = DataOffset();
        if (offset < 0) return -1;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const long size = static_cast<long>(in.tellg());
        return size < offset ? 0 : (size - offset) / 4;
    }

    // Waits (up to a generous minute) for the backend's first write to reach the disk; false
    // if it never came.
    bool WaitForStart() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FrameCount() < 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return FrameCount() >= 0;
    }

    // Waits (up to a generous minute) until the file holds `frames` frames after frame
    // `from`, then returns them; fewer only on timeout.
    StereoClip Clip(long from, long frames) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FrameCount() < from + frames && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        StereoClip clip;
        const long offset = DataOffset();
        std::ifstream in(file, std::ios::binary);
        in.seekg(offset + from * 4);
        std::vector<char> bytes(static_cast<std::size_t>(frames) * 4);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()) / 4 * 4);
        clip.samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < clip.samples.size(); ++i) {
            const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
            const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
            clip.samples[i] = static_cast<std::int16_t>(low | high << 8);
        }
        return clip;
    }

    // What is mixed from now on: skips `settle` frames (the mixer's and the file buffer's
    // lag behind the calls just made), then takes `frames`.
    StereoClip Listen(long frames = 8192, long settle = 8192) const {
        return Clip(FrameCount() + settle, frames);
    }

private:
    long DataOffset() const {
        std::ifstream in(file, std::ios::binary);
        char header[12];
        if (!in.read(header, 12) || std::string(header, 4) != "RIFF") return -1;
        long at = 12;
        char chunk[8];
        while (in.seekg(at) && in.read(chunk, 8)) {
            if (std::string(chunk, 4) == "data") return at + 8;
            const auto size = static_cast<std::uint32_t>(static_cast<std::uint8_t>(chunk[4]) |
                                                         static_cast<std::uint8_t>(chunk[5]) << 8 |
                                                         static_cast<std::uint8_t>(chunk[6]) << 16 |
                                                         static_cast<std::uint32_t>(static_cast<std::uint8_t>(chunk[7])) << 24);
            at += 8 + static_cast<long>(size);
        }
        return -1;
    }

    std::string file;
};
