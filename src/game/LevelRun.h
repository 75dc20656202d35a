// SPDX-License-Identifier: GPL-3.0-or-later
// What lives from a level's loading to its unload, in one record: GameMenu resets it whole
// when the level goes, so nothing of one level reaches the next.
#pragma once

#include <memory>
#include <string>

#include "assets/Lights.h"
#include "assets/SoundEmitter.h"
#include "game/GhostPath.h"
#include "game/Menu.h"
#include "render/ScreenEffects.h"
#include "render/ScreenFlash.h"
#include "world/LevelLoader.h"

struct LevelRun {
    static constexpr const char* kDefaultLevelFile = "Data/Level/newmap.txt";

    // Loading: the file read once, then one object per frame.
    std::unique_ptr<LevelLoader> level = std::make_unique<LevelLoader>();
    std::string levelFile = kDefaultLevelFile;
    bool loadStarted = false;
    bool levelLoaded = false;
    int objectsToCreate = 0;
    int objectsCreated = 0;
    bool levelFrameSeen = false;
    float loadProgress = 0.0f;

    // Made at level start.
    std::unique_ptr<Menu> helpText;    // GLUT_BITMAP_HELVETICA_12
    std::unique_ptr<Menu> editorText;  // GLUT_BITMAP_HELVETICA_12, in the editor only
    std::unique_ptr<Lights> lightSet;
    std::unique_ptr<SoundEmitter> statusSounds;
    std::unique_ptr<ScreenEffects> effects;

    // The mission's course and its overlays.
    int missionResult = -1;
    bool briefingActive = false;
    bool gameOverShown = false;
    bool levelDoneShown = false;
    bool hasNextLevel = false;
    double zozudezeTimeUsed = 0.0;
    double zozudezeTimeLimit = 8.0;
    bool hurryShown = false;
    ScreenFlashRequest screenFlash;
    // The mission clock: play time after the briefing, without pauses or the time after the
    // verdict; a win faster than the kept best run shows it as the new best.
    double missionSeconds = 0.0;
    double newBestSeconds = -1.0;
    // The best run's path the ghost flies, empty without one.
    GhostPath ghostPath;

    // The editor's selection and the requests it makes for the end of the frame.
    int selectedObject = -1;  // -1: none (a level without a player selects nothing)
    bool deleteRequested = false;
    // The selection or the objects changed: the collision models are built again before the
    // next collision step.
    bool collisionStale = false;
};
