// SPDX-License-Identifier: GPL-3.0-or-later
// A game state machine with the built models and textures in its scratch directory, levels and
// missions written by the test, and the game clock on a hand-driven counter: for driving the
// in-game frame through RunFrame. Needs the GL test window.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "assets/MD2Loader.h"
#include "assets/Texture.h"
#include "platform/HighResCounter.h"
#include "support/HandClockWindow.h"
#include "support/MenuTestBed.h"

// Every GL name a level holds: box and material lists, buffer objects, textures.
struct LevelGlNames {
    std::vector<GLuint> lists;
    std::vector<GLuint> buffers;
    std::vector<GLuint> textures;

    explicit LevelGlNames(const LevelLoader& level) {
        for (const SceneObject* object : level.allObjects) lists.push_back(object->boxList);
        for (const MD2Loader* model : level.models) {
            lists.push_back(model->MaterialList());
            for (int i = 0; i < 4; ++i) buffers.push_back(model->Mesh().BufferNames()[i]);
        }
        for (const Texture* texture : level.textures)
            for (int i = 0; i < 3; ++i) textures.push_back(texture->Name(i));
    }
    // How many of the names still exist in the GL.
    int Alive() const {
        int alive = 0;
        for (GLuint name : lists) alive += name != 0 && glIsList(name) ? 1 : 0;
        for (GLuint name : buffers) alive += name != 0 && glIsBuffer(name) ? 1 : 0;
        for (GLuint name : textures) alive += name != 0 && glIsTexture(name) ? 1 : 0;
        return alive;
    }
    int Count() const {
        return static_cast<int>(lists.size() + buffers.size() + textures.size());
    }
};

// One object block of a level file.
inline std::string LevelBlock(const std::string& model, const std::string& position,
                              const std::string& extra = "") {
    return "START\nMODEL=" + model + "\n" + extra + "POSITION=" + position + "\nEND\n";
}

class LevelTestBed : public MenuTestBed {
protected:
    LevelTestBed() {
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepthBefore);
        std::filesystem::create_directories("Data");
        for (const char* folder : {"Data/Models", "Data/Textures"}) {
            std::filesystem::copy(BuildDirectory() / folder, folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // A level left running is unloaded, so that its lights' pushed attributes do not stay on
    // the GL context the next test uses.
    void TearDown() override {
        if (game.State() != 6) return;
        testing::internal::CaptureStdout();
        game.SetState(0);
        testing::internal::GetCapturedStdout();
    }

    // One mission of the campaign per level file, in order, each unlocked and followed by the
    // next, asking for 40 blood, with the given light set and no briefing lines unless
    // `briefing` is set; then Init.
    void StartWithLevels(const std::vector<std::string>& levelFiles, int lightSet = -1,
                         bool briefing = false) {
        std::vector<std::pair<std::string, std::string>> missions;
        for (std::size_t i = 0; i < levelFiles.size(); ++i) {
            missions.push_back(
                {"m" + std::to_string(i) + ".txt",
                 "START\nNAME=LEVEL " + std::to_string(i) + "\nMAP=" + levelFiles[i] +
                     "\nLIGHTSET=" + std::to_string(lightSet) + "\nOBJ=BLOOD,40" +
                     "\nNEXTLEVEL=Data/Mission/m" + std::to_string(i + 1) +
                     ".txt\nCAMPAIGN=ZUMBREL\nUNLOCKED\n" +
                     (briefing ? "BRIEFING=Bite.\n" : "") + "END\n"});
        }
        WriteMissions(missions);
        Start();
        controls.SetGameMenu(&game);
    }

    // From the main menu through the campaign list onto entry `entry`; the frame that enters
    // state 6 runs, no in-game frame yet.
    void ChooseMission(int entry = 1) {
        game.SetState(1);
        Frame();
        for (int i = 1; i < entry; ++i) game.SelectNext();
        game.Select();
        Frame();
        ASSERT_EQ(game.State(), 6);
    }

    // In-game frames until the level runs; false if it did not within `limit` frames.
    bool RunUntilLoaded(int limit = 100) {
        for (int i = 0; i < limit && !game.LevelLoaded(); ++i) Step();
        return game.LevelLoaded();
    }

    // One display frame after `seconds` of the hand-driven clock.
    void Step(double seconds = 0.02) {
        clock.Advance(seconds);
        Frame();
    }

    platform::ScopedManualCounter clock;
    HandClockWindow window;  // messages expire by `clock`
    GLint attribDepthBefore = 0;  // attribute stack depth before this test's game ran
};
