#include "bosses/KrackoEye.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"

namespace dashfall {

void KrackoEye::Update() {
    if (!Player::instance) {
        return;
    }
    engine::GameObject& eye = gameObject();
    const engine::Vector2 toPlayer =
        Player::instance->gameObject().Position().xy() - eye.Position().xy();
    const engine::Vector2 up = eye.Up().xy();
    const engine::Vector2 turned = engine::Lerp(up, toPlayer, engine::Time::DeltaTime() * 10.0f);
    // Right on the player there is no direction: keep the last one.
    if (turned.SqrMagnitude() > 1e-12f) {
        eye.SetUp(turned);
    }
}

}  // namespace dashfall
