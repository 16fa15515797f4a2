#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace engine {

/// An orthographic camera looking down +z at the plane z = 0. The main camera rests at
/// (0, 0, -10); orthographicSize is half the visible height in world units.
class Camera : public Component {
public:
    float orthographicSize = 9.6f;
    bool isMain = true;

    void Awake() override;
    void OnDestroy() override;

    /// The main camera, or null when the scene has none.
    static Camera* Main() { return s_Main; }

    /// Screen pixels (origin bottom left) to a world point on z = 0.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World units per screen pixel.
    float UnitsPerPixel() const;

    /// The same conversions through the main camera, or a resting default one.
    static Vector3 ScreenToWorld(Vector3 screen);
    static Vector3 WorldToScreen(Vector3 world);

private:
    static inline Camera* s_Main = nullptr;
};

}  // namespace engine
