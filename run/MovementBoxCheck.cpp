/*
 * Each trigger entry by an object tagged "Player" raises the static event again; nothing here
 * latches it.
 */
#include "run/MovementBoxCheck.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void MovementBoxCheck::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) {
        MovementEvent.Raise();
    }
}

}  // namespace dashfall
