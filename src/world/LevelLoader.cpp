// SPDX-License-Identifier: GPL-3.0-or-later
// LevelLoader: lifecycle and the readers of block files and model-info files.
#include "world/LevelLoader.h"

#include <fstream>
#include <iostream>

#include "input/Camera.h"
#include "world/ContentText.h"
#include "world/KeyChain.h"

LevelLoader::LevelLoader() = default;

LevelLoader::~LevelLoader() { FreeContents(); }

// Puts the parser between blocks with the chain at its start; the record lists and the model-info
// cache are kept.
void LevelLoader::Reset(Camera* newCamera) {
    objectCounter = 0;
    insideBlock = false;
    chainStep = kChainStart;
    camera = newCamera;
    levelFileName.clear();
    newMapNumber = 0;
}

bool LevelLoader::LoadFile(const std::string& fileName, ListKind kind) {
    // Loading the model or texture list leaves levelFileName naming the last level file loaded.
    if (fileName != kModelListFile && fileName != kTextureListFile) levelFileName = fileName;

    std::ifstream file;
    if (!OpenContentFile(file, fileName)) {
        log.buffer << "LevelLoader" << ": Couldn't open " << fileName << "\n";
        log.ReportError();
        return false;
    }
    std::string line;
    while (ReadContentLine(file, line)) ProcessLine(line, kind);

    // The unfinished record is not stored, and the state is reset so the next file starts outside
    // a block.
    if (insideBlock) {
        std::cout << "LevelLoader: " << fileName << " ends inside a block; block dropped"
                  << std::endl;
        insideBlock = false;
        chainStep = kChainStart;
    }
    return true;
}

void LevelLoader::ProcessLine(const std::string& line, ListKind kind) {
    if (!insideBlock) {
        // Outside a block only a START line counts; everything else is skipped without a message.
        if (!IsOverlong(line) && StartsWith(line, "START")) {
            currentRecord = ApplyDefaults(currentRecord);
            insideBlock = true;
        }
        return;
    }
    // An overlong line is never applied and ends in the unknown-line message.
    if (!IsOverlong(line)) {
        // END is tested before the chain and as a prefix, so it closes the block at any step.
        if (StartsWith(line, "END")) {
            FinishBlock(kind);
            return;
        }
        // Without a camera, ISPLAYER places the record at a default-constructed Vector3.
        const Vector3 cameraPosition = camera != nullptr ? camera->GetPosition() : Vector3();
        const int matched =
            ApplyChainLine(currentRecord, line, chainStep, ChainFile::Block, cameraPosition);
        // Model info is loaded as soon as MODEL= matches, so block lines after it override
        // model-info values.
        if (matched == kModelStep) LoadModelInfo(currentRecord.modelFile);
        if (matched != 0) return;
    }
    std::cout << kUnknownLineMessage << std::endl;
}

void LevelLoader::FinishBlock(ListKind kind) {
    insideBlock = false;
    switch (kind) {
        case ListKind::Level: levelRecords.push_back(currentRecord); break;
        case ListKind::TextureList: textureListRecords.push_back(currentRecord); break;
        case ListKind::ModelList: modelListRecords.push_back(currentRecord); break;
    }
    chainStep = kChainStart;
}

void LevelLoader::LoadModelInfo(const std::string& modelFile) {
    std::size_t found = 0;
    while (found < modelInfoCache.size() && modelInfoCache[found].modelFile != modelFile) ++found;

    // When the search found nothing, the new entry lands at index found; a model-info file that
    // cannot be opened is cached anyway, with whatever ApplyDefaults gave.
    if (found == modelInfoCache.size()) {
        scratchRecord = ApplyDefaults(scratchRecord);
        ReadModelInfoFile(modelFile + ".ini");
        // Cached under the file's own MODEL= value: a file that does not name its model is
        // read again whenever that model is used.
        modelInfoCache.push_back(scratchRecord);
    }

    // Only these six fields survive from the block; everything else, the NAME= value included,
    // comes from the model info.
    const ModelInfo kept = currentRecord;
    currentRecord = modelInfoCache[found];
    currentRecord.typeName = kept.typeName;
    currentRecord.instanceName = kept.instanceName;
    currentRecord.modelFile = kept.modelFile;
    currentRecord.position = kept.position;
    currentRecord.isPlayer = kept.isPlayer;
    currentRecord.transparent = kept.transparent;
}

void LevelLoader::ReadModelInfoFile(const std::string& fileName) {
    std::ifstream file;
    if (!OpenContentFile(file, fileName)) {
        std::cout << "LevelLoader: Couldn't open " << fileName << std::endl;
        return;
    }
    // A model-info file runs its own chain from NAME=, apart from the block's chainStep.
    int step = kChainStart;
    std::string line;
    while (ReadContentLine(file, line)) {
        // Unmatched and overlong lines of a model-info file are skipped without a word.
        if (IsOverlong(line)) continue;
        ApplyChainLine(scratchRecord, line, step, ChainFile::ModelInfo, Vector3());
    }
}
