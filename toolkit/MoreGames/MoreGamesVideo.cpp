/*
 * Borrows a catalogue entry while the tile is enabled and plays its clip once the player is
 * prepared. Enabling starts a coroutine that draws the entry and sets up the player; disabling
 * undoes both and gives the entry back.
 */
#include "toolkit/MoreGames/MoreGamesVideo.h"

#include "platform/routine/Waits.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoPlayer.h"
#include "toolkit/MoreGames/MoreGamesData.h"

namespace Talbrook::MoreGames {

std::string MoreGamesVideo::GameName() const {
    return m_VideoInfo ? m_VideoInfo->GameName() : std::string();
}

void MoreGamesVideo::OnEnable() {
    m_Request = StartCoroutine(RequestVideo());
}

engine::Routine MoreGamesVideo::RequestVideo() {
    m_VideoInfo = MoreGamesData::GetUniqueVideoInfo();
    if (!m_VideoInfo || !m_VideoPlayer) {
        co_return;
    }
    m_VideoPlayer->clip = m_VideoInfo->Clip();
    m_VideoPlayer->clipLength = m_VideoInfo->m_ClipLength;
    m_VideoPlayer->audioOutput = false;
    m_VideoPlayer->aspectRatio = engine::VideoAspectRatio::NoScaling;
    m_VideoPlayer->isLooping = true;
    m_VideoPlayer->Prepare();
    // Preparation may span several frames; the image is attached only afterwards.
    while (!m_VideoPlayer->IsPrepared()) {
        co_await engine::NextFrame();
    }
    m_VideoPlayer->targetImage = m_RawImage;
    m_VideoPlayer->Play();
}

void MoreGamesVideo::OnDisable() {
    // Stopped first, so a request still waiting for preparation cannot resume and start the player
    // again.
    StopAllCoroutines();
    if (m_VideoPlayer) {
        m_VideoPlayer->Stop();
        m_VideoPlayer->clip.clear();
        m_VideoPlayer->targetImage = nullptr;
    }
    // The entry is released before the pointer is cleared; an idle tile passes null, which
    // RemoveVideo ignores.
    MoreGamesData::RemoveVideo(m_VideoInfo);
    m_VideoInfo = nullptr;
}

void MoreGamesVideo::OnDestroy() {
    MoreGamesData::ClearVideos();
}

void MoreGamesVideo::OpenURL() {
    if (!m_VideoInfo || m_VideoInfo->URL().Android().empty()) {
        return;
    }
    engine::Services::Links().OpenURL(m_VideoInfo->URL().Android());
}

}  // namespace Talbrook::MoreGames
