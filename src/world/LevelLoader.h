// SPDX-License-Identifier: GPL-3.0-or-later
// The content of one level: reads level files, model lists, texture lists and model-info files
// into ModelInfo records, turns records into placed objects with shared textures and models,
// owns all of them, and writes the placed objects back as a level file.
//
// Ownership: the loader owns every object, texture and model in its lists and frees them in
// FreeContents (and its destructor). The object lists hold non-owning pointers into that set;
// a pointer stays valid until FreeContents, or until the editor removes the object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ComponentLog.h"
#include "world/ModelInfo.h"
#include "world/SceneObject.h"

class Camera;
class ForceObject;

// Where LoadFile puts finished blocks; any other value reads the file but keeps no block.
enum class ListKind : std::int16_t { Level = 0, TextureList = 1, ModelList = 2 };

class LevelLoader {
public:
    LevelLoader();
    ~LevelLoader();
    LevelLoader(const LevelLoader&) = delete;
    LevelLoader& operator=(const LevelLoader&) = delete;

    // Starts the loader over for a new level: ids count from 1 again, the block reader is
    // outside any block, `camera` supplies ISPLAYER positions and new objects' up vectors,
    // and the level file name is cleared. Loaded records and objects are kept.
    void Reset(Camera* camera);

    // --- Reading ---------------------------------------------------------------------------

    // Reads a block file line by line into the list of `kind`. Any file but the two list
    // files becomes the level file name that SaveLevel writes to. A file that cannot be
    // opened is reported in "error.txt" and on standard output; false, lists unchanged.
    // A file that ends inside a block drops that unfinished block (reported on standard
    // output), so it cannot run on into the next file read.
    bool LoadFile(const std::string& fileName, ListKind kind);
    // One line of a block file: START opens a block with default values, a line beginning
    // with END closes it and appends the record, other lines go through the key chain. An
    // unmatched or overlong line inside a block prints "LoadLevel - LoadLogic: Unknown cmd".
    void ProcessLine(const std::string& line, ListKind kind);
    // Fills the record being read from the defaults of `modelFile` (its "<modelFile>.ini"),
    // every field except type name, instance name, model file, position, player flag and
    // transparency. Each model-info file is read once and cached under the MODEL= value it
    // contains. A file that cannot be opened gives the entry defaults and a line on standard
    // output.
    void LoadModelInfo(const std::string& modelFile);

    // --- Level files -----------------------------------------------------------------------

    // Writes every object in `allObjects`, in order, to the level file name (when empty, it
    // becomes "Data/Level/newmap_<newMapNumber>.txt"). The new file replaces the old one only
    // once it is complete, so a failed save leaves the previous file whole; a failure is
    // reported in "error.txt" and returns false.
    bool SaveLevel();
    // The text SaveLevel writes for the objects as they are now.
    std::string LevelText() const;
    // The file SaveLevel writes to: the level file name, or the numbered new map when empty.
    std::string LevelFileToSave() const;
    void SetLevelFileName(const std::string& name) { levelFileName = name; }
    const std::string& LevelFileName() const { return levelFileName; }
    int NewMapNumber() const { return newMapNumber; }

    // --- Objects ---------------------------------------------------------------------------

    // Makes one placed object from `record` (AcquireTexture, AcquireModel, BuildObject) and
    // writes `transparent` and `instanceName` back into the record. Needs a GL context.
    SceneObject* CreateObject(ModelInfo& record);
    // The texture of `record.textureFile`, loaded on first use and shared afterwards; marks
    // the record transparent when the texture has an alpha channel.
    Texture* AcquireTexture(ModelInfo& record);
    // The model of `record.modelFile`. Only the record that first loads a model applies the
    // model-level keys (MROT=, USEGL, FPS=, colours, ISWORLD); later records share it as is.
    MD2Loader* AcquireModel(ModelInfo& record);
    // Builds the object of the record's kind from the latest texture and model, fills in id,
    // instance name and creature kind, and files it in the object lists.
    SceneObject* BuildObject(ModelInfo& record);
    // Linear search from the front for an exact match; the index (or -1) is kept in
    // lastFoundIndex.
    bool FindName(const std::vector<std::string>& names, const std::string& name);
    int ObjectCounter() const { return objectCounter; }

    // Deletes every object, model and texture and empties all lists (the level unload).
    void FreeContents();

    // Read-only view of the reader state.
    bool InsideBlock() const { return insideBlock; }
    int ChainStep() const { return chainStep; }
    const std::vector<ModelInfo>& ModelInfoCache() const { return modelInfoCache; }

    static constexpr const char* kModelListFile = "Data/Models/md2list.txt";
    static constexpr const char* kTextureListFile = "Data/Textures/texlist.txt";
    static constexpr const char* kUnknownLineMessage = "LoadLevel - LoadLogic: Unknown cmd";

    // Records read by LoadFile, in file order.
    std::vector<ModelInfo> levelRecords;
    std::vector<ModelInfo> textureListRecords;
    std::vector<ModelInfo> modelListRecords;

    // Texture and model libraries: parallel lists of file name and loaded object.
    std::vector<std::string> textureNames;
    std::vector<Texture*> textures;
    std::vector<std::string> modelNames;
    std::vector<MD2Loader*> models;
    // Files of the two libraries that could not be loaded (their objects show nothing), each
    // once, in the order they were tried.
    std::vector<std::string> unloadedFiles;

    // Object lists (non-owning). allObjects is creation order: the editor's object menu,
    // SaveLevel and the mission logic use it. Element 0 of playerObjects is the player.
    std::vector<SceneObject*> playerObjects;
    std::vector<SceneObject*> staticObjects;
    std::vector<ForceObject*> forceObjects;
    std::vector<ForceObject*> worldForceObjects;
    std::vector<ForceObject*> otherForceObjects;
    std::vector<SceneObject*> worldObjects;
    std::vector<SceneObject*> otherObjects;
    std::vector<SceneObject*> allObjects;
    std::vector<SceneObject*> transparentObjects;
    std::vector<SceneObject*> opaqueObjects;
    // Per-frame draw lists: emptied by the in-game frame, filled by the culler.
    std::vector<SceneObject*> visibleOpaque;
    std::vector<SceneObject*> visibleTransparent;
    std::vector<SceneObject*> effectList;

    // Results of the latest creation steps.
    Texture* latestTexture = nullptr;
    MD2Loader* latestModel = nullptr;
    SceneObject* latestObject = nullptr;
    ForceObject* latestForceObject = nullptr;

private:
    void FinishBlock(ListKind kind);
    void ReadModelInfoFile(const std::string& fileName);

    ComponentLog log{"LevelLoader", 1.0f};
    int objectCounter = 0;
    Camera* camera = nullptr;
    int lastFoundIndex = -1;

    ModelInfo currentRecord;
    bool insideBlock = false;
    int chainStep = 1;
    ModelInfo scratchRecord;
    std::vector<ModelInfo> modelInfoCache;

    std::string levelFileName;
    int newMapNumber = 0;
};
