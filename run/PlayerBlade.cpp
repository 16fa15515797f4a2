/*
 * Scales the turn by frame time: 400 over 0.02 s gives -8 degrees.
 */
#include "run/PlayerBlade.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace dashfall {

void PlayerBlade::Update() {
    gameObject().RotateZ(-m_RotateSpeed * engine::Time::DeltaTime());
}

}  // namespace dashfall
