// An object's sounds: the (file, name) pairs its model-info file gives, numbered in that
// order, and the position its sources stand at. Playback through OpenAL is added on top of
// this record; until then it only keeps the list and follows the object.
#pragma once

#include <string>
#include <vector>

#include "render/Vector3.h"

class SoundEmitter {
public:
    // Appends a sound; returns its number in this object's list (the first is 0).
    int AddSound(const std::string& path, const std::string& name);
    int SoundCount() const { return static_cast<int>(soundFiles.size()); }
    const std::string& SoundFile(int index) const { return soundFiles[static_cast<std::size_t>(index)]; }
    const std::string& SoundName(int index) const { return soundNames[static_cast<std::size_t>(index)]; }

    // Moves the sources to `where`; the object draw calls it at its end.
    void SetPosition(const Vector3& where) { position = where; }
    const Vector3& Position() const { return position; }

private:
    std::vector<std::string> soundFiles;
    std::vector<std::string> soundNames;
    Vector3 position;
};
