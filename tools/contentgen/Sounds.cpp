// SPDX-License-Identifier: GPL-3.0-or-later
// Sound synthesis. Every random value comes from the hash of the sample index, so the files
// are the same on every run.
#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Vec3.h"
#include "Wav.h"

namespace contentgen {

namespace {

const double kTwoPi = 2.0 * kPi;

// The same index and seed always give the same value. Each sound uses its own seed to get its own
// noise stream.
double Noise(int i, std::uint32_t seed) { return HashUnit(static_cast<std::uint32_t>(i), seed) * 2.0 - 1.0; }

// Band-pass filter (constant peak gain) for shaping noise.
class BandPass {
public:
    // Each call advances the filter by one sample, so one instance must see its stream in order. q
    // sets the width: 1800 Hz with q 1.2 gives a band about 1500 Hz wide. b1 is zero and is not
    // stored.
    BandPass(double centre, double q) {
        double w = kTwoPi * centre / kSampleRate, alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    // The coefficients are already divided by a0. x1, x2 and y1, y2 hold the last two inputs and
    // outputs.
    double b0, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Scales the buffer so its largest absolute sample equals peak. An all-zero buffer is left
// unchanged.
void Normalise(std::vector<double>& samples, double peak) {
    double highest = 0.0;
    for (double s : samples) highest = std::max(highest, std::fabs(s));
    if (highest > 0) for (double& s : samples) s *= peak / highest;
}

// The conversion truncates toward zero.
int Samples(double seconds) { return static_cast<int>(seconds * kSampleRate); }

// A vowel: harmonics of f0 weighted by three formant peaks.
double Vowel(double phase, double f0, const double formants[3]) {
    double sum = 0.0;
    // Harmonics stop below 4 kHz, so f0 = 118 gives k = 1 to 33. Each harmonic gets a Gaussian
    // bump per formant, wider for higher formants (80 Hz plus 6%), with the second and third
    // counting a half and a third. 1/sqrt(k) tilts the spectrum down.
    for (int k = 1; f0 * k < 4000; ++k) {
        double f = f0 * k, weight = 0.0;
        for (int i = 0; i < 3; ++i) {
            double d = (f - formants[i]) / (80.0 + formants[i] * 0.06);
            weight += std::exp(-d * d) / (1 + i);
        }
        sum += weight * std::sin(phase * k) / std::sqrt(k);
    }
    return sum;
}

// A plucked note: a few harmonics under an exponential decay.
double Pluck(double t, double frequency) {
    // Negative t is silence, so callers can start a note late by subtracting its onset. The 5 ms
    // linear attack avoids a click at the start.
    if (t < 0) return 0.0;
    double env = std::min(1.0, t / 0.005) * std::exp(-t * 5.0);
    return env * (std::sin(kTwoPi * frequency * t) + 0.4 * std::sin(kTwoPi * 2 * frequency * t) +
                  0.15 * std::sin(kTwoPi * 3 * frequency * t));
}

}  // namespace

std::vector<double> SynthesiseBuzz() {
    // Every component completes a whole number of cycles in the second, so the end joins the
    // start without a step in value or slope.
    const int n = kSampleRate;
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // Two voices at 600 and 612 Hz beat 12 times a second, with phase wobbles at 5 and 3 Hz.
        // Ten harmonics at 1/k give a sawtooth-like tone, and the 4 Hz swell also completes whole
        // cycles.
        double phase = kTwoPi * 600 * t + 0.6 * std::sin(kTwoPi * 5 * t);
        double phase2 = kTwoPi * 612 * t + 0.4 * std::sin(kTwoPi * 3 * t);
        double s = 0.0;
        for (int k = 1; k <= 10; ++k) s += (std::sin(k * phase) + 0.6 * std::sin(k * phase2)) / k;
        out[i] = s * (1.0 + 0.2 * std::sin(kTwoPi * 4 * t));
    }
    Normalise(out, 0.6);
    return out;
}

std::vector<double> SynthesiseHey() {
    const int n = Samples(0.55);
    std::vector<double> out(n);
    const double vowelE[3] = {520, 1850, 2550};
    BandPass breath(1800, 1.2);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f0 = 118 + 60 * std::pow(t / 0.55, 1.5);  // rising: a surprised "hey?"
        // The phase is accumulated per sample, so the gliding pitch stays continuous.
        phase += kTwoPi * f0 / kSampleRate;
        // The voice fades in from 0.06 to 0.09 s and decays after 0.3 s. The band-passed breath
        // noise comes first and dies away within tens of milliseconds.
        double voiced = std::min(1.0, std::max(0.0, (t - 0.06) / 0.03)) * std::exp(-std::max(0.0, t - 0.3) * 9);
        double aspirated = std::exp(-t * 30) * breath(Noise(i, 501)) * 3.0;
        out[i] = voiced * Vowel(phase, f0, vowelE) + aspirated;
    }
    Normalise(out, 0.7);
    return out;
}

std::vector<double> SynthesiseClap() {
    const int n = Samples(0.35);
    std::vector<double> out(n, 0.0);
    BandPass body(1300, 0.9);
    // Three noise bursts start at 0, 11 and 23 ms. The envelope follows whichever burst is
    // loudest, and the last burst decays slowest (rate 22 against 90).
    const double bursts[3] = {0.0, 0.011, 0.023};
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate, env = 0.0;
        for (double start : bursts)
            if (t >= start) env = std::max(env, std::exp(-(t - start) * (start == bursts[2] ? 22 : 90)));
        out[i] = body(Noise(i, 503)) * env;
    }
    Normalise(out, 0.8);
    return out;
}

std::vector<double> SynthesiseChirp() {
    const int n = Samples(0.3);
    std::vector<double> out(n, 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Each 0.14 s holds a 0.08 s sweep from 2800 to 5000 Hz under a half-sine envelope,
        // followed by a silent pause in which the phase keeps advancing. 0.3 s fits two full
        // chirps and 0.02 s of a third.
        double local = std::fmod(t, 0.14), env = 0.0, f = 3000;
        if (local < 0.08) {
            env = std::sin(kPi * local / 0.08);
            f = 2800 + 2200 * (local / 0.08);
        }
        phase += kTwoPi * f / kSampleRate;
        out[i] = env * std::sin(phase);
    }
    Normalise(out, 0.6);
    return out;
}

std::vector<double> SynthesiseTrill() {
    const int notes = 6;
    const double length = 0.07, gap = 0.02;
    const int n = Samples(notes * (length + gap));
    std::vector<double> out(n, 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Six 0.07 s notes with 0.02 s gaps, each 260 Hz lower than the last (4400 down to 3100
        // Hz), with a 40 Hz flutter of ±180 Hz.
        int note = static_cast<int>(t / (length + gap));
        double local = t - note * (length + gap);
        double env = local < length ? std::sin(kPi * local / length) : 0.0;
        double f = 4400 - note * 260 + 180 * std::sin(kTwoPi * 40 * t);
        phase += kTwoPi * f / kSampleRate;
        out[i] = env * std::sin(phase);
    }
    Normalise(out, 0.6);
    return out;
}

std::vector<double> SynthesiseVictory() {
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
    const double step = 0.12;
    // Four onsets 0.12 s apart plus one second for the last plucks to decay give 1.48 s.
    const int n = Samples(4 * step + 1.0);
    // The stereo buffer is interleaved: out[2i] is left and out[2i+1] is right, so it holds 2n
    // values for n frames.
    std::vector<double> out(2 * n, 0.0);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        for (int k = 0; k < 4; ++k) {
            double s = Pluck(t - k * step, notes[k]);
            double pan = k / 3.0;  // the arpeggio walks from left to right
            // Over the four notes the left gain falls from 1 to 0.4 and the right gain rises from
            // 0.4 to 1.
            out[2 * i] += s * (1.0 - 0.6 * pan);
            out[2 * i + 1] += s * (0.4 + 0.6 * pan);
        }
        for (double f : {notes[0], notes[1], notes[2]}) {  // the closing chord in the middle
            // The chord starts at 0.48 s, one step after the top note, equally loud in both
            // channels.
            double s = Pluck(t - 4 * step, f) * 0.6;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    }
    Normalise(out, 0.8);
    return out;
}

std::vector<double> SynthesiseDying() {
    // The buzz running down: pitch and speed sink, a wobble grows, the sound fades.
    const int n = Samples(1.6);
    std::vector<double> out(2 * n, 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate, progress = t / 1.6;
        // Pitch falls exponentially from 620 Hz towards 93 Hz (0.15 of it), and the 7 Hz wobble
        // grows from nothing to 8%.
        double f = 620 * std::pow(0.15, progress) * (1.0 + 0.08 * progress * std::sin(kTwoPi * 7 * t));
        phase += kTwoPi * f / kSampleRate;
        double s = 0.0;
        for (int k = 1; k <= 8; ++k) s += std::sin(k * phase) / k;
        // After a 20 ms attack, the factor (1 - progress)² falls towards zero by the end.
        double env = std::min(1.0, t / 0.02) * (1.0 - progress) * (1.0 - progress);
        double pan = 0.5 + 0.4 * std::sin(kTwoPi * 1.5 * t);  // it staggers from side to side
        // pan swings between 0.1 and 0.9, so neither channel goes fully silent.
        out[2 * i] = s * env * (1.0 - pan);
        out[2 * i + 1] = s * env * pan;
    }
    Normalise(out, 0.8);
    return out;
}

void WriteSounds(OutputTree& out) {
    // The channel count passed with each buffer matches its layout: 1 for the mono sounds, 2 for
    // the interleaved victory and dying buffers.
    out.Write("Data/Sounds/mosquito/buzz.wav", EncodeWav(SynthesiseBuzz(), 1, kSampleRate));
    out.Write("Data/Sounds/human/hey.wav", EncodeWav(SynthesiseHey(), 1, kSampleRate));
    out.Write("Data/Sounds/human/clap.wav", EncodeWav(SynthesiseClap(), 1, kSampleRate));
    out.Write("Data/Sounds/bird/chirp.wav", EncodeWav(SynthesiseChirp(), 1, kSampleRate));
    out.Write("Data/Sounds/bird/trill.wav", EncodeWav(SynthesiseTrill(), 1, kSampleRate));
    out.Write("Data/Sounds/status/Zum_victory_stereo.wav", EncodeWav(SynthesiseVictory(), 2, kSampleRate));
    out.Write("Data/Sounds/status/dying_stereo_nnnn.wav", EncodeWav(SynthesiseDying(), 2, kSampleRate));
}

}  // namespace contentgen
