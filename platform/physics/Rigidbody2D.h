#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

/// How a push is applied: Force acts over the next fixed step only; Impulse changes the
/// velocity at once.
enum class ForceMode2D : std::uint8_t { Force, Impulse };

/// A free body that the fixed step moves: no gravity, no collisions, drag 0 by default,
/// so once pushed it drifts. It moves its object's position and turns it about z.
/// Its centre of mass is the object's position; its inertia is that of a disc.
/// It comes to rest when it leaves the scene, so a pooled object starts still.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    /// Mass; values below a tiny minimum count as that minimum.
    float mass = 1.0f;
    /// World units per second.
    Vector2 velocity;
    /// Degrees per second, counter-clockwise.
    float angularVelocity = 0.0f;
    /// Linear damping per second (0: none).
    float drag = 0.0f;
    /// Angular damping per second (0: none).
    float angularDrag = 0.0f;
    /// Rotational inertia; 0 or less means a disc of the object's colliders' reach
    /// (or of radius 0.5 without colliders): mass * r^2 / 2.
    float inertia = 0.0f;

    /// Force through the centre of mass.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Force at a world point: moves the body and turns it by the torque about its centre.
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    /// Torque (impulse: angular momentum) counter-clockwise, radian based.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    float Mass() const;
    float Inertia() const;
    /// The world centre of mass (the object's position).
    Vector2 WorldCenterOfMass() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    void Integrate(float dt);

    Vector2 m_Force;
    float m_Torque = 0.0f;
    PhysicsWorld* m_World = nullptr;
    int m_Index = -1;
};

}  // namespace engine
