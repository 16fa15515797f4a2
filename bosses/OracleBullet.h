#pragma once

#include "enemies/BulletBase.h"

namespace dashfall {

/// The Oracle's rain bullet: it hurts the player at every touch, hitable or not, and flies
/// on until its lifetime ends.
class OracleBullet : public BulletBase {
protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace dashfall
