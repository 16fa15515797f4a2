/*
 * A boot scene at build index 0 loads index 1 on its first frame.
 */
#include "menu/Preload.h"

#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"

namespace dashfall {

void Preload::Start() {
    engine::SceneManager::LoadScene(scene().BuildIndex() + 1);
}

}  // namespace dashfall
