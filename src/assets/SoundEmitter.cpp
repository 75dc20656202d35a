// The sound list of an object.
#include "assets/SoundEmitter.h"

int SoundEmitter::AddSound(const std::string& path, const std::string& name) {
    soundFiles.push_back(path);
    soundNames.push_back(name);
    return static_cast<int>(soundFiles.size()) - 1;
}
