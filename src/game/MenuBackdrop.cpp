// SPDX-License-Identifier: GPL-3.0-or-later
// The menu backdrop: one textured model in front of the menu camera.
#include "game/GameMenu.h"

#include "input/Camera.h"
#include "render/ModelDrawing.h"

namespace {
constexpr const char* kBackdropTexture = "Data/Textures/bg.jpg";
constexpr const char* kBackdropModel = "Data/Models/Static/bg.md2";
constexpr float kBackdropScale = 0.05f;
}  // namespace

void GameMenu::LoadBackdrop() {
    // Missing files leave an empty texture and an unloaded model: the screens stay plain white.
    backgroundTexture = std::make_unique<Texture>(kBackdropTexture);
    backgroundTexture->Load();
    backgroundModel = std::make_unique<MD2Loader>();
    backgroundModel->SetStatic(true);
    backgroundModel->Load(kBackdropModel, false);
    backgroundObject = std::make_unique<SceneObject>();
    backgroundObject->isWorld = true;
}

void GameMenu::PlaceBackdrop() {
    SceneObject& backdrop = *backgroundObject;
    backdrop.model = backgroundModel.get();
    backdrop.texture = backgroundTexture.get();
    const Vector3 eye = camera->GetPosition();
    backdrop.position = Vector3(eye.x, eye.y - 0.45f, eye.z - 1.0f);
    backdrop.previousPosition = backdrop.position;
    backdrop.scale = kBackdropScale;
    backdrop.animation.CopySets(backgroundModel->AnimationSets());
}

void GameMenu::DrawBackdrop() { Draw(*backgroundObject, 0.0); }
