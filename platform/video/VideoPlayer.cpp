/*
 * Runs a clip's playback clock as a small state machine: idle, preparing, prepared, playing.
 * Update feeds Advance two time steps, one that counts down the preparation and one that moves the
 * clip time. Each entry point that starts or advances playback first drops state belonging to a
 * different clip name.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VideoPlayer::ForgetIfClipChanged() {
    if (m_PreparedClip != clip && (m_Prepared || m_Preparing || m_Playing)) {
        m_Prepared = m_Preparing = m_Playing = m_PlayWhenReady = m_Paused = false;
        time = 0.0;
    }
}

void VideoPlayer::Prepare() {
    ForgetIfClipChanged();
    if (clip.empty() || IsPrepared() || IsPreparing()) {
        return;
    }
    m_PreparedClip = clip;
    m_Preparing = true;
    // Even with no delay, preparation completes in a later Advance, not inside this call.
    m_PrepareLeft = std::max(0.0f, prepareDelay);
}

void VideoPlayer::Play() {
    ForgetIfClipChanged();
    if (clip.empty()) {
        return;
    }
    m_Paused = false;
    if (IsPrepared()) {
        if (!m_Playing && !isLooping && time >= clipLength) {
            time = 0.0;  // played to the end before: play again from the start
        }
        m_Playing = true;
        return;
    }
    // Set before Prepare, which returns early when preparation is already running; Advance then
    // reads the flag when the countdown ends.
    m_PlayWhenReady = true;
    Prepare();
}

void VideoPlayer::Pause() {
    if (m_Playing || m_PlayWhenReady) {
        m_Paused = true;
    }
    m_Playing = false;
    m_PlayWhenReady = false;
}

void VideoPlayer::Stop() {
    m_Playing = m_Paused = m_PlayWhenReady = false;
    m_Prepared = m_Preparing = false;
    m_PreparedClip.clear();
    time = 0.0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !clip.empty()) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    const float playDt = timeUpdateMode == VideoTimeUpdateMode::GameTime
                             ? Time::DeltaTime()
                             : Time::UnscaledDeltaTime();
    Advance(Time::UnscaledDeltaTime(), playDt);
}

void VideoPlayer::Advance(float realDt, float playDt) {
    ForgetIfClipChanged();
    // The negated comparison also catches NaN, so a bad step counts as no time.
    if (!(realDt > 0.0f) || !std::isfinite(realDt)) {
        realDt = 0.0f;
    }
    if (!(playDt > 0.0f) || !std::isfinite(playDt)) {
        playDt = 0.0f;
    }
    if (m_Preparing) {
        m_PrepareLeft -= realDt;
        if (m_PrepareLeft <= 0.0f) {
            m_Preparing = false;
            m_Prepared = true;
            if (m_PlayWhenReady) {
                m_PlayWhenReady = false;
                m_Playing = true;
            }
            // Invoked after the flags are settled, so a listener may call Pause or Stop and have
            // it hold.
            prepareCompleted.Invoke(*this);
        }
        return;  // playback starts on the next update
    }
    if (!IsPlaying()) {
        return;
    }
    time += static_cast<double>(playDt) * std::max(0.0f, playbackSpeed);
    const double length = std::max(0.0f, clipLength);
    if (time < length) {
        return;
    }
    if (isLooping) {
        // One notice per update, however short the clip.
        time = length > 0.0 ? std::fmod(time, length) : 0.0;
    } else {
        time = length;
        m_Playing = false;
    }
    loopPointReached.Invoke(*this);
}

}  // namespace engine
