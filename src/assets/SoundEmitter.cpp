// SPDX-License-Identifier: GPL-3.0-or-later
// OpenAL playback of objects' sounds and the program-wide device, buffer cache and sources.
#include "assets/SoundEmitter.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alut.h>

#include <cstdlib>
#include <iostream>

#include "assets/WavImage.h"

namespace {
struct SoundRegistry {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool openAlReady = false;
    bool alutReady = false;
    std::vector<std::string> cachePaths;
    std::vector<ALuint> cacheBuffers;
    std::vector<ALuint> allSources;
    float currentTimeFactor = 1.0f;
};

SoundRegistry& Registry() {
    static SoundRegistry registry;
    return registry;
}

// Errors of source and playback calls are only cleared, never reported: a missing device
// makes every one of them fail the same way.
void ClearAlError() { alGetError(); }

ALenum AlutErrorFor(WavImage::Problem problem) {
    switch (problem) {
        case WavImage::Problem::Unreadable: return ALUT_ERROR_IO_ERROR;
        case WavImage::Problem::TooLarge: return ALUT_ERROR_OUT_OF_MEMORY;
        case WavImage::Problem::NotWave: return ALUT_ERROR_UNSUPPORTED_FILE_TYPE;
        case WavImage::Problem::Unsupported: return ALUT_ERROR_UNSUPPORTED_FILE_SUBTYPE;
        case WavImage::Problem::Truncated:
        case WavImage::Problem::NoSamples: return ALUT_ERROR_CORRUPT_OR_TRUNCATED_DATA;
        case WavImage::Problem::None: break;
    }
    return ALUT_ERROR_NO_ERROR;
}

// ALUT gets only images whose structure was checked here: its own reader trusts the size
// fields and would allocate, or read, whatever a damaged header declares. Returns 0 (which
// plays nothing) when the file cannot be used.
ALuint LoadBuffer(const std::string& path) {
    const WavImage image = WavImage::FromFile(path);
    ALuint buffer = AL_NONE;
    ALenum alutError = AlutErrorFor(image.GetProblem());
    if (image.Valid()) {
        buffer = alutCreateBufferFromFileImage(image.Bytes().data(),
                                               static_cast<ALsizei>(image.Bytes().size()));
        alutError = alutGetError();
    }
    if (alutError != ALUT_ERROR_NO_ERROR) {
        std::cout << "alut couldn't open file: " << path << "  Alut error: " << alutError;
        if (!image.Valid()) std::cout << " (" << image.Error() << ")";
        std::cout << std::endl;
        return AL_NONE;
    }
    std::cout << "sound loaded: " << path << std::endl;
    return buffer;
}

float PitchFor(float timeFactor) { return (timeFactor == 0.0f || timeFactor == 1.0f) ? 1.0f : 0.5f; }

// At program exit: the device is closed in order, so OpenAL Soft neither warns about a device
// left open nor leaves its wave writer's file unfinished.
void CloseAudio() {
    SoundRegistry& sound = Registry();
    SoundEmitter::ReleaseAll();
    if (sound.alutReady) alutExit();
    sound.alutReady = false;
    alcMakeContextCurrent(nullptr);
    if (sound.context != nullptr) alcDestroyContext(sound.context);
    if (sound.device != nullptr) alcCloseDevice(sound.device);
    sound.context = nullptr;
    sound.device = nullptr;
    sound.openAlReady = false;
}
}  // namespace

void SoundEmitter::InitAudio() {
    SoundRegistry& sound = Registry();
    if (sound.openAlReady) return;
    sound.device = alcOpenDevice(nullptr);
    // Before a context exists alGetError always reports an invalid operation, opened device or
    // not: only the device handle and the device layer's own error tell.
    if (sound.device == nullptr) {
        std::cout << "OpenAL error: couldn't open device " << alcGetError(nullptr) << std::endl;
    }
    if (sound.device != nullptr) {
        sound.context = alcCreateContext(sound.device, nullptr);
        alcMakeContextCurrent(sound.context);
        // Registered after the registry exists, so it runs before the registry is destroyed.
        std::atexit(CloseAudio);
    }
    sound.openAlReady = true;
    const ALenum contextError = alGetError();
    if (contextError != AL_NO_ERROR || sound.context == nullptr) {
        std::cout << "OpenAL error: couldn't init context " << contextError << std::endl;
        sound.openAlReady = false;
    } else {
        std::cout << "OpenAL context initialized\n";
    }
}

bool SoundEmitter::AudioReady() { return Registry().openAlReady; }

void SoundEmitter::SetListener(const Vector3& where) {
    alListener3f(AL_POSITION, where.x, where.y, where.z);
    ClearAlError();
}

void SoundEmitter::SetVolume(float gain) {
    alListenerf(AL_GAIN, gain);
    ClearAlError();
}

void SoundEmitter::SetTimeFactor(float factor) {
    SoundRegistry& sound = Registry();
    if (factor == sound.currentTimeFactor) return;
    sound.currentTimeFactor = factor;
    const float pitch = PitchFor(factor);
    for (ALuint name : sound.allSources) {
        alSourcef(name, AL_PITCH, pitch);
        ClearAlError();
    }
}

void SoundEmitter::ReleaseAll() {
    SoundRegistry& sound = Registry();
    for (ALuint name : sound.allSources) {
        alSourceStop(name);
        alSourcei(name, AL_BUFFER, 0);
        alDeleteSources(1, &name);
        ClearAlError();
    }
    for (ALuint buffer : sound.cacheBuffers) {
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        ClearAlError();
    }
    sound.cachePaths.clear();
    sound.cacheBuffers.clear();
    sound.allSources.clear();
}

int SoundEmitter::CachedBufferCount() { return static_cast<int>(Registry().cacheBuffers.size()); }
int SoundEmitter::SourceCount() { return static_cast<int>(Registry().allSources.size()); }

unsigned int SoundEmitter::CachedBuffer(int cacheIndex) {
    const SoundRegistry& sound = Registry();
    if (cacheIndex < 0 || cacheIndex >= static_cast<int>(sound.cacheBuffers.size())) return 0;
    return sound.cacheBuffers[static_cast<std::size_t>(cacheIndex)];
}

int SoundEmitter::AddSound(const std::string& path, const std::string& name) {
    SoundRegistry& sound = Registry();
    if (!sourcesCreated) {
        alGenSources(1, &source);
        ClearAlError();
        alGenSources(1, &loopSource);
        ClearAlError();
        alSourcei(loopSource, AL_LOOPING, AL_TRUE);
        ClearAlError();
        // Sources made while the world is slowed join it at once, not at the next change.
        SetPitch(PitchFor(sound.currentTimeFactor));
        // Without a context nothing was generated; keep the registry free of dead names.
        if (source != 0) sound.allSources.push_back(source);
        if (loopSource != 0) sound.allSources.push_back(loopSource);
        sourcesCreated = true;
    }
    soundNames.push_back(name);
    soundFiles.push_back(path);
    for (std::size_t k = 0; k < sound.cachePaths.size(); ++k) {
        if (sound.cachePaths[k] == path) {
            soundIndices.push_back(static_cast<int>(k));
            return static_cast<int>(k);
        }
    }
    if (!sound.alutReady) {
        if (!alutInitWithoutContext(nullptr, nullptr)) std::cout << "couldn't initialize ALUT\n";
        sound.alutReady = true;
    }
    const ALuint buffer = LoadBuffer(path);
    const int k = static_cast<int>(sound.cachePaths.size());
    sound.cachePaths.push_back(path);
    sound.cacheBuffers.push_back(buffer);
    soundIndices.push_back(k);
    return k;
}

void SoundEmitter::Play(int index, bool loop) {
    if (index < 0 || index >= SoundCount()) return;
    const ALuint buffer = CachedBuffer(soundIndices[static_cast<std::size_t>(index)]);
    if (loop) {
        std::cout << soundNames[static_cast<std::size_t>(index)] << ' ' << index << std::endl;
        alSourceStop(loopSource);
        alSourcei(loopSource, AL_BUFFER, static_cast<ALint>(buffer));
        ClearAlError();
        alSourcePlay(loopSource);
    } else {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        ClearAlError();
        alSourcePlay(source);
    }
    ClearAlError();
}

void SoundEmitter::StopSound() {
    alSourceStop(source);
    ClearAlError();
}

void SoundEmitter::StopLoop() {
    alSourceStop(loopSource);
    ClearAlError();
}

void SoundEmitter::PauseLoop() {
    alSourcePause(loopSource);
    ClearAlError();
}

void SoundEmitter::ResumeLoop() {
    alSourcePlay(loopSource);
    ClearAlError();
    alSourcei(loopSource, AL_LOOPING, AL_TRUE);
    ClearAlError();
}

int SoundEmitter::SourceState(unsigned int name) {
    stateScratch = AL_INITIAL;
    alGetSourcei(name, AL_SOURCE_STATE, &stateScratch);
    ClearAlError();
    return stateScratch;
}

bool SoundEmitter::IsPlaying() { return sourcesCreated && SourceState(source) == AL_PLAYING; }
bool SoundEmitter::IsLoopPlaying() { return sourcesCreated && SourceState(loopSource) == AL_PLAYING; }
bool SoundEmitter::IsLoopPaused() { return sourcesCreated && SourceState(loopSource) == AL_PAUSED; }

void SoundEmitter::SetPosition(const Vector3& where) {
    position = where;
    if (!sourcesCreated) return;
    alSource3f(source, AL_POSITION, where.x, where.y, where.z);
    ClearAlError();
    alSource3f(loopSource, AL_POSITION, where.x, where.y, where.z);
    ClearAlError();
}

void SoundEmitter::SetPitch(float pitch) {
    alSourcef(source, AL_PITCH, pitch);
    ClearAlError();
    alSourcef(loopSource, AL_PITCH, pitch);
    ClearAlError();
}

void SoundEmitter::SetMaxGain(float gain) {
    alSourcef(source, AL_MAX_GAIN, gain);
    ClearAlError();
    alSourcef(loopSource, AL_MAX_GAIN, gain);
    ClearAlError();
}
