/*
 * Builds a centred row of video tiles, wiring each tile's image, silent player and button to its
 * MoreGamesVideo component. The components are returned in order from left to right; the objects
 * themselves are made in the scene under the parent.
 */
#include "toolkit/MoreGames/MoreGamesTiles.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/video/VideoPlayer.h"
#include "toolkit/MoreGames/MoreGamesVideo.h"

namespace Talbrook::MoreGames {

std::vector<MoreGamesVideo*> BuildMoreGamesTiles(engine::Scene& scene, engine::GameObject& parent,
                                                 const std::string& prefix, int count,
                                                 engine::Vector2 centre, engine::Vector2 tileSize,
                                                 float gap) {
    std::vector<MoreGamesVideo*> tiles;
    // Three tiles 300 wide with a gap of 40 span 980. Around centre 0 the row starts at -490, so
    // the tile centres are -340, 0 and 340.
    const float span = static_cast<float>(count) * tileSize.x + static_cast<float>(count - 1) * gap;
    for (int i = 0; i < count; ++i) {
        const float x =
            centre.x - span / 2.0f + tileSize.x / 2.0f + static_cast<float>(i) * (tileSize.x + gap);
        engine::GameObject& tile = scene.CreateObject(prefix + std::to_string(i), &parent);
        tile.AddComponent<engine::UIRect>().Place(engine::AnchorPreset::Center, {x, centre.y},
                                                  tileSize);
        auto& image = tile.AddComponent<engine::Image>();
        image.color = {0.02f, 0.02f, 0.05f, 1.0f};
        image.raycastTarget = true;
        auto& player = tile.AddComponent<engine::VideoPlayer>();
        player.playOnAwake = false;
        player.audioOutput = false;
        auto& video = tile.AddComponent<MoreGamesVideo>();
        video.m_VideoPlayer = &player;
        video.m_RawImage = &image;
        // The listener holds a reference to a component on the same object as the button, so it
        // needs no owner of its own.
        tile.AddComponent<engine::Button>().onClick.AddListener([&video] { video.OpenURL(); });
        tiles.push_back(&video);
    }
    return tiles;
}

}  // namespace Talbrook::MoreGames
