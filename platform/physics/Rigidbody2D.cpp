/*
 * Gathers pushes on a body and turns them into motion. An Impulse changes velocity at once, while
 * a Force adds to m_Force or m_Torque, which the next Integrate spends and clears before damping
 * and moving the object. Enabling registers with the scene's physics, and disabling or destruction
 * unregisters, with m_World checked first each time.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMinMass = 1e-4f;
// Without a collider to measure, a body is a disc of half a unit's radius.
constexpr float kDefaultRadius = 0.5f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (m_World) {
        m_World->Unregister(*this);
    }
}

void Rigidbody2D::OnEnable() {
    if (!m_World) {
        scene().Physics().Register(*this);
    }
}

void Rigidbody2D::OnDisable() {
    if (m_World) {
        m_World->Unregister(*this);
    }
    velocity = Vector2::Zero();
    angularVelocity = 0.0f;
    m_Force = Vector2::Zero();
    m_Torque = 0.0f;
}

float Rigidbody2D::Mass() const {
    // Zero or negative mass becomes kMinMass, so dividing by the result stays possible.
    return std::isfinite(mass) ? std::max(mass, kMinMass) : 1.0f;
}

float Rigidbody2D::Inertia() const {
    if (inertia > 0.0f && std::isfinite(inertia)) {
        return inertia;
    }
    float r = 0.0f;
    for (const auto& c : gameObject().Components()) {
        if (const auto* col = dynamic_cast<const Collider2D*>(c.get())) {
            r = std::max(r, col->BoundingRadius());
        }
    }
    if (r <= 0.0f) {
        r = kDefaultRadius;
    }
    // Mass 2 and reach 3 give 0.5 * 2 * 9 = 9.
    return std::max(0.5f * Mass() * r * r, 1e-8f);
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    return gameObject().Position().xy();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        velocity += force / Mass();
    } else {
        m_Force += force;
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    // A force (0, 3) applied 2 units right of the centre gives torque 6.
    const float torque = Cross(position - WorldCenterOfMass(), force);
    AddForce(force, mode);
    AddTorque(torque, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        angularVelocity += torque / Inertia() * kRad2Deg;
    } else {
        m_Torque += torque;
    }
}

void Rigidbody2D::Integrate(float dt) {
    // Semi-implicit Euler: forces change the velocity, then the velocity moves the body.
    velocity += m_Force * (dt / Mass());
    // Skipping zero torque avoids Inertia(), which may scan the components.
    if (m_Torque != 0.0f) {
        angularVelocity += m_Torque * (dt / Inertia()) * kRad2Deg;
    }
    m_Force = Vector2::Zero();
    m_Torque = 0.0f;
    if (drag > 0.0f) {
        // This factor stays between 0 and 1, so heavy drag cannot reverse the motion: dt 0.02 and
        // drag 5 give 1 / 1.1, about 0.91.
        velocity *= 1.0f / (1.0f + dt * drag);
    }
    if (angularDrag > 0.0f) {
        angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
    }
    // A NaN or infinity must go before it reaches the object's position.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        velocity = Vector2::Zero();
    }
    if (!std::isfinite(angularVelocity)) {
        angularVelocity = 0.0f;
    }
    GameObject& go = gameObject();
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        go.SetPosition(go.Position() + Vector3(velocity * dt));
    }
    if (angularVelocity != 0.0f) {
        go.RotateZ(angularVelocity * dt);
    }
}

}  // namespace engine
