/*
 * Advances the shared clocks once per frame, keeping real time and scaled game time side by side.
 */
#include "platform/time/Time.h"

namespace engine {

void Time::BeginFrame(double realDelta) {
    if (realDelta < 0.0) {
        realDelta = 0.0;
    }
    ++s_FrameCount;
    s_UnscaledDeltaTime = static_cast<float>(realDelta);
    s_RealTime += realDelta;
    // At a scale of 0.5, a real delta of 0.02 adds 0.01 game seconds.
    const double scaled = realDelta * static_cast<double>(s_TimeScale);
    s_DeltaTime = static_cast<float>(scaled);
    s_GameTime += scaled;
}

void Time::Reset() {
    s_DeltaTime = 0.0f;
    s_UnscaledDeltaTime = 0.0f;
    s_GameTime = 0.0;
    s_RealTime = 0.0;
    s_FixedDeltaTime = 1.0f / 60.0f;
    s_TimeScale = 1.0f;
    s_FrameCount = 0;
}

}  // namespace engine
