#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Image;
class VideoPlayer;
}  // namespace engine

namespace Talbrook::MoreGames {

struct MoreGamesVideoInfo;

/// A cross-promotion tile: while enabled it plays, looping and silent, the clip of a
/// catalogue entry that no other tile shows; its button opens that game's store page.
class MoreGamesVideo : public engine::Component {
public:
    /// The tile's player and the image it plays into (scene).
    engine::VideoPlayer* m_VideoPlayer = nullptr;
    engine::Image* m_RawImage = nullptr;

    /// The entry shown, or null while idle.
    const MoreGamesVideoInfo* VideoInfo() const { return m_VideoInfo; }
    /// The entry's name; empty while idle.
    std::string GameName() const;

    /// Opens the entry's Android store link, unless the tile is idle or the link empty.
    void OpenURL();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RequestVideo();

    const MoreGamesVideoInfo* m_VideoInfo = nullptr;
    engine::RoutineHandle m_Request;
};

}  // namespace Talbrook::MoreGames
