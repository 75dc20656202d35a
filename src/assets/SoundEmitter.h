// SPDX-License-Identifier: GPL-3.0-or-later
// An object's sounds played through OpenAL: two sources standing at the object, one for
// one-shot sounds and one that loops, and the (file, name) pairs its model-info file gives,
// numbered in that order. Sound files are read once for the whole program and shared through
// a cache of buffers keyed by path.
//
// Program-wide state (the device, the buffer cache, every source ever created, the current
// time factor) lives behind the static operations. Without a device or context every call is
// harmless and plays nothing. Every file is checked as a WAV file (WavImage) before ALUT
// decodes it; a missing, damaged or unsupported one is reported on the standard output and
// keeps a cache entry with buffer 0, which plays nothing. After ReleaseAll an emitter's
// sources are gone: its object belongs to the unloaded level and must not play again.
#pragma once

#include <string>
#include <vector>

#include "base/Vector3.h"

class SoundEmitter {
public:
    // Opens the device and makes a context current, once per program; reports failures on
    // the standard output and carries on silently.
    static void InitAudio();
    static bool AudioReady();
    // Listener at the camera.
    static void SetListener(const Vector3& where);
    // The listener's gain: 1 full loudness, 0 silence.
    static void SetVolume(float gain);
    // Pitch of every source: 1.0 at factors 0 and 1, 0.5 at any other factor. Repeating the
    // current factor does nothing.
    static void SetTimeFactor(float factor);
    // Stops and deletes every source and cached buffer; called when a level is unloaded.
    static void ReleaseAll();
    // Sizes of the program-wide registries (cached files, live sources).
    static int CachedBufferCount();
    static int SourceCount();
    // Cached OpenAL buffer name for `cacheIndex`, or 0.
    static unsigned int CachedBuffer(int cacheIndex);

    // Creates the two sources on the first call (at the pitch of the current time factor),
    // then appends a sound; returns its cache index. A path already cached is not read again.
    int AddSound(const std::string& path, const std::string& name);
    int SoundCount() const { return static_cast<int>(soundNames.size()); }
    const std::string& SoundFile(int index) const { return soundFiles[static_cast<std::size_t>(index)]; }
    const std::string& SoundName(int index) const { return soundNames[static_cast<std::size_t>(index)]; }
    int CacheIndex(int index) const { return soundIndices[static_cast<std::size_t>(index)]; }
    // Sound numbers out of range play nothing. A loop replaces whatever loop was playing.
    void Play(int index, bool loop);
    void StopSound();
    void StopLoop();
    void PauseLoop();
    void ResumeLoop();
    bool IsPlaying();
    bool IsLoopPlaying();
    bool IsLoopPaused();
    // Moves both sources to `where`; the object draw calls it at its end.
    void SetPosition(const Vector3& where);
    const Vector3& Position() const { return position; }
    void SetPitch(float pitch);
    void SetMaxGain(float gain);
    unsigned int Source() const { return source; }
    unsigned int LoopSource() const { return loopSource; }

private:
    int SourceState(unsigned int name);

    unsigned int source = 0;
    unsigned int loopSource = 0;
    int stateScratch = 0;
    std::vector<int> soundIndices;
    std::vector<std::string> soundNames;
    std::vector<std::string> soundFiles;
    bool sourcesCreated = false;
    Vector3 position;
};
