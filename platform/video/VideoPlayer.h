#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/UIEvent.h"

#include <string>

namespace engine {

class Image;

enum class VideoAspectRatio { NoScaling, FitInside, FitOutside, Stretch };
enum class VideoTimeUpdateMode {
    GameTime,          ///< plays slower in slow motion, stops when the game is paused
    UnscaledGameTime,  ///< plays on real time
};

/// Plays a named clip of clipLength seconds into an interface image (the renderer
/// draws frame `time` of `clip` into targetImage's rect). Preparing takes prepareDelay
/// seconds of real time, like a decoder warming up; Play on an unprepared player
/// prepares first and starts when ready. Changing `clip` unprepares it. The end of the
/// clip tells loopPointReached and, unless looping, stops playback at the end.
class VideoPlayer : public Component {
public:
    std::string clip;         ///< empty: nothing to play
    float clipLength = 0.0f;  ///< seconds
    bool isLooping = false;
    bool playOnAwake = true;  ///< plays whenever the object becomes active
    bool audioOutput = true;
    float playbackSpeed = 1.0f;  ///< negative counts as 0
    float prepareDelay = 0.2f;   ///< real seconds
    VideoAspectRatio aspectRatio = VideoAspectRatio::FitInside;
    VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::GameTime;
    Image* targetImage = nullptr;  ///< where the picture goes; null shows nothing
    double time = 0.0;             ///< seconds into the clip; may be set to seek

    UIEvent<VideoPlayer&> loopPointReached;
    UIEvent<VideoPlayer&> prepareCompleted;

    /// Starts preparing the clip; does nothing without one or when already prepared.
    void Prepare();
    /// Plays (once prepared); resumes after Pause.
    void Play();
    /// Holds the picture and the time.
    void Pause();
    /// Stops, rewinds and releases the clip (it must be prepared again).
    void Stop();

    bool IsPrepared() const { return m_Prepared && m_PreparedClip == clip; }
    bool IsPreparing() const { return m_Preparing && m_PreparedClip == clip; }
    /// The picture is moving.
    bool IsPlaying() const { return m_Playing && IsPrepared(); }
    bool IsPaused() const { return m_Paused; }

    /// One update: preparation on realDt, playback on playDt.
    void Advance(float realDt, float playDt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ForgetIfClipChanged();

    std::string m_PreparedClip;
    float m_PrepareLeft = 0.0f;
    bool m_Preparing = false;
    bool m_Prepared = false;
    bool m_PlayWhenReady = false;
    bool m_Playing = false;
    bool m_Paused = false;
};

}  // namespace engine
