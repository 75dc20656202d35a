// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor on a running level: its pop-up menus, selecting, adding, deleting, saving,
// undo and redo, the unsaved-changes mark and the status lines, driven through the game's own
// frame, keys and menu callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorMenuEntries.h"
#include "support/GlPixels.h"
#include "support/LevelTestBed.h"
#include "assets/SoundEmitter.h"
#include "world/ForceObject.h"

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kCtrlZ = 26;

const std::string kMosquito = "Data/Models/Creatures/mosquito.md2";
const std::string kChair = "Data/Models/Furniture/chair.md2";
const std::string kWindow = "Data/Models/Rooms/window.md2";  // glass: transparent
const std::string kFan = "Data/Models/Objects/fan.md2";      // a force object

// A fan (the player, so that every edit below works on the selection), a chair, a window and
// a mosquito: four objects, one of them a force object with its box from the model-info file.
const std::string kLevel = LevelBlock(kFan, "0.5,1.2,2", "ISPLAYER\n") +
                           LevelBlock(kChair, "0,0,-2", "SCALE=1.5\n") +
                           LevelBlock(kWindow, "1,0.5,-3", "ROTONCEY=90\nFX_REFLECTION,0.6\n") +
                           LevelBlock(kMosquito, "-1,1,1");

int PaletteIndex(const std::vector<ModelInfo>& palette, const std::string& file) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i].modelFile == file || palette[i].textureFile == file) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The blocks of a level file, START to END.
std::vector<std::string> Blocks(const std::string& text) {
    std::vector<std::string> blocks;
    for (std::size_t at = text.find("START\n"); at != std::string::npos;) {
        const std::size_t next = text.find("START\n", at + 1);
        blocks.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return blocks;
}

class Editor : public LevelTestBed {
protected:
    Editor() { Menu::gameMenu = &game; }
    ~Editor() override { Menu::gameMenu = nullptr; }

    // Writes the level, lists it as the only mission and opens it from the editor list.
    void OpenInEditor(const std::string& levelText = kLevel) {
        scratch.WriteFile("Data/Level/edit.txt", levelText);
        StartWithLevels({"Data/Level/edit.txt"});
        Reopen();
    }
    void Reopen() {
        game.SetState(GameMenu::kEditorListState);
        Frame();
        game.Select();
        Frame();
        ASSERT_EQ(game.State(), GameMenu::kRunningLevelState);
        ASSERT_TRUE(game.EditorMode());
        testing::internal::CaptureStdout();
        const bool loaded = RunUntilLoaded();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        Step();
    }
    void Leave() {
        testing::internal::CaptureStdout();
        game.SetState(GameMenu::kMainMenuState);
        testing::internal::GetCapturedStdout();
    }

    void Key(unsigned char key) { controls.KeyPressed(key, 320, 240); }
    void Release(unsigned char key) { controls.KeyReleased(key, 320, 240); }
    // Holds `key` over two idle passes of `seconds` each, with a frame after each; then one
    // frame with the key up, after which the edit has settled.
    void Hold(unsigned char key, double seconds = 0.25) {
        Key(key);
        for (int i = 0; i < 2; ++i) {
            controls.Update(seconds);
            Step();
        }
        Release(key);
        Step();
        Step();
    }

    int MenuItems(int menu) {
        glutSetMenu(menu);
        return glutGet(GLUT_MENU_NUM_ITEMS);
    }

    LevelLoader& Level() { return game.Level(); }
    SceneObject* Selected() { return controls.ControlledObject(); }
};

TEST_F(Editor, MenusFollowEveryChangeAndGoWithTheEditor) {
    OpenInEditor();
    LevelLoader& level = Level();
    ASSERT_TRUE(text.EditorMenusBuilt());
    ASSERT_FALSE(level.modelListRecords.empty());
    ASSERT_FALSE(level.textureListRecords.empty());
    EXPECT_EQ(MenuItems(text.MainMenuId()), 12);
    EXPECT_EQ(MenuItems(text.ObjectMenuId()), 4);
    EXPECT_EQ(MenuItems(text.TextureMenuId()), static_cast<int>(level.textures.size()));
    EXPECT_EQ(MenuItems(text.AddObjectMenuId()), static_cast<int>(level.modelListRecords.size()));
    EXPECT_EQ(MenuItems(text.AddTextureMenuId()),
              static_cast<int>(level.textureListRecords.size()));

    // A new chair from the menu stands at the camera, is selected and is the last entry.
    camera.SetPosition(Vector3(3.0f, 0.5f, -1.0f));
    Menu::OnAddObjectMenu(PaletteIndex(level.modelListRecords, kChair));
    ASSERT_EQ(level.allObjects.size(), 5u);
    SceneObject* chair = level.allObjects.back();
    EXPECT_EQ(chair->model->Path(), kChair);
    EXPECT_FLOAT_EQ(chair->position.x, 3.0f);
    EXPECT_FLOAT_EQ(chair->position.z, -1.0f);
    EXPECT_EQ(Selected(), chair);
    EXPECT_EQ(game.SelectedObject(), 4);
    EXPECT_EQ(level.playerObjects.front(), chair);
    EXPECT_EQ(ObjectMenuEntries(level).back().label, chair->instanceName);
    EXPECT_EQ(chair->instanceName, "chair_5");
    Step();  // GLUT was inside the menu: the rebuild waits for the frame
    EXPECT_EQ(MenuItems(text.ObjectMenuId()), 5);

    const std::size_t textures = level.textures.size();
    Menu::OnAddTextureMenu(PaletteIndex(level.textureListRecords, "Data/Textures/tiles.jpg"));
    Step();
    ASSERT_EQ(level.textures.size(), textures + 1);
    EXPECT_EQ(MenuItems(text.TextureMenuId()), static_cast<int>(textures + 1));
    Menu::OnTextureMenu(static_cast<int>(textures));  // the tiles for the chair
    EXPECT_EQ(chair->texture->Path(), "Data/Textures/tiles.jpg");

    // Delete all leaves an empty level with empty object and texture submenus.
    Menu::OnMainMenu(4);
    Step();
    EXPECT_TRUE(level.allObjects.empty());
    EXPECT_TRUE(level.forceObjects.empty());
    EXPECT_TRUE(level.opaqueObjects.empty() && level.transparentObjects.empty());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(MenuItems(text.ObjectMenuId()), 0);
    EXPECT_EQ(MenuItems(text.TextureMenuId()), 0);
    EXPECT_EQ(MenuItems(text.AddObjectMenuId()), static_cast<int>(level.modelListRecords.size()));
    Key(kTab);  // nothing to select
    EXPECT_EQ(game.SelectedObject(), 0);
    Menu::OnMainMenu(1);  // nothing to delete
    EXPECT_FALSE(game.DeleteRequested());

    Leave();
    EXPECT_FALSE(text.EditorMenusBuilt());
    EXPECT_EQ(glutGetMenu(), 0);

    // The next level in the editor reads the palettes again into its own loader.
    Reopen();
    EXPECT_FALSE(Level().modelListRecords.empty());
    EXPECT_EQ(MenuItems(text.AddObjectMenuId()),
              static_cast<int>(Level().modelListRecords.size()));
}

TEST_F(Editor, TabWrapsAndDeletingTheLastSelectsTheFirst) {
    OpenInEditor();
    LevelLoader& level = Level();
    EXPECT_EQ(Selected(), level.allObjects[0]);  // the file's player
    game.SelectObject(3);
    Key(kTab);
    EXPECT_EQ(game.SelectedObject(), 0);
    EXPECT_EQ(Selected(), level.allObjects[0]);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, 0.5f);  // the camera is on the object
    Key(kTab);
    EXPECT_EQ(game.SelectedObject(), 1);

    // From the menu the object goes at the end of the frame, and the next takes its place.
    SceneObject* window = level.allObjects[2];
    game.SelectObject(1);
    Menu::OnMainMenu(1);
    EXPECT_EQ(level.allObjects.size(), 4u);
    Step();
    ASSERT_EQ(level.allObjects.size(), 3u);
    EXPECT_EQ(Selected(), window);
    EXPECT_EQ(level.staticObjects.size(), 2u);

    game.SelectObject(2);
    game.DeleteSelectedObject();  // the last one
    ASSERT_EQ(level.allObjects.size(), 2u);
    EXPECT_EQ(game.SelectedObject(), 0);
    EXPECT_EQ(Selected(), level.allObjects[0]);
    EXPECT_TRUE(level.allObjects[0]->isPlayer);
    EXPECT_EQ(level.playerObjects.size(), 1u);
}

// The blocks of the saved level that carry ISPLAYER, by index.
std::vector<std::size_t> PlayerBlocks(const std::string& text) {
    std::vector<std::size_t> players;
    const std::vector<std::string> blocks = Blocks(text);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].find("ISPLAYER") != std::string::npos) players.push_back(i);
    }
    return players;
}

TEST_F(Editor, SelectingLeavesThePlayerAndOnlyMakeSelectedThePlayerMovesIt) {
    OpenInEditor();
    const std::vector<std::size_t> fan{0}, chair{1};
    game.SelectObject(1);
    game.SelectObject(3);
    ASSERT_TRUE(game.SaveMap());
    EXPECT_EQ(PlayerBlocks(scratch.ReadFile("Data/Level/edit.txt")), fan);
    EXPECT_EQ(game.Messages().MessageTexts().back(), "Map saved");

    // On purpose, from the menu's last entry: the chair alone is the player, as one step.
    game.SelectObject(1);
    Menu::OnMainMenu(5);
    EXPECT_EQ(PlayerBlocks(Level().LevelText()), chair);
    EXPECT_TRUE(game.UnsavedChanges());
    EXPECT_EQ(game.UndoSteps(), 1);
    ASSERT_TRUE(game.SaveMap());
    EXPECT_EQ(PlayerBlocks(scratch.ReadFile("Data/Level/edit.txt")), chair);
    Key(kCtrlZ);
    EXPECT_EQ(PlayerBlocks(Level().LevelText()), fan);
    Key(kCtrlY);
    EXPECT_EQ(PlayerBlocks(Level().LevelText()), chair);

    // The player deleted and brought back by undo is the player again.
    game.DeleteSelectedObject();
    EXPECT_TRUE(PlayerBlocks(Level().LevelText()).empty());
    Key(kCtrlZ);
    EXPECT_EQ(PlayerBlocks(Level().LevelText()), chair);
}

TEST_F(Editor, ALevelWithoutAPlayerStartsWithNothingSelected) {
    OpenInEditor();
    game.SelectObject(3);
    Leave();
    // The same four objects, none of them the player.
    OpenInEditor(LevelBlock(kFan, "0.5,1.2,2") + LevelBlock(kChair, "0,0,-2") +
                 LevelBlock(kWindow, "1,0.5,-3") + LevelBlock(kMosquito, "-1,1,1"));
    LevelLoader& level = Level();
    EXPECT_EQ(game.SelectedObject(), -1);
    EXPECT_EQ(Selected(), nullptr);
    const std::string before = level.LevelText();
    Menu::OnMainMenu(1);  // "Delete selected object"
    EXPECT_FALSE(game.DeleteRequested());
    Step();
    game.DeleteSelectedObject();
    game.SetSelectedTexture(0);
    EXPECT_EQ(level.LevelText(), before);
    EXPECT_FALSE(game.UnsavedChanges());

    Key(kTab);  // the first object
    EXPECT_EQ(game.SelectedObject(), 0);
    EXPECT_EQ(Selected(), level.allObjects[0]);
}

TEST_F(Editor, MenusChangeOnlyOnceNoMenuIsOpenAndTheKeysStillAct) {
    OpenInEditor();
    LevelLoader& level = Level();
    game.AddObject(PaletteIndex(level.modelListRecords, kChair));
    Step();
    ASSERT_EQ(MenuItems(text.ObjectMenuId()), 5);
    const int objectMenu = text.ObjectMenuId();

    // GLUT says a menu is open: Ctrl+Z undoes the add, but the menus wait for it to close.
    Menu::OnMenuStatus(GLUT_MENU_IN_USE, 100, 100);
    Key(kCtrlZ);
    Step();
    EXPECT_EQ(level.allObjects.size(), 4u);
    EXPECT_EQ(text.ObjectMenuId(), objectMenu);
    Menu::OnMenuStatus(GLUT_MENU_NOT_IN_USE, 100, 100);
    Step();
    EXPECT_NE(text.ObjectMenuId(), 0);
    EXPECT_EQ(MenuItems(text.ObjectMenuId()), 4);

    // Delete leaves the editor at once; its menus go once the open one has closed, and until
    // then their entries act on no level.
    ASSERT_TRUE(game.SaveMap());
    Menu::OnMenuStatus(GLUT_MENU_IN_USE, 100, 100);
    testing::internal::CaptureStdout();
    Key(kDelete);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    Frame();
    EXPECT_TRUE(text.EditorMenusBuilt());
    const std::string saved = scratch.ReadFile("Data/Level/edit.txt");
    Menu::OnMainMenu(4);  // "Delete all"
    Menu::OnMainMenu(2);  // "Save map"
    EXPECT_EQ(scratch.ReadFile("Data/Level/edit.txt"), saved);
    Menu::OnMenuStatus(GLUT_MENU_NOT_IN_USE, 100, 100);
    Frame();
    EXPECT_FALSE(text.EditorMenusBuilt());
    EXPECT_EQ(glutGetMenu(), 0);
}

// The editor with the game's sounds and the sound device open.
class EditorWithSound : public Editor {
protected:
    EditorWithSound() {
        std::filesystem::copy(BuildDirectory() / "Data/Sounds", "Data/Sounds",
                              std::filesystem::copy_options::recursive);
    }
    void SetUp() override {
        SoundEmitter::InitAudio();
        ASSERT_TRUE(SoundEmitter::AudioReady()) << "no OpenAL device";
    }
};

TEST_F(EditorWithSound, DeletingSilencesTheObjectAndUndoBringsItsSoundBack) {
    OpenInEditor();
    LevelLoader& level = Level();
    SceneObject* mosquito = level.allObjects[3];
    game.SelectObject(3);
    // Down to walking and up again: the mosquito takes off with its buzz; 4 back to editing.
    Key(' ');
    Key(' ');
    Key('4');
    Step();
    ASSERT_TRUE(mosquito->sounds.IsLoopPlaying());

    game.DeleteSelectedObject();
    EXPECT_FALSE(mosquito->sounds.IsLoopPlaying());
    EXPECT_FALSE(mosquito->sounds.IsPlaying());
    Step();
    EXPECT_FALSE(mosquito->sounds.IsLoopPlaying());
    Key(kCtrlZ);
    EXPECT_TRUE(mosquito->sounds.IsLoopPlaying());
    Key(kCtrlY);
    EXPECT_FALSE(mosquito->sounds.IsLoopPlaying());
}

TEST_F(Editor, FilesThatCannotBeLoadedAreNamedWhenTheLevelOpens) {
    OpenInEditor(LevelBlock(kFan, "0,0,0", "TEXTURE=Data/Textures/nowhere.png\nISPLAYER\n") +
                 LevelBlock("Data/Models/Furniture/nothing.md2", "1,0,0") +
                 LevelBlock(kChair, "2,0,0"));
    EXPECT_EQ(Level().allObjects.size(), 3u);
    const auto& shown = game.Messages().MessageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(),
              "Not loaded: Data/Textures/nowhere.png, Data/Models/Furniture/nothing.md2");
}

TEST_F(Editor, EveryEditUndoesBackToTheLoadedLevelAndRedoes) {
    OpenInEditor();
    LevelLoader& level = Level();
    auto* fan = static_cast<ForceObject*>(Selected());
    ASSERT_TRUE(fan->isForceObject);
    const int chairRecord = PaletteIndex(level.modelListRecords, kChair);

    struct Edit {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Edit> edits = {
        {"move", [&] { Hold('d'); }},
        {"turn", [&] { Key('E'); Step(); Step(); }},
        {"turn held", [&] { Hold('q'); }},
        {"scale", [&] { Hold('R'); }},
        {"force box", [&] { Hold('u'); }},
        {"texture", [&] { game.SetSelectedTexture(1); }},
        {"add", [&] { game.AddObject(chairRecord); }},
        {"delete", [&] { game.DeleteSelectedObject(); }},
        {"delete all", [&] { game.DeleteAllObjects(); }},
    };
    std::vector<std::string> texts{level.LevelText()};
    for (const Edit& edit : edits) {
        edit.make();
        texts.push_back(level.LevelText());
        EXPECT_NE(texts.back(), texts[texts.size() - 2]) << edit.what << " changed nothing";
        EXPECT_EQ(game.UndoSteps(), static_cast<int>(texts.size()) - 1) << edit.what;
        EXPECT_TRUE(game.UnsavedChanges()) << edit.what;
    }

    for (std::size_t i = edits.size(); i > 0; --i) {
        Key(kCtrlZ);
        Step();
        EXPECT_EQ(level.LevelText(), texts[i - 1]) << "undo " << edits[i - 1].what;
    }
    EXPECT_FALSE(game.UnsavedChanges());
    EXPECT_EQ(Selected(), fan);
    EXPECT_FLOAT_EQ(camera.GetPosition().x, fan->position.x);  // it is still at the camera
    Key(kCtrlZ);  // nothing more to undo
    EXPECT_EQ(level.LevelText(), texts[0]);

    for (std::size_t i = 1; i <= edits.size(); ++i) {
        Key(kCtrlY);
        Step();
        EXPECT_EQ(level.LevelText(), texts[i]) << "redo " << edits[i - 1].what;
    }
    EXPECT_TRUE(level.allObjects.empty());

    // Undo after an add removes the object, redo brings back the very same object.
    Key(kCtrlZ);  // delete all
    Key(kCtrlZ);  // delete: the added chair is back
    const SceneObject* added = level.allObjects.back();
    ASSERT_EQ(level.allObjects.size(), 5u);
    Key(kCtrlZ);
    EXPECT_EQ(level.allObjects.size(), 4u);
    EXPECT_EQ(std::count(level.allObjects.begin(), level.allObjects.end(), added), 0);
    Step();
    EXPECT_EQ(MenuItems(text.ObjectMenuId()), 4);
    Key(kCtrlY);
    ASSERT_EQ(level.allObjects.size(), 5u);
    EXPECT_EQ(level.allObjects.back(), added);
    EXPECT_EQ(Selected(), added);

    // A new edit after an undo drops what could have been redone.
    Key(kCtrlZ);
    Hold('r');
    EXPECT_EQ(game.RedoSteps(), 0);
}

TEST_F(Editor, UnsavedChangesNeedASecondDeleteToLeave) {
    OpenInEditor();
    EXPECT_FALSE(game.UnsavedChanges());
    Hold('w');
    EXPECT_TRUE(game.UnsavedChanges());

    Key(kDelete);
    Step();
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState) << "the first Delete only warns";
    EXPECT_EQ(game.Messages().MessageTexts().back(),
              "Unsaved changes! Press Delete again to leave without saving");
    Step(4.0);  // too late for the second press
    Key(kDelete);
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState);
    Step(2.5);
    testing::internal::CaptureStdout();
    Key(kDelete);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    EXPECT_FALSE(text.EditorMenusBuilt());

    // The pause overlay's MAIN MENU follows the same rule; a Delete warning does not count
    // for it.
    Reopen();
    Hold('w');
    Key(kDelete);
    Key('p');
    Step();
    ASSERT_TRUE(controls.paused);
    game.SelectPrevious();  // MAIN MENU
    game.Select();
    Step();
    EXPECT_EQ(game.State(), GameMenu::kRunningLevelState) << "the first MAIN MENU only warns";
    EXPECT_EQ(game.Messages().MessageTexts().back(),
              "Unsaved changes! Choose MAIN MENU again to leave without saving");
    EXPECT_EQ(game.SelectedItem(), 0) << "the cursor stays on MAIN MENU";
    game.Select();
    testing::internal::CaptureStdout();
    Step();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);

    // Saved, or undone back to the file: one Delete leaves.
    Reopen();
    Hold('w');
    ASSERT_TRUE(game.SaveMap());
    EXPECT_FALSE(game.UnsavedChanges());
    testing::internal::CaptureStdout();
    Key(kDelete);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
    Reopen();
    Hold('s');
    Key(kCtrlZ);
    EXPECT_FALSE(game.UnsavedChanges());
    testing::internal::CaptureStdout();
    Key(kDelete);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.State(), GameMenu::kMainMenuState);
}

TEST_F(Editor, SavedLevelRoundTripsByteForByte) {
    OpenInEditor();
    Hold('u');  // a box edited by hand next to the model-info's own
    game.AddObject(PaletteIndex(Level().modelListRecords, kFan));
    Key('E');
    Hold('d');
    ASSERT_TRUE(game.SaveMap());
    const std::string first = scratch.ReadFile("Data/Level/edit.txt");
    ASSERT_EQ(Blocks(first).size(), 5u);
    EXPECT_NE(first.find("FX_REFLECTION,0.6"), std::string::npos);
    EXPECT_NE(first.find("ROTONCEY=90"), std::string::npos);
    Leave();

    Reopen();
    EXPECT_FALSE(game.UnsavedChanges());
    EXPECT_EQ(Level().LevelText(), first);
    ASSERT_TRUE(game.SaveMap());
    EXPECT_EQ(scratch.ReadFile("Data/Level/edit.txt"), first);
}

TEST_F(Editor, SaveAsNewMapAddsAMissionAndClearsTheMark) {
    OpenInEditor();
    Hold('w');
    ASSERT_TRUE(game.SaveNewMap());
    EXPECT_FALSE(game.UnsavedChanges());
    ASSERT_EQ(game.Missions().Missions().size(), 2u);
    EXPECT_EQ(game.Missions().Missions().back().name, "NEW MAP 2");
    EXPECT_EQ(scratch.ReadFile("Data/Level/newmap_2.txt"), Level().LevelText());
    Hold('w');
    ASSERT_TRUE(game.SaveMap());  // "Save map" now writes the new level
    EXPECT_EQ(scratch.ReadFile("Data/Level/newmap_2.txt"), Level().LevelText());
    EXPECT_NE(scratch.ReadFile("Data/Level/edit.txt"), Level().LevelText());
}

TEST_F(Editor, StatusLinesAsDrawn) {
    OpenInEditor();
    Key('R');
    controls.Update(0.5);  // scale 1.5
    Release('R');
    Step();
    Step();
    const SceneObject& fan = *Selected();
    const std::vector<std::pair<float, std::string>> expected = {
        {60, "Selected Object: " + fan.instanceName},
        {75, "Selected Texture: Data/Textures/furniture.jpg"},
        {90, "Rotation(Model/Unqiue): -90 / 0"},
        {105, "Scale: 1.5"},
        {135, "Cam Distance: 10"},
        {150, "Pers Angle: 45"},
        {165, "Forces/Bullettime Enabled: off / off"},
        {180, "Rendered Objects: " + std::to_string(game.RenderedObjects()) + " / 4"},
        {195, "Control Mode: EDITOR"},
        {210, "Object Position: 0.5 / 1.2 / 2"},
        {225, "Cam Position: 0.5 / 1.2 / 2"},
        {240, "Unsaved Changes: yes"},
        {255, "Undo/Redo (Ctrl+Z/Ctrl+Y): 1 / 0"},
    };
    const auto drawn = [this](std::function<void()> draw) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        Draw(draw);
        return FrameCapture();
    };
    const FrameCapture shown = drawn([this] { game.DrawEditorStatus(); });
    Menu reference(GLUT_BITMAP_HELVETICA_12);
    const FrameCapture wanted = drawn([&] {
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 1.0f, 1.0f);
        for (const auto& [y, line] : expected) reference.DrawText(60.0f, y, line, false);
    });
    const Rgb black{0, 0, 0};
    ASSERT_GT(wanted.Ink(black, 40, 270).pixels, 1000);
    for (int y = 0; y < wanted.Height(); ++y) {
        for (int x = 0; x < wanted.Width(); ++x) {
            ASSERT_EQ(shown.At(x, y), wanted.At(x, y)) << "at " << x << ", " << y;
        }
    }
}

}  // namespace
