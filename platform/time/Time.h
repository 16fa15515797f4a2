#pragma once

#include <cstdint>

namespace engine {

/// Game time (scaled by the one global time scale) and real time of the running engine.
/// The engine advances it once per frame; game code only reads it and sets the scale.
class Time {
public:
    /// Game seconds since the last frame (0 while the time scale is 0).
    static float DeltaTime() { return s_DeltaTime; }
    /// Real seconds since the last frame.
    static float UnscaledDeltaTime() { return s_UnscaledDeltaTime; }
    /// Game seconds since the engine started.
    static float GameTime() { return static_cast<float>(s_GameTime); }
    static double GameTimeAsDouble() { return s_GameTime; }
    /// Real seconds since the engine started (simulated in headless runs).
    static float RealTime() { return static_cast<float>(s_RealTime); }
    static double RealTimeAsDouble() { return s_RealTime; }
    /// Interval of the fixed steps, in game seconds.
    static float FixedDeltaTime() { return s_FixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) {
        s_FixedDeltaTime = dt > 0.0f ? dt : s_FixedDeltaTime;
    }
    /// The global time scale; the last writer wins. Negative values count as 0.
    static float TimeScale() { return s_TimeScale; }
    static void SetTimeScale(float scale) { s_TimeScale = scale > 0.0f ? scale : 0.0f; }
    /// Frames since the engine started; the first frame is 1.
    static std::int64_t FrameCount() { return s_FrameCount; }

    /// Engine only: a new frame of realDelta seconds begins.
    static void BeginFrame(double realDelta);
    /// Engine only: back to the state of a fresh engine.
    static void Reset();

private:
    static inline float s_DeltaTime = 0.0f;
    static inline float s_UnscaledDeltaTime = 0.0f;
    static inline double s_GameTime = 0.0;
    static inline double s_RealTime = 0.0;
    static inline float s_FixedDeltaTime = 1.0f / 60.0f;
    static inline float s_TimeScale = 1.0f;
    static inline std::int64_t s_FrameCount = 0;
};

}  // namespace engine
