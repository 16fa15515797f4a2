/*
 * Converts points between screen pixels and world units for an orthographic camera. The static
 * calls go through s_Main, which Awake sets and OnDestroy clears, and use a fixed view while it is
 * null.
 */
#include "platform/camera/Camera.h"

#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"

namespace engine {
namespace {

// Half the view's height in world units, so 9.6 shows 19.2.
constexpr float kDefaultSize = 9.6f;

Vector3 ToWorld(Vector3 camPos, float size, Vector3 screen) {
    const float upp = 2.0f * size / static_cast<float>(Screen::kHeight);
    return {camPos.x + (screen.x - Screen::kWidth * 0.5f) * upp,
            camPos.y + (screen.y - Screen::kHeight * 0.5f) * upp, 0.0f};
}

// Undoes ToWorld in x and y; z becomes depth from the camera, so world z 0 seen from -10 gives 10.
// A size of 0 would divide by zero.
Vector3 ToScreen(Vector3 camPos, float size, Vector3 world) {
    const float ppu = static_cast<float>(Screen::kHeight) / (2.0f * size);
    return {(world.x - camPos.x) * ppu + Screen::kWidth * 0.5f,
            (world.y - camPos.y) * ppu + Screen::kHeight * 0.5f, world.z - camPos.z};
}

}  // namespace

void Camera::Awake() {
    if (isMain) {
        s_Main = this;
    }
}

void Camera::OnDestroy() {
    // A main camera that woke later may have replaced this one and must stay registered.
    if (s_Main == this) {
        s_Main = nullptr;
    }
}

float Camera::UnitsPerPixel() const {
    return 2.0f * orthographicSize / static_cast<float>(Screen::kHeight);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ToWorld(gameObject().Position(), orthographicSize, screen);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ToScreen(gameObject().Position(), orthographicSize, world);
}

Vector3 Camera::ScreenToWorld(Vector3 screen) {
    if (s_Main) {
        return s_Main->ScreenToWorldPoint(screen);
    }
    return ToWorld({0.0f, 0.0f, -10.0f}, kDefaultSize, screen);
}

Vector3 Camera::WorldToScreen(Vector3 world) {
    if (s_Main) {
        return s_Main->WorldToScreenPoint(world);
    }
    return ToScreen({0.0f, 0.0f, -10.0f}, kDefaultSize, world);
}

}  // namespace engine
