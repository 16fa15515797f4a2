#pragma once

#include "platform/effects/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <array>
#include <cstddef>

namespace engine {

/// One recorded point of a trail: where the object was and when (trail clock seconds).
struct TrailPoint {
    Vector3 position;
    double time = 0.0;
};

/// A ribbon behind a moving object. Each frame it records the object's world position
/// (when it has moved at least minVertexDistance since the last point) into a ring
/// buffer of kCapacity points and drops points older than `time` seconds. The ribbon
/// runs from the object (start colour and width) to its oldest point (end values).
class TrailRenderer : public Component {
public:
    TrailRenderer() : Component(Role::Trail) {}

    static constexpr std::size_t kCapacity = 256;

    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float startWidth = 0.25f;        ///< world units, at the object
    float endWidth = 0.0f;           ///< world units, at the oldest point
    float time = 0.5f;               ///< seconds a point lives
    float minVertexDistance = 0.1f;  ///< world units between recorded points
    bool emitting = true;            ///< records new points; old ones still expire
    int sortingOrder = 0;

    /// Drops every point (a pooled object that reappears elsewhere starts clean).
    void Clear();

    /// Points from oldest (index 0) to newest.
    std::size_t PointCount() const { return m_Count; }
    const TrailPoint& Point(std::size_t index) const {
        return m_Points[(m_Head + kCapacity - m_Count + index) % kCapacity];
    }
    /// Seconds since point index was recorded.
    float PointAge(std::size_t index) const {
        return static_cast<float>(m_Clock - Point(index).time);
    }
    /// Where the ribbon starts: the object's current world position.
    Vector3 HeadPosition() const;
    /// Width and colour at u along the ribbon: 0 at the object, 1 at a point `time` old.
    float WidthAt(float u) const { return Lerp(startWidth, endWidth, u); }
    Color ColorAt(float u) const { return Lerp(startColor, endColor, u); }
    /// The trail's own clock (game seconds while enabled and active).
    double Clock() const { return m_Clock; }

    /// Advances the trail clock by dt, drops old points and records the position.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Expire();

    std::array<TrailPoint, kCapacity> m_Points{};
    std::size_t m_Head = 0;  // next slot to write
    std::size_t m_Count = 0;
    double m_Clock = 0.0;
    Vector3 m_Last;
    bool m_HasLast = false;
};

}  // namespace engine
